// Torva: start-up of the program. The data module runs the whole start-up; the main window
// follows only when it succeeded.
#include "admin/registry.h"
#include "app/UMain.h"
#include "assets/registry.h"
#include "dispatch/registry.h"
#include "finance/registry.h"
#include "fleet/registry.h"
#include "framework/core/Udm.h"
#include "framework/forms/Ubase.h"
#include "framework/report/report.h"
#include "framework/ui/qttranslations.h"
#include "materials/registry.h"
#include "quality/registry.h"
#include "sales/registry.h"
#include "server/server.h"
#include "stores/registry.h"

#include <QApplication>

// Makes the registrations first, then starts the data module, and shows the main window last. A
// failed start and a cancelled first login both end the process with exit code 0.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torva"));
    QApplication::setApplicationDisplayName(QStringLiteral("dazAVOvire"));
    QApplication::setApplicationVersion(QStringLiteral(TORVA_VERSION_TEXT));
    torva::ui::installQtTranslations(app);
    torva::server::registerProcedures();
    torva::forms::registerBaseForms();
    torva::report::registerGridReporting();
    torva::admin::registerAdmin();
    torva::sales::registerSales();
    torva::stores::registerStores();
    torva::finance::registerFinance();
    torva::materials::registerMaterials();
    torva::dispatch::registerDispatch();
    torva::fleet::registerFleet();
    torva::assets::registerAssets();
    torva::quality::registerQuality();

    // Declared before the main window, which keeps a reference to it: locals are destroyed in
    // reverse order, so the window goes first.
    torva::core::Tdm dm;
    dm.DataModuleCreate();
    if (!dm.StartOK)
        return 0;
    torva::app::TfrmMain main(dm);
    main.show();  // its first show checks the version and logs in
    // show() delivers the show event before it returns, so the outcome of the login is known here.
    // It is tested before exec() because a quit requested before the event loop runs does not stop
    // that loop.
    if (main.terminated())
        return 0;
    return QApplication::exec();
}
