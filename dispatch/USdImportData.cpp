/*
 * Lets the user tick tables in a stored list and runs one stored procedure for each ticked row,
 * for a single plant and day. The constructor builds the widgets and fills the plant box and the
 * date; the first show event loads the list of the login plant. A list is prepared by prepareList
 * and then read by openList, in that order, because the select reads the rows held under the same
 * workstation, user and plant. transfer checks its inputs and the plant's server settings before
 * it calls anything, and reports through the log and the progress bar.
 */
#include "dispatch/USdImportData.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// FormCreate reads these columns by position: the first becomes the item data, the second the
// caption.
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";
constexpr char16_t kListSql[] =
    uR"(select * from Sd_ImportData
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag order by tabName)";
// transfer reads the two columns by position and tests both for blanks, so their order decides
// nothing but their number does.
constexpr char16_t kPlantSql[] = uR"(select serverip, dbname from pub_factory where factid = :factid)";

const QString kNoPlantRow = QStringLiteral("未设置该厂转入参数，不能转入！");
const QString kNoServer = QStringLiteral("请设置该厂服务器IP地址和子厂数据库名称！");

}  // namespace

TfrmSdImportData::TfrmSdImportData(QWidget* parent)
    : forms::TfrmBaseSDI(parent), qryList(this, &core::dm->dbcon) {
    setObjectName(QStringLiteral("frmSdImportData"));
    setWindowTitle(QStringLiteral("数据转入"));
    resize(640, 560);
    btnOK->setText(QStringLiteral("转入(&T)"));
    // The list's where clause fixes four of these key columns and tabName tells the remaining rows
    // apart, so together they name the row a tick is written back to.
    qryList.setUpdateTable(QStringLiteral("Sd_ImportData"),
                           {QStringLiteral("ipid"), QStringLiteral("userid"), QStringLiteral("factid"),
                            QStringLiteral("iFlag"), QStringLiteral("tabName")});

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QGridLayout;
    cbFactory = new QComboBox(pnlClient);
    cbFactory->setObjectName(QStringLiteral("cbFactory"));
    dtpDate = new ui::DateEdit(pnlClient);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    btnRefreshListData = new QPushButton(QStringLiteral("刷新选择列表数据(&R)"), pnlClient);
    btnRefreshListData->setObjectName(QStringLiteral("btnRefreshListData"));
    // Inside a dialog Qt can let Enter press an auto-default button; a refresh should come from a
    // click or its shortcut.
    btnRefreshListData->setAutoDefault(false);
    top->addWidget(new QLabel(QStringLiteral("厂别："), pnlClient), 0, 0);
    top->addWidget(cbFactory, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("日期："), pnlClient), 0, 2);
    top->addWidget(dtpDate, 0, 3);
    top->addWidget(btnRefreshListData, 0, 4);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    gdList = new ui::Grid(pnlClient);
    gdList->setObjectName(QStringLiteral("gdList"));
    gdtvList = gdList->view();
    gdtvList->setObjectName(QStringLiteral("gdtvList"));
    gdtvList->setDataset(&qryList);
    gdtvList->addColumn(QStringLiteral("选择"), QStringLiteral("chk"), 50).editor = ui::EditorKind::Check;
    gdtvList->addColumn(QStringLiteral("资料名称"), QStringLiteral("tabCnName"), 300).readOnly = true;
    gdtvList->applyColumns();
    layout->addWidget(gdList, 2);

    mmLog = new QPlainTextEdit(pnlClient);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    layout->addWidget(mmLog, 1);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(QStringLiteral("数据转入进度"), pnlClient));
    pbProgress = new QProgressBar(pnlClient);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    progressRow->addWidget(pbProgress, 1);
    layout->addLayout(progressRow);

    connect(btnRefreshListData, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnRefreshListDataClick(); }); });
    // Comes last because FormCreate writes into cbFactory and dtpDate, which are null until the
    // layout code above has run.
    forms::runHandler([this] { FormCreate(); });
}

void TfrmSdImportData::FormCreate() {
    // The ids are trimmed because findData in FormShow compares whole values, so a padded factid
    // would leave the login plant unselected.
    for (const db::Row& r : core::dm->dbcon.select(QString::fromUtf16(kPlantsSql)).rows)
        cbFactory->addItem(r[1].toString().trimmed(), r[0].toString().trimmed());
    dtpDate->setValue(QDateTime(QDate::currentDate(), QTime()));
}

void TfrmSdImportData::showEvent(QShowEvent* event) {
    TfrmBaseSDI::showEvent(event);
    // Qt sends a show event each time the window reappears. The flag is set before FormShow runs,
    // so a further show event during it cannot load the list a second time.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// An empty result means no plant is selected; transfer tests for it before it goes on.
QString TfrmSdImportData::plantInBox() const {
    return cbFactory->currentIndex() < 0 ? QString() : cbFactory->currentData().toString();
}

// The workstation, user and plant passed here are the ones openList filters by, and direction ends
// up compared with its iflag. A change to one of them has to be made in both methods.
void TfrmSdImportData::prepareList(int direction, int reinsert, const QString& plant) {
    db::StoredProc proc(core::dm->dbcon, QStringLiteral("PSd_InsertImportSource"));
    proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 20, db::ParamDir::Input,
                  platform::workstationAddress());
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, core::dm->UserID);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, plant);
    proc.addParam(QStringLiteral("@iFlag"), db::ParamType::Integer, 0, db::ParamDir::Input, direction);
    proc.addParam(QStringLiteral("@ReInsert"), db::ParamType::Integer, 0, db::ParamDir::Input, reinsert);
    proc.execute();
}

void TfrmSdImportData::openList(const QString& plant) {
    // Stores a tick that is still being edited before the rows are closed and read again.
    if (qryList.active() && qryList.editing())
        qryList.post();
    qryList.close();
    qryList.setSQL(QString::fromUtf16(kListSql));
    qryList.setParam(QStringLiteral("ipid"), platform::workstationAddress());
    qryList.setParam(QStringLiteral("userid"), core::dm->UserID);
    qryList.setParam(QStringLiteral("factid"), plant);
    // Shows the rows prepared with direction 1; those prepared with direction 2 are not displayed
    // on this form.
    qryList.setParam(QStringLiteral("iflag"), 1);
    qryList.open();
}

// The list shown is the import list of the login plant; choosing another plant shows its list only
// after 刷新选择列表数据.
void TfrmSdImportData::FormShow() {
    // findData gives -1 for an unknown plant, which leaves the box without a selection, and
    // transfer then stops at its plant check.
    const int at = cbFactory->findData(core::dm->FactID);
    cbFactory->setCurrentIndex(at);
    prepareList(1, 2, core::dm->FactID);
    prepareList(2, 2, core::dm->FactID);
    openList(core::dm->FactID);
}

void TfrmSdImportData::btnRefreshListDataClick() {
    const QString plant = plantInBox();
    prepareList(1, 1, plant);
    prepareList(2, 2, plant);
    openList(plant);
}

// QProgressBar stays silent when the value does not change, so progressSet is emitted separately
// on each call.
void TfrmSdImportData::setProgress(int value) {
    pbProgress->setValue(value);
    Q_EMIT progressSet(value);
}

void TfrmSdImportData::log(const QString& line) {
    mmLog->appendPlainText(line);
}

void TfrmSdImportData::btnOKClick() {
    // Held in this scope, so it covers each early return inside transfer.
    ui::BusyCursor busy;
    transfer();
}

void TfrmSdImportData::transfer() {
    const QDate day = dtpDate->value().date();
    mmLog->clear();
    setProgress(0);
    if (ui::question(QStringLiteral("确定要转入这些已经勾选的数据吗？\n转入以后原有数据将会被覆盖！")) !=
        ui::mbYes) {
        setProgress(0);
        log(QStringLiteral("已放弃转入！"));
        return;
    }
    const QString plant = plantInBox();
    if (plant.isEmpty() || !day.isValid()) {
        ui::warning(QStringLiteral("请选择需要转入数据的厂别和日期！"));
        return;
    }
    // The loop below reads the cells directly, so the last tick is posted first.
    if (qryList.active() && qryList.editing())
        qryList.post();
    setProgress(1);
    log(QStringLiteral("开始获取参数信息..."));
    const db::ResultSet factory =
        core::dm->dbcon.select(QString::fromUtf16(kPlantSql), {{QStringLiteral("factid"), plant}});
    setProgress(3);
    log(QStringLiteral("开始验证参数信息..."));
    if (factory.rows.empty()) {
        ui::warning(kNoPlantRow);
        log(kNoPlantRow);
        return;
    }
    // A blank in either column ends the run before the first table is started.
    if (factory.rows.front()[0].toString().trimmed().isEmpty() ||
        factory.rows.front()[1].toString().trimmed().isEmpty()) {
        ui::warning(kNoServer);
        log(kNoServer + QStringLiteral(",操作失败！"));
        return;
    }
    setProgress(5);
    log(QStringLiteral("参数验证成功，开始转入数据......"));
    // A closed list counts as 0 rows; the loop body is then skipped and the division by count is
    // never reached.
    const int count = qryList.active() ? qryList.recordCount() : 0;
    try {
        for (int i = 0; i < count; ++i) {
            // Just the text 1 counts as ticked; a null or any other value skips the row.
            if (qryList.cell(i, qryList.fieldIndex(QStringLiteral("chk"))).toString() != QLatin1String("1"))
                continue;
            const QString name = qryList.cell(i, qryList.fieldIndex(QStringLiteral("tabCnName"))).toString();
            log(QStringLiteral("开始转入") + name + QStringLiteral(",请稍等......"));
            db::StoredProc proc(core::dm->dbcon, QStringLiteral("PSd_ImportData"));
            const QDateTime at(day, QTime());
            proc.addParam(QStringLiteral("@Factid"), db::ParamType::Text, 2, db::ParamDir::Input, plant);
            proc.addParam(QStringLiteral("@tabName"), db::ParamType::Text, 50, db::ParamDir::Input,
                          qryList.cell(i, qryList.fieldIndex(QStringLiteral("tabName"))));
            proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                          core::dm->UserID);
            // Both ends of the range get the same day at midnight, so one run covers one day.
            proc.addParam(QStringLiteral("@bdate"), db::ParamType::Date, 0, db::ParamDir::Input, at);
            proc.addParam(QStringLiteral("@edate"), db::ParamType::Date, 0, db::ParamDir::Input, at);
            proc.addParam(QStringLiteral("@tranOpt"), db::ParamType::Integer, 0, db::ParamDir::Input,
                          qryList.cell(i, qryList.fieldIndex(QStringLiteral("tranOpt"))));
            proc.execute();
            // Progress follows the position in the list, not the number of ticks: with 4 rows and
            // the second one done, (1 + 1) * 100 / 4 gives 50. Multiplying first keeps the integer
            // division from yielding 0.
            setProgress((i + 1) * 100 / count);
            log(name + QStringLiteral("转入完毕，请稍等......"));
        }
    } catch (const db::DbError& e) {
        // The first failing table ends the run. Tables called before it are not undone here, the
        // later ticks are not tried, and the bar stays where it was.
        log(QStringLiteral("转入失败，错误信息如下："));
        log(e.message());
        return;
    }
    setProgress(100);
    log(QStringLiteral("转入完毕！"));
}

// Ticks not yet stored are kept for the next time.
void TfrmSdImportData::btnCancelClick() {
    if (qryList.active() && qryList.editing())
        qryList.post();
    TfrmBaseSDI::btnCancelClick();
}

}  // namespace torva::dispatch
