/*
 * Lists the depreciation runs whose date lies in a chosen range and shows the lines of the current
 * run below them. FormShow sets the default range and loads the lookup lists, then spdQueryClick
 * opens qryMain, which qryDetail follows through djbh. Calculating and deleting are both left to
 * the stored procedure PAm_CalcDepreciation, told apart by a flag, and the data it changed is read
 * again afterwards. New runs and date changes go through qryMain instead, where qryMainBeforePost
 * refuses to move a run that has lines into another month.
 */
#include "assets/UAmCalcDepreciation.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

// %1 the person and number filters, each bound.
constexpr char16_t kListSql[] =
    uR"(select * from Am_CalcDeprZd where compid = :compid and factid = :factid and ddate >= :bdate
and ddate < :edate%1 order by ddate desc, djbh desc)";
// Both filters start with a space and "and" because they land directly after ":edate" in kListSql;
// with neither in use, %1 becomes empty and the statement is still complete.
constexpr char16_t kPersonFilter[] = u" and updid = :updid";
constexpr char16_t kNumberFilter[] = u" and djbh = :djbh";
constexpr char16_t kLinesSql[] = uR"(select * from Am_CalcDeprMx where djbh = :djbh order by facode)";
// The lines of the run, read before its date is changed.
constexpr char16_t kLineCount[] = uR"(select count(*) from Am_CalcDeprMx where djbh = :djbh)";

const char16_t kHint[] = u"系统提示：系统计算资产折旧时依据资产的所属厂别进行计算      ";
const char16_t kConfirmDelete[] = u"确定要删除当前记录吗？";
const char16_t kDateOfRunWithLines[] = u"已经计提折旧，不能修改计提日期的月份！";

constexpr char16_t kMoneyFormat[] = u",0.00;-,0.00";

// One column of the line grid. The money flag adds the number format and right alignment; a column
// without it keeps the grid's defaults.
struct LineColumn {
    const char16_t* caption;
    const char16_t* field;
    int width;
    bool money;
};
constexpr LineColumn kLineColumns[] = {
    {u"资产编号", u"facode", 100, false},     {u"折旧方法", u"zjff", 70, false},
    {u"资产净值", u"zcjz", 90, true},         {u"入账日期", u"Rzrq", 90, false},
    {u"开始计提日期", u"jtrq", 90, false},    {u"使用年限", u"synx", 70, false},
    {u"已提折旧月数", u"ytzjys", 80, false},  {u"累积折旧金额", u"ljzje", 100, true},
    {u"计提后资产净值", u"jthjz", 100, true}, {u"资产残值率", u"zcczl", 80, false},
    {u"月折旧额", u"yzje", 90, true}};

}  // namespace

// Builds the widgets and links the datasets but opens none of them; the lookup lists wait for
// FormShow and the runs for spdQueryClick.
TfrmAmCalcDepreciation::TfrmAmCalcDepreciation(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryDetail(this), qryEmployee(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmAmCalcDepreciation"));
    setWindowTitle(QStringLiteral("计提折旧"));
    gdtv->addColumns({{u"单据编号", u"djbh", 120},
                      {u"计提日期", u"ddate", 90},
                      {u"厂别代号", u"factid", 80},
                      {u"计提人员", u"updid", 80},
                      {u"录入时间", u"updtime", 130},
                      {u"凭证号码", u"pzhm", 100}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout();
    filter = forms::addDateRange(filterRow, pnlMain, QStringLiteral("计提日期"), QStringLiteral("计提人员"),
                                 QStringLiteral("edtPerson"));
    edtNumber = new QLineEdit(pnlMain);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    filterRow->addWidget(new QLabel(QStringLiteral("单据编号"), pnlMain));
    filterRow->addWidget(edtNumber);
    filterRow->addStretch();
    panel->addLayout(filterRow);

    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    // The block binds its editors to dsMain, so they show and change the current row of qryMain.
    // Of these editors only the run date is left without keepReadOnly; the other values are filled
    // in by spdAddClick or elsewhere.
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("edt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("计提日期"), QStringLiteral("ddate"), true);
    dblcbFactory = block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("厂别代号"), QStringLiteral("factid"));
    dblcbFactory->keepReadOnly = true;
    dblcbPerson = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("计提人员"), QStringLiteral("updid"));
    dblcbPerson->keepReadOnly = true;
    block.add<ui::DbDateEdit>(1, 1, QStringLiteral("录入时间"), QStringLiteral("updtime"))->keepReadOnly =
        true;
    block.add<ui::DbEdit>(1, 2, QStringLiteral("凭证号码"), QStringLiteral("pzhm"))->keepReadOnly = true;
    block.stretchEditorColumns();
    panel->addWidget(editors);

    auto* actions = new QHBoxLayout();
    auto* hint = new QLabel(QString::fromUtf16(kHint), pnlMain);
    hint->setObjectName(QStringLiteral("lblHint"));
    actions->addWidget(hint);
    actions->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("计提折旧(&C)"), pnlMain);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("抛转凭证(&N)"), pnlMain);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn2);
    panel->addLayout(actions);
    // The lambda calls BitBtn1Click as a virtual method, so an override in a derived form is the
    // one that runs.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });

    auto* tabs = new QTabWidget(pnlMain);
    auto* lines = new ui::Grid(tabs);
    gdtvDetail = lines->view();
    gdtvDetail->setObjectName(QStringLiteral("gdtvDetail"));
    gdtvDetail->setDataset(&qryDetail);
    for (const LineColumn& c : kLineColumns) {
        ui::GridColumn& column =
            gdtvDetail->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.readOnly = true;
        if (c.money) {
            column.displayFormat = QString::fromUtf16(kMoneyFormat);
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    gdtvDetail->applyColumns();
    tabs->addTab(lines, QStringLiteral("折旧明细"));
    panel->addWidget(tabs, 1);

    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    // The :djbh of kLinesSql is supplied by the current row of qryMain, which is why the lines
    // need no query parameters of their own.
    qryDetail.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    qryDetail.setReadOnly(true);
    for (db::Dataset* d : {&qryEmployee, &qryFactory}) d->setConnection(&dmod().dbcon);
}

void TfrmAmCalcDepreciation::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // The range is set before any query runs, because the date bounds of kListSql come from this
    // filter.
    filter.lastDays(40);
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, gdtv, QStringLiteral("updid"));
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactory, gdtv, QStringLiteral("factid"));
    // Applied after both lookup lists have been handed to the grid, so that the columns are set up
    // with them.
    gdtv->applyColumns();
}

// Also serves as the reload after a delete and as the first open when a run is added before any
// query.
void TfrmAmCalcDepreciation::spdQueryClick() {
    ui::BusyCursor busy;
    db::Params p =
        filter.params({{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), dmod().FactID}});
    // The SQL text grows only by fixed fragments, while what the user typed travels as bound
    // parameters. With person "A01" and no number, only the updid condition and its parameter are
    // added; blanks alone count as no filter.
    QString filters;
    if (const QString person = filter.text->text().trimmed(); !person.isEmpty()) {
        filters += QString::fromUtf16(kPersonFilter);
        p.set(QStringLiteral("updid"), person);
    }
    if (const QString number = edtNumber->text().trimmed(); !number.isEmpty()) {
        filters += QString::fromUtf16(kNumberFilter);
        p.set(QStringLiteral("djbh"), number);
    }
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(filters), qryMain, p);
    // When the list did not open there is no master row to follow, so the lines, widths and
    // buttons stay as they were.
    if (!qryMain.active())
        return;
    // The lines are opened once, on the first successful query; later queries find the dataset
    // already active.
    if (!qryDetail.active())
        qryDetail.open();
    dmod().ReadColWidths(*gdtv, windowTitle());
    // The line grid stores its widths under the window title plus "Detail", which keeps them apart
    // from those of the main grid. spdColWidthClick must use the same key.
    dmod().ReadColWidths(*gdtvDetail, detailKey(windowTitle()));
    SetBrowseButtons();
    // Typing in an editor does not by itself put the row into edit mode; a change has to be
    // started explicitly.
    dsMain.setAutoEdit(false);
}

void TfrmAmCalcDepreciation::spdAddClick() {
    // A new row needs an open dataset, so the list is queried first with whatever filters are set.
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // The base handler may leave without starting an insert, and the defaults below must not
    // overwrite an existing row.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One reading of the clock serves both the document number and the entry time, so the two
    // cannot disagree around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The run date is stored at midnight, as a day without a time of day.
    qryMain.setValue(QStringLiteral("ddate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("djbh"), dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

// A computed run keeps its month: moving it would leave its lines under another month.
void TfrmAmCalcDepreciation::qryMainBeforePost() {
    // Only an edited row is checked, since an inserted one has no stored date to compare with.
    if (qryMain.state() == db::Dataset::State::Edit) {
        const int at = qryMain.fieldIndex(QStringLiteral("ddate"));
        // storedCell gives the date before the edit and value the one about to be posted.
        const QDate before = qryMain.storedCell(qryMain.recNo(), at).toDateTime().date();
        const QDate after = qryMain.value(QStringLiteral("ddate")).toDateTime().date();
        // Year and month are both compared: 5 March to 28 March 2024 is no move, but March 2023 to
        // March 2024 is. A cleared date counts as a move too, because an invalid QDate reports
        // year 0 and month 0.
        const bool moved = before.year() != after.year() || before.month() != after.month();
        // The count runs only when the month has changed, so ordinary edits cost no extra query.
        // Throwing here leaves before the base handler is reached.
        if (moved &&
            dmod().dbcon
                    .scalar(QString::fromUtf16(kLineCount), {{QStringLiteral("djbh"), text(qryMain, "djbh")}})
                    .toInt() > 0)
            throw db::RefusedError(QString::fromUtf16(kDateOfRunWithLines));
    }
    forms::TfrmBaseGrid::qryMainBeforePost();
}

// Passes the number of the current run to the procedure. Callers check beforehand that qryMain is
// open and has a row; flag 2 comes from the calculate button and flag 1 from delete.
void TfrmAmCalcDepreciation::runProcedure(int flag) {
    ui::BusyCursor busy;
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PAm_CalcDepreciation"));
    proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "djbh"));
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 4, db::ParamDir::Input, flag);
    proc.execute();
}

void TfrmAmCalcDepreciation::BitBtn1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    runProcedure(2);
    // The procedure writes the lines on the server, behind the dataset's back, so only closing and
    // reopening brings them in.
    qryDetail.close();
    qryDetail.open();
}

// Replaces the base delete: the procedure does the work on the server, and the fresh query then
// shows what is left. Any answer but yes leaves the run alone.
void TfrmAmCalcDepreciation::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kConfirmDelete)) != ui::mbYes)
        return;
    runProcedure(1);
    spdQueryClick();
}

// The base saves its own widths first; the line grid is added here because it belongs to this form
// alone.
void TfrmAmCalcDepreciation::spdColWidthClick() {
    forms::TfrmBaseGrid::spdColWidthClick();
    dmod().SaveColWidths(*gdtvDetail, detailKey(windowTitle()));
}

}  // namespace torva::assets
