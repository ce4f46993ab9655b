/*
 * Shows the exchange catalogue in a grid and lets one row at a time be changed. The constructor
 * binds the data source and the grid to the one dataset qryMain but reads nothing; the rows are
 * loaded when the window is first shown. After that the state of the dataset decides what the
 * buttons do: an edit starts on the current row, and OK or Cancel settles it before the base
 * form's own handler runs.
 */
#include "dispatch/USdImportParm.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kCatalogueSql[] = uR"(select * from Sd_ImportSource order by tabCnName)";

}  // namespace

// One list feeds the check columns here and, in the derived screen, the check boxes and the
// defaults of a new row. A flag added here needs a field of that name in Sd_ImportSource.
const std::vector<std::pair<QString, QString>>& TfrmSdImportParm::flagFields() {
    static const std::vector<std::pair<QString, QString>> flags = {
        {QStringLiteral("允许集团总部转入"), QStringLiteral("tindata")},
        {QStringLiteral("允许允许总部转出"), QStringLiteral("toutdata")},
        {QStringLiteral("允许子集团转入"), QStringLiteral("dindata")},
        {QStringLiteral("允许子集团转出"), QStringLiteral("doutdata")},
        {QStringLiteral("允许分厂转入"), QStringLiteral("sindata")},
        {QStringLiteral("允许分厂转出"), QStringLiteral("soutdata")}};
    return flags;
}

TfrmSdImportParm::TfrmSdImportParm(QWidget* parent)
    : forms::TfrmBaseSDI(parent), qryMain(this, &core::dm->dbcon) {
    setObjectName(QStringLiteral("frmSdImportParm"));
    setWindowTitle(QStringLiteral("参数设置"));
    resize(900, 520);
    qryMain.setSQL(QString::fromUtf16(kCatalogueSql));
    qryMain.setUpdateTable(QStringLiteral("Sd_ImportSource"), {QStringLiteral("tabName")});
    dsMain = new ui::DataSource(&qryMain, this);

    clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    buttonRow = new QHBoxLayout;
    btnEdit = new QPushButton(QStringLiteral("修改(&E)"), pnlClient);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setAutoDefault(false);
    buttonRow->addWidget(btnEdit);
    buttonRow->addStretch();
    clientLayout->addLayout(buttonRow);
    gdMain = new ui::Grid(pnlClient);
    gdMain->setObjectName(QStringLiteral("gdMain"));
    gdtv = gdMain->view();
    gdtv->setObjectName(QStringLiteral("gdtv"));
    gdtv->setDataset(&qryMain);
    gdtv->addColumn(QStringLiteral("资料名称"), QStringLiteral("tabCnName"), 160).readOnly = true;
    addFlagColumns();
    gdtv->applyColumns();
    clientLayout->addWidget(gdMain, 1);
    connect(btnEdit, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btnEditClick(); }); });
}

void TfrmSdImportParm::addFlagColumns() {
    for (const auto& [caption, field] : flagFields())
        gdtv->addColumn(caption, field, 100).editor = ui::EditorKind::Check;
}

// A window can be shown again after it was hidden, so shown_ lets only the first show load the
// rows. It is set before FormShow runs, so a failed open is not tried again on the next show.
void TfrmSdImportParm::showEvent(QShowEvent* event) {
    TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmSdImportParm::FormShow() {
    qryMain.open();
}

void TfrmSdImportParm::btnEditClick() {
    if (qryMain.active() && !qryMain.isEmpty() && !qryMain.editing())
        qryMain.edit();
}

// The post must come before the base call: if it throws, the base handler is not reached.
void TfrmSdImportParm::btnOKClick() {
    if (qryMain.active() && qryMain.editing())
        qryMain.post();
    TfrmBaseSDI::btnOKClick();
}

void TfrmSdImportParm::btnCancelClick() {
    if (qryMain.active() && qryMain.editing())
        qryMain.cancel();
    TfrmBaseSDI::btnCancelClick();
}

}  // namespace torva::dispatch
