/*
 * Runs the consumption documents of the plants: lists them by date and plant, edits a header with
 * its silo lines, and imports a day's batches from the mixers' own databases. qryMain holds the
 * list; qryUsedb and qryPHB follow its current row through Useid, so a change of document moves
 * both detail pages. Saving or deleting a line notes the silos concerned in touched_ beforehand
 * and refreshes them afterwards. The import fills one staging table after another inside an outer
 * transaction, and only when no mixer has failed does it call the booking procedure and commit.
 */
#include "materials/UMMused.h"

#include "framework/core/Udm.h"
#include "framework/core/secrets.h"
#include "framework/db/bulkrun.h"
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/platform/plantdb.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/UMMUsedEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace torva::materials {

namespace {

// The range is half open: eafter is midnight after the last wanted day, so a document carrying a
// time of day on that last day is still found.
constexpr char16_t kUsedSql[] =
    uR"(select * from MM_Used where Usedate >= :bdate and Usedate < :eafter order by Usedate desc, Useid desc)";
// A statement of its own, because :factid is bound only when a plant is chosen; spdQueryClick
// picks between the two.
constexpr char16_t kUsedOfPlantSql[] =
    uR"(select * from MM_Used where factid = :factid and Usedate >= :bdate and Usedate < :eafter
order by Usedate desc, Useid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_UsedB where Useid = :Useid order by ID)";
constexpr char16_t kMixRowsSql[] =
    uR"(select * from VMM_UsedBF where useid = :Useid order by "拌台", "配比编号")";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
// The joined text goes out under the name factid; spdQueryClick has to split the code off again
// before it can filter by it.
constexpr char16_t kFactoryFilterSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by factid)";
constexpr char16_t kSilosSql[] =
    uR"(select stkid,matid,matname,matspec,curQty from mm_stock where  onoff='Y')";
constexpr char16_t kParmsSql[] =
    uR"(select * from Mm_UseParm where factid = :factid and compid = :compid order by BJNO)";
// Changes no value; it is run for the row locks. A second import for the same plant and company
// waits here until the first transaction ends, so two imports cannot empty and fill the same
// staging tables at once.
constexpr char16_t kLockPlantSql[] =
    uR"(update MM_UseParm set BJNO = BJNO where factid = :factid and compid = :compid)";
// A staging table the import makes: the columns the source queries return, then the mixer's keys.
constexpr char16_t kCreateStagingSql[] =
    uR"(create table %1 (fbatchno varchar(30), fscbt varchar(10), fphbno varchar(30), ftpz varchar(20),
fbcfsc numeric(18,2), fpzgg varchar(50), pbqty numeric(18,4), qty numeric(18,4),
BJNO varchar(2), compid varchar(2), factid varchar(2)))";

const QString kGap = QStringLiteral("   ");
// The limit handed to the source's select for one mixer; it also keeps the row count well within
// the int the progress bar takes.
constexpr int kMaxRowsPerMixer = 200000;

// The material codes of the control systems, in the per-mix page's order.
const char* const kCodes[] = {"AE01", "AE02", "AE06", "AE07", "AE08", "AE12", "AE13",
                              "AE16", "AE19", "C1",   "C2",   "C5",   "F1",   "F2",
                              "G1",   "G2",   "G3",   "G4",   "K",    "S1",   "S2"};

// An import stopped before its booking; the message is shown in an error box.
struct ImportStop {
    // Kept by the outer handler and shown only after the transaction has gone out of scope, so no
    // box waits on the user while the plant is locked by a stopped import.
    QString message;
};

// A staging table: a bare identifier naming no table of the program. The program's tables never
// carry the staging columns BJNO, fbatchno and fpzgg together, so an existing table without them
// is one of the program's.
bool validStagingTable(db::Connection& c, const QString& name) {
    // The name comes from a parameter row and is joined into statement text, so it is checked
    // before use. The dot is tested separately, which rules out a name that points into another
    // schema.
    if (name.isEmpty() || name.size() > 60 || name.contains(QLatin1Char('.')) || !db::isPlainIdentifier(name))
        return false;
    const db::TableInfo& info = c.tableInfo(name);
    // A name not in use yet is accepted: the import creates the table.
    if (!info.exists())
        return true;
    // All three columns must be there; one missing is enough to refuse the table, since the import
    // deletes every row in it.
    for (const char* column : {"BJNO", "fbatchno", "fpzgg"})
        if (!info.columns.contains(QLatin1String(column), Qt::CaseInsensitive))
            return false;
    return true;
}

// The staging table in a statement: in the business database, quoted, lower case (as the engines
// fold unquoted names).
QString quoted(const QString& name) {
    // Nothing in the name is escaped here, so call it only with a name validStagingTable has
    // accepted.
    return QStringLiteral("VuzDb.\"") + name.toLower() + QLatin1Char('"');
}

// A column the result lacks reads as an empty text instead of failing. For the mixer parameters
// that ends in a clear stop: an empty table name fails validStagingTable, and an empty DType
// matches neither known kind.
QString cellText(const db::Row& row, const db::ResultSet& rs, const char* column) {
    const int at = rs.indexOf(QLatin1String(column));
    return at < 0 ? QString() : row[size_t(at)].toString();
}

// A document of a closed month is not saved: its lines would move the silos of a closed month. Its
// delete is the server's (PMm_DeleteData).
constexpr StockDocSpec kSpec{u"Useid", u"Factid", u"Usedate", nullptr, nullptr, nullptr};

}  // namespace

TfrmMMused::TfrmMMused(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryUsedb(this), qryPHB(this), qryEmployee(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmMMused"));
    setWindowTitle(QStringLiteral("耗用作业"));

    // addDatePair returns a position in the query panel's layout; the plant label and box go in at
    // that place and the one after it.
    const int at = addDatePair(pnlQry, QStringLiteral("耗用日期"), dtpBegin, dtpEnd);
    cbFactory = new QComboBox(pnlQry);
    cbFactory->setObjectName(QStringLiteral("cbFactory"));
    cbFactory->setMinimumWidth(140);
    // Editable, so a code can be typed or the text wiped to ask for every plant again; for that
    // reason the query reads the text and not the index.
    cbFactory->setEditable(true);
    // The cast is unchecked: the panel's layout must stay a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    query->insertWidget(at, new QLabel(QStringLiteral("厂别"), pnlQry));
    query->insertWidget(at + 1, cbFactory);

    gdtv->addColumns({{u"耗用编号", u"Useid", 110},
                      {u"耗用日期", u"Usedate", 80},
                      {u"厂别", u"Factid", 50},
                      {u"生产方量", u"shipqty", 80},
                      {u"录入者", u"Empid", 70},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("Usedate"))).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtUseid = block.add<ui::DbEdit>(0, 0, QStringLiteral("耗用编号"), QStringLiteral("Useid"));
    dbdtUsedate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("耗用日期"), QStringLiteral("Usedate"));
    dbdtUsedate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dblcbFactid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别"), QStringLiteral("Factid"));
    dblcbEmpid = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("录入者"), QStringLiteral("Empid"));
    dbedtShipqty = block.add<ui::DbEdit>(2, 0, QStringLiteral("出货方量"), QStringLiteral("shipqty"));
    dbedtMemo = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    for (ui::DbEdit* shown : {dbedtUseid, dbedtShipqty}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    btnImportData = new QPushButton(QStringLiteral("转入耗用数据"), pnlMain);
    btnImportData->setObjectName(QStringLiteral("btnImportData"));
    spdDNew = new QPushButton(QStringLiteral("手工补录数据"), pnlMain);
    spdDNew->setObjectName(QStringLiteral("spdDNew"));
    pbTotal = new QProgressBar(pnlMain);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbMixer = new QProgressBar(pnlMain);
    pbMixer->setObjectName(QStringLiteral("pbMixer"));
    for (QProgressBar* bar : {pbTotal, pbMixer}) bar->setValue(0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnImportData);
    buttons->addWidget(spdDNew);
    buttons->addWidget(pbTotal, 1);
    buttons->addWidget(pbMixer, 1);
    panel->addLayout(buttons);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    auto* lines = new ui::Grid(pgcDetail);
    gdtvUsedb = lines->view();
    gdtvUsedb->setObjectName(QStringLiteral("gdtvUsedb"));
    gdtvUsedb->setDataset(&qryUsedb);
    gdtvUsedb->setAutoEdit(true);
    // A line begun in this row passes the same beforeInsert and onNewRecord handlers as any other
    // insert into qryUsedb.
    gdtvUsedb->setNewItemRowVisible(true);
    gdtvUsedb->setFooterVisible(true);
    gdtvUsedb->addColumns({{u"库别代号", u"stkid", 80},
                           {u"材料编号", u"matid", 70},
                           {u"材料名称", u"matName", 110},
                           {u"材料规格", u"matSpec", 100},
                           {u"标准用量(吨)", u"StdQty", 90},
                           {u"实际用量(吨)", u"UseQty", 90},
                           {u"误差数量(吨)", u"wcsl", 90},
                           {u"录入方式", u"cType", 70}});
    // The silo code must stay column 0: the editButtonClicked handler below recognises the button
    // by that index.
    gdtvUsedb->column(0).editor = ui::EditorKind::ButtonEdit;
    // Not typed by hand: the material fields are filled by the silo lookup and cType is set when
    // the line is created.
    for (const char* field : {"matid", "matName", "matSpec", "wcsl", "cType"})
        gdtvUsedb->column(gdtvUsedb->columnOfField(QString::fromLatin1(field))).readOnly = true;
    for (const char* field : {"StdQty", "UseQty", "wcsl"}) {
        ui::GridColumn& c = gdtvUsedb->column(gdtvUsedb->columnOfField(QString::fromLatin1(field)));
        c.displayFormat = QStringLiteral(",0.0000");
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.summary = ui::SummaryKind::Sum;
    }
    gdtvUsedb->applyColumns();
    pgcDetail->addTab(lines, QStringLiteral("耗用明细_依库别查看"));

    gdtvPHB = new ui::GridBandedTableView();
    auto* mix = new ui::Grid(gdtvPHB, pgcDetail);
    gdtvPHB->setObjectName(QStringLiteral("gdtvPHB"));
    gdtvPHB->setDataset(&qryPHB);
    // Band 0 holds the three key columns. Each material code then appends a band, so the counter
    // must rise in step with the list.
    gdtvPHB->bands = {QStringLiteral("配比")};
    for (const auto& [caption, field] : {std::pair{u"拌台", u"拌台"}, std::pair{u"配比编号", u"配比编号"},
                                         std::pair{u"生产方量", u"生产方量"}})
        gdtvPHB->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 70).readOnly = true;
    int band = 1;
    // Two columns per code, with the field name built to match the view's column: AE01 becomes
    // band 1 with the fields AE01(标准) and AE01(实际). The 21 codes give 42 columns after the three
    // keys.
    for (const char* code : kCodes) {
        gdtvPHB->bands << QString::fromLatin1(code);
        for (const char16_t* kind : {u"标准", u"实际"}) {
            ui::GridColumn& c = gdtvPHB->addColumn(
                QString::fromUtf16(kind),
                QString::fromLatin1(code) + QLatin1Char('(') + QString::fromUtf16(kind) + QLatin1Char(')'),
                70);
            c.band = band;
            c.readOnly = true;
            c.displayFormat = QStringLiteral(",0.0000");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        ++band;
    }
    gdtvPHB->applyColumns();
    gdtvPHB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcDetail->addTab(mix, QStringLiteral("耗用明细_依配比查看"));

    mmoLog = new QPlainTextEdit(pnlMain);
    mmoLog->setObjectName(QStringLiteral("mmoLog"));
    mmoLog->setReadOnly(true);
    mmoLog->setMaximumHeight(120);
    panel->addWidget(pgcDetail, 1);
    panel->addWidget(mmoLog);

    for (db::Dataset* d : {&qryUsedb, &qryPHB, &qryEmployee, &qryFactory}) d->setConnection(&dm().dbcon);
    qryUsedb.setSQL(QString::fromUtf16(kLinesSql));
    // Binds :Useid of the lines statement to the current header, which is what makes the lines
    // follow the list.
    qryUsedb.setMaster(&qryMain, {{QStringLiteral("Useid"), QStringLiteral("Useid")}});
    qryPHB.setSQL(QString::fromUtf16(kMixRowsSql));
    qryPHB.setReadOnly(true);
    qryPHB.setMaster(&qryMain, {{QStringLiteral("Useid"), QStringLiteral("Useid")}});
    // A line takes its Useid from the header, so the header has to be stored first. An empty list
    // has no header at all and is refused separately.
    qryUsedb.beforeInsert.add([this](db::Dataset&) {
        lib::CheckHeaderSaved(qryMain);
        if (qryMain.isEmpty())
            throw db::RefusedError(QString::fromUtf16(kSaveUsedFirst));
    });
    // Fills what the user does not enter: the link to the header, the mark of a hand line and the
    // company.
    qryUsedb.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("Useid"), qryMain.value(QStringLiteral("Useid")));
        d.setValue(QStringLiteral("cType"), QString::fromUtf16(kHandLine));
        d.setValue(QStringLiteral("compid"), dm().CompID);
    });
    // beforePost fills touched_ and afterPost uses it. The silos have to be noted before the post,
    // while the stored silo of an edited line can still be read.
    qryUsedb.beforePost.add([this](db::Dataset&) { qryUsedbBeforePost(); });
    qryUsedb.afterPost.add([this](db::Dataset&) { refreshSilos(touched_); });
    // The silo is read here because the row is gone by the time afterDelete refreshes it. The
    // closed-month check comes first.
    qryUsedb.beforeDelete.add([this](db::Dataset& d) {
        refuseClosedDocument(d.value(QStringLiteral("Useid")).toString());
        touched_ = QStringList{d.cell(d.recNo(), d.fieldIndex(QStringLiteral("stkid"))).toString().trimmed()};
    });
    qryUsedb.afterDelete.add([this](db::Dataset&) { refreshSilos(touched_); });

    connect(btnImportData, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnImportDataClick(); }); });
    connect(spdDNew, &QPushButton::clicked, this, [this] { forms::runHandler([this] { spdDNewClick(); }); });
    connect(gdtvUsedb, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colStkidPropertiesButtonClick(); });
    });
}

// The list starts with a range of four days, from three days ago up to today; no document is
// loaded until the query is run.
void TfrmMMused::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(QDateTime(today.addDays(-3), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                      {{QStringLiteral("deptid"), dm().DeptID}});
    ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("Empid"));
    dm().OpenBizQuery(QString::fromUtf16(kFactoriesSql), qryFactory,
                      {{QStringLiteral("compid"), dm().CompID}});
    ui::showLookupItems(qryFactory, dblcbFactid, nullptr, QStringLiteral("Factid"));
    cbFactory->clear();
    lib::FillCxComboFromSQL(QString::fromUtf16(kFactoryFilterSql), cbFactory);
    cbFactory->setCurrentIndex(-1);  // no plant chosen: every plant
}

// Without a start date nothing is queried and the present list stays. The detail datasets are
// opened after the first successful query and from then on follow qryMain.
void TfrmMMused::spdQueryClick() {
    if (dtpBegin->isEmpty())
        return;
    const QString factid = core::Tdm::SplitCodeName(cbFactory->currentText(), true).trimmed();
    // Both bounds are midnights. With the 10th as end date eafter is the 11th at 00:00, so a
    // document of the 10th at 15:30 is listed and one of the 11th is not. An empty end date leaves
    // the range practically open.
    db::Params params{{QStringLiteral("bdate"), QDateTime(dtpBegin->value().date(), QTime(0, 0))},
                      {QStringLiteral("eafter"),
                       QDateTime((dtpEnd->isEmpty() ? QDate(9999, 1, 1) : dtpEnd->value().date().addDays(1)),
                                 QTime(0, 0))}};
    if (!factid.isEmpty())
        params.set(QStringLiteral("factid"), factid);
    dm().OpenBizQuery(QString::fromUtf16(factid.isEmpty() ? kUsedSql : kUsedOfPlantSql), qryMain, params);
    // The list can still be closed after the call; the details depend on it, so nothing more is
    // opened then.
    if (!qryMain.active())
        return;
    if (!qryUsedb.active())
        qryUsedb.open();
    if (!qryPHB.active())
        qryPHB.open();
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("Empid"));
    }
    SetBrowseButtons();
    // The key must equal the one spdColWidthClick saves under, the window title followed by PHBYL,
    // or saved widths are not found again.
    dm().ReadBandedColWidths(*gdtvPHB, windowTitle() + QStringLiteral("PHBYL"));
}

// The focus decides whose widths are saved: the document list, the per-mix page, or otherwise the
// silo lines, which also covers a focus on an editor or button.
void TfrmMMused::spdColWidthClick() {
    if (gdtv->hasFocus()) {
        forms::TfrmBaseGrid::spdColWidthClick();
        return;
    }
    if (gdtvPHB->hasFocus())
        dm().SaveBandedColWidths(*gdtvPHB, windowTitle() + QStringLiteral("PHBYL"));
    else
        dm().SaveColWidths(*gdtvUsedb, windowTitle() + QStringLiteral("KBHY"));
}

void TfrmMMused::spdAddClick() {
    // A new document is dated by the end date of the filter, or today when that is empty, always
    // at midnight.
    const QDateTime day(dtpEnd->isEmpty() ? QDate::currentDate() : dtpEnd->value().date(), QTime(0, 0));
    addDocument(day, {{"Empid", dm().UserID}, {"Factid", dm().FactID}, {"Usedate", day}});
}

// A line still being edited is posted first, so it passes its own checks before the base class
// saves the document.
void TfrmMMused::spdSaveClick() {
    if (qryUsedb.editing())
        qryUsedb.post();
    TfrmMMStockDoc::spdSaveClick();
}

void TfrmMMused::spdDeleteClick() {
    // With no list, no document or one not yet stored there is nothing for the server to delete;
    // the base class handles these cases.
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert) {
        forms::TfrmBaseGrid::spdDeleteClick();
        return;
    }
    if (!dm().CheckFactProp(windowTitle().trimmed()))
        return;
    // Takes the stored number, not an edited value, since the procedure looks for the document in
    // the database.
    const QString useid =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("Useid"))).toString().trimmed();
    if (!lib::ConfirmExecProc(QStringLiteral("PMm_DeleteData"), QStringLiteral("@useid"), useid))
        return;
    // The procedure deletes on the server behind the dataset's back; running the query again
    // brings the list into line.
    spdQueryClick();
}

// The guard of the import and the hand entry: an open list holding a document, and the level.
bool TfrmMMused::guard() {
    if (!qryMain.active())
        return false;
    // Asked before the test for a document, so a missing level is dealt with even on an empty
    // list.
    if (!dm().CheckFactProp(windowTitle().trimmed()))
        return false;
    // A document still in Insert has no stored row that the import or the hand entry could refer
    // to.
    return !qryMain.isEmpty() && qryMain.state() != db::Dataset::State::Insert;
}

void TfrmMMused::spdDNewClick() {
    if (!guard())
        return;
    // Number, plant and date come from stored_ and not from the editors, so the month check
    // applies to the document as saved.
    const QString useid = stored_.value(QStringLiteral("Useid")).toString().trimmed();
    if (monthClosed(stored_.value(QStringLiteral("Factid")).toString(),
                    stored_.value(QStringLiteral("Usedate")).toDateTime())) {
        ui::warning(QString::fromUtf16(kMonthClosed));
        return;
    }
    TfrmMMUsedEdit dialog(useid, this);
    ui::runModal(dialog);
    // The dialog receives only the document number; what it writes shows here after this refresh.
    qryUsedb.refresh();
}

void TfrmMMused::log(const QString& line) {
    mmoLog->appendPlainText(line);
    // Lets the memo and bars repaint during a long import. User input is held back, so no click
    // can start a second import or close the form midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Splitting an empty text would give one empty line, so an empty memo is answered with an empty
// list.
QStringList TfrmMMused::logLines() const {
    const QString text = mmoLog->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Works in the order lock, parameters, staging per mixer, booking, commit. A stop or an error
// skips the commit and so undoes everything, including the emptied staging tables. The form is
// refreshed in either case once the month check has passed.
void TfrmMMused::btnImportDataClick() {
    if (!guard())
        return;
    // Copied before the work starts: the number is needed again after the refresh to find the
    // document.
    const QString useid = stored_.value(QStringLiteral("Useid")).toString().trimmed();
    const QString factid = stored_.value(QStringLiteral("Factid")).toString().trimmed();
    const QDate day = stored_.value(QStringLiteral("Usedate")).toDateTime().date();
    if (monthClosed(factid, QDateTime(day, QTime(0, 0)))) {
        ui::warning(QString::fromUtf16(kMonthClosed));
        return;
    }
    ui::BusyCursor busy;
    mmoLog->clear();
    // The date as the plants' queries and the booking read it: yyyy-MM-dd of the document's date.
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    pbTotal->setMaximum(100);
    pbTotal->setValue(5);
    db::Connection& c = dm().dbcon;
    QString stop;
    try {
        // Declared inside the try, so it is destroyed, and uncommitted work undone, before the
        // outer handlers below run.
        db::Transaction transaction(c);
        log(QStringLiteral("正在创建读取耗用参数信息的对象......"));
        const db::Params plant{{QStringLiteral("factid"), factid}, {QStringLiteral("compid"), dm().CompID}};
        c.exec(QString::fromUtf16(kLockPlantSql), plant);
        // Read only after the lock, so the parameters are those in force once an earlier import
        // has finished.
        const db::ResultSet parms = c.select(QString::fromUtf16(kParmsSql), plant);
        log(QStringLiteral("正读取耗用参数信息......"));
        // Without parameter rows the update above locked nothing either, and there is no mixer to
        // read.
        if (parms.rows.empty())
            throw ImportStop{QStringLiteral("厂别：%1 未设置耗用转入参数，不能执行转入动作！").arg(factid)};
        log(QStringLiteral("正在删除SQL中转表的数据......"));
        pbTotal->setValue(13);
        QStringList failed;
        for (const db::Row& parm : parms.rows) {
            const QString table = cellText(parm, parms, "tTabName").trimmed();
            const QString bjno = cellText(parm, parms, "BJNO").trimmed();
            const QString kind = cellText(parm, parms, "DType").trimmed();
            const QString parmFact = cellText(parm, parms, "factid").trimmed();
            const QString parmComp = cellText(parm, parms, "compid").trimmed();
            // Must come before any statement that uses the table, as the delete below would empty
            // whatever it names.
            if (!validStagingTable(c, table))
                throw ImportStop{QStringLiteral("%1 中转表名称无效！").arg(table)};
            if (!c.tableInfo(table).exists()) {
                c.exec(QString::fromUtf16(kCreateStagingSql).arg(quoted(table)));
                // The cached entry still says the table does not exist; without this the column
                // check further down would work on that stale answer.
                c.forgetTableInfo();
            }
            // Runs for every mixer, also one that turns out to have no batches, so no rows of an
            // earlier day stay for the booking. Since it clears the whole table, each mixer of a
            // plant needs a table of its own.
            c.exec(QStringLiteral("delete from ") + quoted(table));
            // The total is an estimate: it starts at 13 and gains 10 per mixer plus 3 when rows
            // were read. Two mixers with data reach 39, then the bar is set to 65.
            pbTotal->setValue(pbTotal->value() + 10);
            log(QStringLiteral("开始转入 ") + parmFact + QStringLiteral(" 厂的耗用数据"));
            // An unknown kind ends the whole import, unlike a failed insert, which only marks its
            // mixer as failed.
            if (kind != QString::fromUtf16(platform::kPlantAccess) &&
                kind != QString::fromUtf16(platform::kPlantSqlServer))
                throw ImportStop{QStringLiteral("%1 数据格式不能识别！").arg(kind)};

            // One mixer.
            log(QStringLiteral("正在转入 ") + parmFact + QStringLiteral(" 厂 ") + bjno +
                QStringLiteral(" 号拌机 的 ") + kind + QStringLiteral(" 耗用数据..."));
            platform::PlantDatabase source;
            // The connection string is stored enciphered. The log lines name only the kind of
            // database; keep the plain string out of them.
            const QString connection = core::DecipherSecret(dm(), cellText(parm, parms, "ConStr"));
            log(QStringLiteral("正在打开") + kind + QStringLiteral("连接......"));
            // Opening and reading lie outside the inner try, so a plant database that cannot be
            // reached ends the import at once instead of joining the failed list.
            source.open(connection);
            const QString sql = platform::plantSourceQuery(cellText(parm, parms, "TSQL"), kind, day);
            log(QStringLiteral("正在读取") + kind + QStringLiteral("  目标数据表 ") + table +
                QStringLiteral("数据......"));
            const platform::PlantRows rows = source.select(sql, kMaxRowsPerMixer);
            log(QStringLiteral("一共读取到 ") + QString::number(rows.rows.size()) +
                QStringLiteral("条数据......"));
            // No batches on that day is no failure: the staging table stays empty and the next
            // mixer follows.
            if (rows.rows.empty())
                continue;
            pbMixer->setMaximum(int(rows.rows.size()));
            pbTotal->setValue(pbTotal->value() + 3);
            // Declared before the inner try so the handler can report how far the copy got; those
            // rows are undone with the mixer's transaction.
            int copied = 0;
            try {
                // A transaction within the outer one: a failed mixer is taken back alone, and the
                // outer one stays usable for the remaining mixers.
                db::Transaction mixer(c);
                const db::TableInfo& staging = c.tableInfo(table);
                QStringList columns, values;
                // The column names come from the source query and become part of the insert, so
                // each must be a plain name the staging table has. A stranger raises a DbError and
                // fails this mixer.
                for (const QString& column : rows.columns) {
                    if (!db::isPlainIdentifier(column) || column.contains(QLatin1Char('.')) ||
                        !staging.columns.contains(column, Qt::CaseInsensitive))
                        throw db::DbError(QStringLiteral("%1: 没有栏位 %2").arg(table, column));
                    columns << QLatin1Char('"') + column.toLower() + QLatin1Char('"');
                    // The size is taken before the append, so the placeholders count from :c0.
                    // Columns fbatchno and qty give the values :c0, :c1, :bjno, :compid, :factid.
                    values << QStringLiteral(":c%1").arg(values.size());
                }
                const QString insert =
                    QStringLiteral(
                        "insert into %1 (%2, bjno, compid, factid) values (%3, :bjno, :compid, :factid)")
                        .arg(quoted(table), columns.join(QStringLiteral(", ")),
                             values.join(QStringLiteral(", ")));
                // The values by position, in the order of the placeholders: the row's, then the
                // mixer, company and factory.
                std::vector<QVariant> bound(rows.columns.size() + 3);
                // The last three places are set once and stay for all rows. With eight source
                // columns there are eleven values: 0 to 7 from the row, 8 the mixer, 9 the
                // company, 10 the factory.
                bound[bound.size() - 3] = bjno;
                bound[bound.size() - 2] = parmComp;
                bound[bound.size() - 1] = parmFact;
                for (const std::vector<QVariant>& row : rows.rows) {
                    pbMixer->setValue(copied + 1);
                    // A row must not hold more values than there are columns, or it would
                    // overwrite the three keys behind them.
                    std::copy(row.begin(), row.end(), bound.begin());
                    db::execValues(c, insert, bound);
                    ++copied;
                }
                // Settles only this mixer within the outer transaction; the rows last only if the
                // outer commit is reached.
                mixer.commit();
                log(QStringLiteral("厂别:") + parmFact + QStringLiteral(" 拌机:") + bjno +
                    QStringLiteral(" 共转入") + QString::number(copied) + QStringLiteral("条数据！"));
                log(QStringLiteral("厂别:") + parmFact + QStringLiteral(" 拌机:") + bjno +
                    QStringLiteral(" 耗用转入成功！"));
            } catch (const db::DbError& e) {
                log(QStringLiteral("厂别:") + parmFact + QStringLiteral(" 拌机:") + bjno +
                    QStringLiteral("耗用转入失败！错误信息:") + e.message());
                log(QStringLiteral("厂别:") + parmFact + QStringLiteral(" 拌机:") + bjno +
                    QStringLiteral("已经转入:") + QString::number(copied) + QStringLiteral("条数据!"));
                // The loop goes on, so one run shows the failures of the other mixers too.
                failed << bjno;
            }
        }
        log(QStringLiteral("拌机数据中转完成，请稍等..."));
        pbTotal->setValue(65);
        // One failed mixer is enough to stop before the booking, as a day booked without it would
        // be incomplete. Mixers 1 and 3 appear in the message as 1、3.
        if (!failed.isEmpty())
            throw ImportStop{QStringLiteral("厂别:%1 拌机:%2 耗用转入失败，本次转入的数据已全部撤销！")
                                 .arg(factid, failed.join(QStringLiteral("、")))};

        log(QStringLiteral("开始传递参数信息，请稍等......"));
        db::StoredProc proc(c, QStringLiteral("PMM_ImportUseMaterilData"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dm().CompID);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        // Passed as text in the form yyyy-MM-dd, not as a date value.
        proc.addParam(QStringLiteral("@ddate"), db::ParamType::Text, 20, db::ParamDir::Input, date);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 8, db::ParamDir::Input, dm().UserID);
        proc.addParam(QStringLiteral("@useid"), db::ParamType::Text, 30, db::ParamDir::Input, useid);
        log(QStringLiteral("参数传递完毕，服务器正在进行计算，请稍等..."));
        try {
            proc.execute();
            // The single point where staging and booking become permanent. If the procedure or the
            // commit raises an error, the handler below reports it and the transaction ends
            // uncommitted.
            transaction.commit();
            pbTotal->setValue(100);
            log(QStringLiteral("厂别：") + factid + QStringLiteral(" 日期：") + date +
                QStringLiteral(" 耗用数据转入完毕！"));
        } catch (const db::DbError& e) {
            ui::errorBox(e.message());
            log(QStringLiteral("服务器计算过程中产生错误，错误信息：") + e.message());
            log(QStringLiteral("请检查拌机与原材规格对应关系！"));
        }
    } catch (const ImportStop& e) {
        stop = e.message;
    } catch (const platform::PlantDbError& e) {
        stop = e.message();
    } catch (const db::DbError& e) {
        stop = e.message();
    }
    // Undoing the transaction may also have removed a staging table created in it, so the
    // remembered table information is dropped.
    c.forgetTableInfo();
    pbTotal->setValue(0);
    pbMixer->setValue(0);
    if (!stop.isEmpty())
        ui::errorBox(stop);
    const QString current = useid;
    qryMain.refresh();
    // The refresh may leave another row current; going back to the imported document makes the
    // detail pages show its lines.
    qryMain.locate({QStringLiteral("Useid")}, {current});
    qryUsedb.refresh();
    qryPHB.refresh();
}

// Does nothing unless a line is being edited, as the chosen silo is written into that line.
void TfrmMMused::colStkidPropertiesButtonClick() {
    if (!qryUsedb.editing())
        return;
    core::Tdm& d = dm();
    // The lookup settings live on the shared data module, so each one is set or cleared here;
    // otherwise values of an earlier lookup would carry over.
    d.LookupSQL = QString::fromUtf16(kSilosSql);
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("stkid;matid;matname;matspec;curQty");
    // Paired by position with the source fields: matname fills matName, curQty fills CurrentQty.
    // Change both lists together.
    d.LookupTargetFields = QStringLiteral("stkid;matid;matName;matSpec;CurrentQty");
    d.LookupCaptions = QStringLiteral("库别代号;原料代号;原料名称;原料规格;当前数量");
    d.LookupSearchField.clear();
    d.LookupTitle.clear();
    // Remembered to tell a real choice from a cancelled lookup or the same silo picked again.
    const QString before = qryUsedb.value(QStringLiteral("stkid")).toString();
    d.ShowLookup(qryUsedb);
    // Acts as if Enter had been pressed in the grid. The event is posted, not sent, so it arrives
    // after this handler has returned, and Qt's queue takes ownership of it.
    if (qryUsedb.value(QStringLiteral("stkid")).toString() != before)
        QCoreApplication::postEvent(gdtvUsedb,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

void TfrmMMused::qryUsedbBeforePost() {
    const QVariant use = qryUsedb.value(QStringLiteral("UseQty"));
    // Null and blank are both refused here; a zero passes this test and goes on to checkUsedLine.
    if (use.isNull() || use.toString().trimmed().isEmpty())
        throw db::RefusedError(QString::fromUtf16(kUseQtyMissing));
    checkUsedLine(qryUsedb);
    // Set after the checks, so a line refused by them leaves the previous list alone.
    touched_ = QStringList{qryUsedb.value(QStringLiteral("stkid")).toString().trimmed()};
    const int column = qryUsedb.fieldIndex(QStringLiteral("stkid"));
    // An edit can move a line between silos, and then both stocks change: from silo A to B the
    // list is B, A. With the silo unchanged the same code stands in it twice; a new line has only
    // its own.
    if (qryUsedb.state() == db::Dataset::State::Edit && column >= 0)
        touched_ << qryUsedb.storedCell(qryUsedb.recNo(), column).toString().trimmed();
}

}  // namespace torva::materials
