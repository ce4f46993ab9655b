// Test programs run Qt on the offscreen platform with the program's locale and the server
// procedures and the screens of the wings registered. Qt's catalogue is left out, so Qt's own texts
// stay as Qt writes them unless a test installs it.
#include "admin/registry.h"
#include "assets/registry.h"
#include "dispatch/registry.h"
#include "finance/registry.h"
#include "fleet/registry.h"
#include "framework/ui/qttranslations.h"
#include "materials/registry.h"
#include "quality/registry.h"
#include "sales/registry.h"
#include "server/server.h"
#include "stores/registry.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(
        QStringLiteral("dazAVOvire"));  // the program's title, as Torva sets it
    torva::ui::useProgramLocale();
    torva::server::registerProcedures();
    torva::admin::registerAdmin();
    torva::sales::registerSales();
    torva::stores::registerStores();
    torva::finance::registerFinance();
    torva::materials::registerMaterials();
    torva::dispatch::registerDispatch();
    torva::fleet::registerFleet();
    torva::assets::registerAssets();
    torva::quality::registerQuality();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
