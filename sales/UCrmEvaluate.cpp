/*
 * Lists customer evaluations, edits the current one and scores its lines. The query fills qryMain,
 * and qryCust and qryMx follow its current row through master links, so moving in the main grid
 * changes the customer panel and the lines. A new row gets its number and type in spdAddClick, its
 * customer from the picker, and its lines from a stored procedure called just before the post.
 * Scoring works on the stored lines and posts each answer by itself. cType_ chooses which
 * evaluations are listed, while the row's own cType decides which lines are made, so both must
 * agree on each screen.
 */
#include "sales/UCrmEvaluate.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/UCRMcust.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The left join keeps an evaluation in the list when its customer has no CRM_Customer row;
// longname is then null. The text ends inside the where clause, so the conditions below can be
// appended as they stand, with the order last.
constexpr char16_t kEvaluationsSql[] =
    uR"(select e.*, c.longname from CRM_CustEvaluateZd e left join CRM_Customer c on c.custid = e.custID
where e.cType = :ctype)";
constexpr char16_t kCustomerCondition[] = uR"( and e.custID = :custid)";
// Case is ignored by lowering both sides. A null longname never matches, so with this condition
// evaluations without a customer row drop out in spite of the left join.
constexpr char16_t kNameCondition[] = uR"( and lower(c.longname) like lower(:longname))";
constexpr char16_t kEvaluationOrder[] = uR"( order by e.djbh)";
constexpr char16_t kCustomerSql[] = uR"(select * from VCrm_Customer where custid = :custid)";
constexpr char16_t kLinesSql[] = uR"(select * from CRM_CustEvaluateMx where djbh = :djbh order by IDNO)";
// Options of all the items together, since one lookup list on the grid column has to serve every
// line.
constexpr char16_t kOptionsSql[] = uR"(select sidno, siddesc, smark from CRM_EvaluateMx)";
constexpr char16_t kItemOptionsSql[] =
    uR"(select sidno, siddesc from CRM_EvaluateMx where IDNO = :idno order by sidno)";
// Finds the marks by sidno alone, without IDNO, so an option number has to be unique over all
// items, not just within its own.
constexpr char16_t kOptionMarkSql[] = uR"(select smark from CRM_EvaluateMx where sidno = :sidno)";
constexpr char16_t kContractsSql[] =
    uR"(select ordid, engName from Sd_Ordh where Custid = :custid order by ordid)";
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from CRM_CustEvaluateMx where djbh = :key)";

const char16_t kItemTypes[] = u"客户评分类别设置";
const char16_t kCreditLevels[] = u"信用等级设置";
const char16_t kCustomers[] = u"客户编号";
const char16_t kAskCustomer[] = u"请输入客户编号！";

}  // namespace

// Builds the widgets and wires the datasets; code lists are loaded in FormShow and evaluations in
// spdQueryClick. The base constructor must already have made pnlQry, pnlMain and gdtv, which are
// filled here.
TfrmCrmEvaluate::TfrmCrmEvaluate(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dsCust(nullptr, this),
      qryCust(this),
      qryMx(this),
      qryType(this),
      qryCredit(this),
      qryEmployee(this),
      qryOption(this) {
    setObjectName(QStringLiteral("frmCrmEvaluate"));
    setWindowTitle(QStringLiteral("客户初评表"));
    // The select also brings longname from a joined table, so the table to write to and its key
    // are named here.
    qryMain.setUpdateTable(QStringLiteral("CRM_CustEvaluateZd"), {QStringLiteral("djbh")});

    // The cast is unchecked: pnlQry has to carry a horizontal layout. Inserting from position 0
    // puts these four widgets before whatever the base class placed there.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtCustid = new QLineEdit(pnlQry);
    edtCustid->setObjectName(QStringLiteral("edtCustid"));
    edtCustid->setMaximumWidth(100);
    edtCustName = new QLineEdit(pnlQry);
    edtCustName->setObjectName(QStringLiteral("edtCustName"));
    edtCustName->setMaximumWidth(160);
    int at = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel(QStringLiteral("客户编号"), pnlQry), edtCustid,
                                         new QLabel(QStringLiteral("客户名称"), pnlQry), edtCustName})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"评审单号", u"djbh", 110},
                      {u"评审日期", u"ddate", 80},
                      {u"客户代号", u"custID", 80},
                      {u"客户名称", u"longname", 180},
                      {u"合同编号", u"OrderID", 90},
                      {u"工程名称", u"EngName", 150},
                      {u"信用等级", u"Credit", 70},
                      {u"审核", u"shjg", 40},
                      {u"录入人员", u"updID", 70},
                      {u"录入时间", u"updTime", 130}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtDjbh = block.add<ui::DbEdit>(0, 0, QStringLiteral("评审单号"), QStringLiteral("djbh"));
    // The number is given by spdAddClick and ties the lines to the evaluation, so it can't be
    // typed over.
    dbedtDjbh->keepReadOnly = true;
    dbdtDdate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("评审日期"), QStringLiteral("ddate"));
    dbdtDdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dbedtCustID = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("客户代号"), QStringLiteral("custID"),
                                                  false, btnCustID, QStringLiteral("btnCustID"));
    dblcbCredit = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("信用等级"), QStringLiteral("Credit"));
    dbedtOrderID =
        block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("合同编号"), QStringLiteral("OrderID"), false,
                                        btnOrderID, QStringLiteral("btnOrderID"));
    dbedtEngName = block.add<ui::DbEdit>(2, 1, QStringLiteral("工程名称"), QStringLiteral("EngName"));
    dbedtUpdID = block.add<ui::DbEdit>(3, 0, QStringLiteral("录入人员"), QStringLiteral("updID"));
    dbedtUpdTime = block.add<ui::DbEdit>(3, 1, QStringLiteral("录入时间"), QStringLiteral("updTime"));
    dbmmRemark = block.add<ui::DbMemo>(4, 0, QStringLiteral("备注"), QStringLiteral("Remark"), false, 2);
    dbmmRemark->setMaximumHeight(60);
    for (ui::DbEdit* e : {dbedtUpdID, dbedtUpdTime, dbedtEngName}) e->keepReadOnly = true;
    // The contract's editors stay hidden on the initial evaluations.
    pnlOrder = dbedtOrderID->parentWidget();
    for (QWidget* w : {pnlOrder, static_cast<QWidget*>(dbedtEngName)}) w->hide();
    // The labels are separate widgets and have to be hidden on their own. Each label and editor
    // take two grid columns, so pairs 0 and 1 have their labels in columns 0 and 2 of row 2.
    for (int pair = 0; pair < 2; ++pair)
        if (QLayoutItem* label = block.grid()->itemAtPosition(2, pair * 2))
            label->widget()->hide();
    panel->addWidget(editors);

    pnlCust = new QGroupBox(QStringLiteral("客户资料"), pnlMain);
    pnlCust->setObjectName(QStringLiteral("pnlCust"));
    dsCust.setDataset(&qryCust);
    // The panel only shows the customer; neither its source nor its dataset, set read-only below,
    // lets typing here begin an edit.
    dsCust.setAutoEdit(false);
    ui::EditorGrid cust = crmEditorBlock(pnlCust, dsCust);
    dbedtLongname =
        cust.add<ui::DbEdit>(0, 0, QStringLiteral("客户全称"), QStringLiteral("longname"), false, 2);
    dbedtShortname = cust.add<ui::DbEdit>(1, 0, QStringLiteral("简称"), QStringLiteral("shortname"));
    dbedtCustType = cust.add<ui::DbEdit>(1, 1, QStringLiteral("客户类型"), QStringLiteral("custType"));
    dbedtAddr = cust.add<ui::DbEdit>(2, 0, QStringLiteral("地址"), QStringLiteral("addr"), false, 2);
    dbedtTel = cust.add<ui::DbEdit>(3, 0, QStringLiteral("电话"), QStringLiteral("tel"));
    dbedtFax = cust.add<ui::DbEdit>(3, 1, QStringLiteral("传真"), QStringLiteral("fax"));
    dblcbEmpid = cust.add<ui::DbLookupCombo>(4, 0, QStringLiteral("业务员"), QStringLiteral("empid"));
    dbedtDirector = cust.add<ui::DbEdit>(4, 1, QStringLiteral("联系人"), QStringLiteral("director"));
    dbedtDmotel = cust.add<ui::DbEdit>(5, 0, QStringLiteral("手机"), QStringLiteral("dmotel"));
    for (ui::DbEdit* e : {dbedtLongname, dbedtShortname, dbedtCustType, dbedtAddr, dbedtTel, dbedtFax,
                          dbedtDirector, dbedtDmotel})
        e->keepReadOnly = true;
    dblcbEmpid->keepReadOnly = true;
    panel->addWidget(pnlCust);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsMx = new QWidget(pgcDetail);
    tsMx->setObjectName(QStringLiteral("tsMx"));
    auto* page = new QVBoxLayout(tsMx);
    page->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(tsMx);
    gdtvMx = grid->view();
    gdtvMx->setObjectName(QStringLiteral("gdtvMx"));
    gdtvMx->setDataset(&qryMx);
    gdtvMx->setAutoEdit(true);
    // The order counts: column 4 is the result's code with the button, and column 5 is the same
    // field idresult again, turned into its description by FormShow. Both are addressed by index
    // here, in the button's connection and in FormShow, so a column inserted before them means
    // changing those places too.
    const std::tuple<const char16_t*, const char16_t*, int> lines[] = {
        {u"项目编号", u"IDNO", 60},   {u"项目类别", u"IDType", 90}, {u"项目描述", u"IDDesc", 220},
        {u"满分", u"idmark", 60},     {u"结果", u"idresult", 60},   {u"结果描述", u"idresult", 160},
        {u"评审得分", u"IdScore", 70}};
    for (const auto& [caption, field, width] : lines)
        gdtvMx->addColumn(text(caption), text(field), width).readOnly = true;
    // Only the result is chosen, through its button.
    gdtvMx->column(4).readOnly = false;
    gdtvMx->column(4).editor = ui::EditorKind::ButtonEdit;
    page->addWidget(grid);
    pgcDetail->addTab(tsMx, QStringLiteral("评审明细"));
    panel->addWidget(pgcDetail, 1);

    for (db::Dataset* list : {&qryType, &qryCredit, &qryEmployee, &qryOption, &qryCust})
        list->setReadOnly(true);
    qryCust.setConnection(&dm().dbcon);
    qryCust.setSQL(text(kCustomerSql));
    // Binds :custid to custID of the current evaluation; the lines below follow djbh in the same
    // way.
    qryCust.setMaster(&qryMain, {{QStringLiteral("custid"), QStringLiteral("custID")}});
    qryMx.setConnection(&dm().dbcon);
    qryMx.setSQL(text(kLinesSql));
    qryMx.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    // An evaluation being added has no lines and no customer yet; they come back when it is posted
    // or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) {
        qryMx.close();
        qryCust.close();
    });
    crmDeleteDetails(qryMain, QStringLiteral("djbh"), {text(kDeleteLinesSql)});
    // A new evaluation dropped, by the cancel button or otherwise, takes its lines along; a failing
    // call is shown and the row is dropped all the same.
    qryMain.beforeCancel.add([this](db::Dataset& d) {
        // Cancelling the edit of a stored evaluation also comes through here, and its lines must
        // stay, so only an insert goes on. Without a number there is nothing to remove lines by.
        if (d.state() != db::Dataset::State::Insert ||
            d.value(QStringLiteral("djbh")).toString().trimmed().isEmpty())
            return;
        try {
            callLines(QStringLiteral("3"));
        } catch (const db::DbError& e) {
            ui::warning(QStringLiteral("产生异常:") + e.message());
        }
    });

    connect(btnCustID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCustIDClick(); }); });
    connect(btnOrderID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrderIDClick(); }); });
    // The row argument is ignored, as the handler works on the current row of qryMx.
    connect(gdtvMx, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 4)
            forms::runHandler([this] { colIdResultButtonClick(); });
    });
}

// Undoes the hiding done by the constructor, so it can only run once that has built the editors.
// Setting cType_ here changes what spdQueryClick lists; the type of a new row is set in
// spdAddClick.
void TfrmCrmEvaluate::makeFinal() {
    cType_ = QStringLiteral("2");
    pnlOrder->show();
    dbedtEngName->show();
    // The editor grid was a local of the constructor, so it is found again from the contract
    // editor: its parent is pnlOrder, which also holds the button, and the parent of that is the
    // widget with the grid.
    auto* grid = static_cast<QGridLayout*>(dbedtOrderID->parentWidget()->parentWidget()->layout());
    for (int pair = 0; pair < 2; ++pair)
        if (QLayoutItem* label = grid->itemAtPosition(2, pair * 2))
            label->widget()->show();
    auto* cust = static_cast<QGridLayout*>(pnlCust->layout());
    for (QWidget* w : {static_cast<QWidget*>(dbedtShortname), static_cast<QWidget*>(dbedtAddr)}) {
        w->hide();
        // A hidden widget keeps its place in the layout, so its position can still be asked for.
        // The label sits one column to the left: the short name's editor in row 1, column 1 has
        // its label in row 1, column 0.
        const int at = cust->indexOf(w);
        int row = 0, column = 0, rows = 0, columns = 0;
        cust->getItemPosition(at, &row, &column, &rows, &columns);
        if (QLayoutItem* label = cust->itemAtPosition(row, column - 1))
            label->widget()->hide();
    }
}

// Each list is loaded before it is handed to the widgets that show it. A null combo or grid means
// the list has no such place on this screen: item types appear only in the lines grid, employees
// only in the customer panel.
void TfrmCrmEvaluate::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadBaseData(qryType, text(kItemTypes));
    ui::showLookupItems(qryType, nullptr, gdtvMx, QStringLiteral("IDType"));
    lib::LoadBaseData(qryCredit, text(kCreditLevels));
    ui::showLookupItems(qryCredit, dblcbCredit, gdtv, QStringLiteral("Credit"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbEmpid, nullptr, {});
    dm().OpenBizQuery(text(kOptionsSql), qryOption);
    // The second result column shows the chosen option's description.
    std::vector<std::pair<QVariant, QString>> options = ui::lookupItems(qryOption);
    // The column still holds the option's number; the list pairs each sidno with its siddesc for
    // display. It is filled when the form is shown, so options added later appear only after the
    // next showing.
    gdtvMx->column(5).editor = ui::EditorKind::LookupCombo;
    gdtvMx->column(5).lookupItems = options;
    gdtvMx->applyColumns();
}

// Each filled box adds its condition and its parameter together, so the bound names match the
// text. With C01 and abc on the initial screen the query asks for cType '1', custID 'C01' and a
// longname like '%abc%', ordered by djbh.
void TfrmCrmEvaluate::spdQueryClick() {
    QString sql = text(kEvaluationsSql);
    db::Params params{{QStringLiteral("ctype"), cType_}};
    const QString custid = edtCustid->text().trimmed();
    if (!custid.isEmpty()) {
        sql += text(kCustomerCondition);
        params.set(QStringLiteral("custid"), custid);
    }
    const QString name = edtCustName->text().trimmed();
    if (!name.isEmpty()) {
        sql += text(kNameCondition);
        params.set(QStringLiteral("longname"), QString(QLatin1Char('%') + name + QLatin1Char('%')));
    }
    sql += text(kEvaluationOrder);
    dm().OpenBizQuery(sql, qryMain, params);
    // Without an open result there are no buttons to set and no master row for the details.
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dm().ReadColWidths(*gdtv, windowTitle());
    // The details are closed before the first query and after an insert; ones already open are
    // left to their master link.
    for (db::Dataset* detail : {&qryCust, &qryMx})
        if (!detail->active())
            detail->open();
    // The suffix keeps the widths of the lines grid apart from those of the main grid, which are
    // stored under the title alone.
    dm().ReadColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
}

void TfrmCrmEvaluate::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base class may not have begun a new row; filling in values would then touch the row that
    // happens to be current.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    core::Tdm& d = dm();
    const QVariant now = d.dbcon.scalar(text(kServerTimeSql));
    // The title is passed along, so the initial and the final screen each ask for numbers under
    // their own name.
    qryMain.setValue(QStringLiteral("djbh"),
                     d.NewBillNo(windowTitle(), d.FactID, QDateTime::currentDateTime()));
    // Set as text of eight digits with the year first, so 7 March ends in 0307. The day comes from
    // the local clock, whereas updTime is the server's.
    qryMain.setValue(QStringLiteral("ddate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    qryMain.setValue(QStringLiteral("updID"), d.UserID);
    qryMain.setValue(QStringLiteral("updTime"), now);
    qryMain.setValue(QStringLiteral("cType"), QStringLiteral("1"));
}

// Runs the server procedure for the current row's djbh, which must therefore be set already. Flag
// '1' makes the lines of an initial evaluation, '2' those of a final one, and '3' removes the
// lines of a new evaluation being dropped.
void TfrmCrmEvaluate::callLines(const QString& flag) {
    db::StoredProc proc(dm().dbcon, QStringLiteral("PCrm_CustEvaluateInsert"));
    proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  qryMain.value(QStringLiteral("djbh")).toString().trimmed());
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 30, db::ParamDir::Input, flag);
    proc.execute();
}

// Every post of a new evaluation, from the save button or when the screen is closed, first has
// the server make its lines: the procedure adds only the missing ones, so a save retried after a
// refusal makes no second set, and dropping the new row removes what a refused save left.
void TfrmCrmEvaluate::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    if (!qryMain.editing())
        return;
    // Checked before the procedure is called, so a refused evaluation gets no lines. A number of
    // blanks counts as missing.
    if (qryMain.value(QStringLiteral("custID")).toString().trimmed().isEmpty())
        throw db::RefusedError(text(kAskCustomer));
    // Only a new row gets lines; saving changes to a stored evaluation leaves its lines and scores
    // alone. The type is read from the row, not from cType_.
    if (qryMain.state() == db::Dataset::State::Insert)
        callLines(qryMain.value(QStringLiteral("cType")).toString().trimmed() == QLatin1String("1")
                      ? QStringLiteral("1")
                      : QStringLiteral("2"));
}

// The focus decides whose widths are saved. The name must stay the one spdQueryClick reads them
// by.
void TfrmCrmEvaluate::spdColWidthClick() {
    if (gdtvMx->hasFocus())
        dm().SaveColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

// The picked customer stands only in the unsaved row, and qryCust was closed if that row is new,
// so the number is set by hand and the query opened afresh.
void TfrmCrmEvaluate::showCustomer() {
    qryCust.close();
    qryCust.setParam(QStringLiteral("custid"), qryMain.value(QStringLiteral("custID")).toString().trimmed());
    qryCust.open();
}

void TfrmCrmEvaluate::btnCustIDClick() {
    // A pick writes into the row, so it is offered only during an edit; the panel is reloaded only
    // when the picker reports a choice.
    if (!qryMain.editing())
        return;
    if (lib::PickGenQuery(qryMain, QStringLiteral("custID"), text(kCustomers)))
        showCustomer();
}

// The contracts offered are those of the evaluation's customer, whose number is bound.
void TfrmCrmEvaluate::btnOrderIDClick() {
    if (!qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = text(kContractsSql);
    d.LookupParams = {
        {QStringLiteral("custid"), qryMain.value(QStringLiteral("custID")).toString().trimmed()}};
    // Targets and sources are paired by position: ordid goes to OrderID and engName to EngName,
    // whose editor is read-only and so takes its value from this pick.
    d.LookupTargetFields = QStringLiteral("OrderID;EngName");
    d.LookupSourceFields = QStringLiteral("ordid;engName");
    d.LookupCaptions = QStringLiteral("合同编号;工程名称");
    d.LookupSearchField = QStringLiteral("engName");
    d.LookupTitle = QStringLiteral("合同编号");
    d.ShowLookup(qryMain);
}

// The options offered are those of the line's item, whose number is bound; a chosen option's
// marks become the line's score and the line is stored at once.
void TfrmCrmEvaluate::colIdResultButtonClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryMx.active() || qryMx.isEmpty())
        return;
    // Once shjg is '1' the answers are fixed.
    if (qryMain.value(QStringLiteral("shjg")).toString().trimmed() == QLatin1String("1"))
        return;
    // The lookup writes its choice into the line, so the line has to be in edit first.
    if (!qryMx.editing())
        qryMx.edit();
    // Kept to tell a real choice from a dismissed lookup, which leaves the field as it was.
    const QVariant before = qryMx.value(QStringLiteral("idresult"));
    core::Tdm& d = dm();
    d.LookupSQL = text(kItemOptionsSql);
    d.LookupParams = {{QStringLiteral("idno"), qryMx.value(QStringLiteral("IDNO"))}};
    d.LookupTargetFields = QStringLiteral("idresult");
    d.LookupSourceFields = QStringLiteral("sidno");
    d.LookupCaptions = QStringLiteral("编号;描述");
    d.LookupSearchField = QStringLiteral("siddesc");
    d.LookupTitle = QStringLiteral("结果");
    d.ShowLookup(qryMx);
    const QVariant chosen = qryMx.value(QStringLiteral("idresult"));
    // With 0103 stored, closing the lookup or choosing 0103 again ends the edit and leaves the
    // score alone; choosing 0104, or any option on a line still empty, goes on to the marks.
    if (chosen.isNull() || chosen.toString() == before.toString()) {
        qryMx.cancel();
        return;
    }
    // Result and score are posted together, so a stored line never pairs a new answer with the
    // marks of the old one.
    qryMx.setValue(QStringLiteral("IdScore"),
                   d.dbcon.scalar(text(kOptionMarkSql), {{QStringLiteral("sidno"), chosen}}));
    qryMx.post();
}

// The base constructor has finished by now, so the editors makeFinal works on exist. The title is
// more than a caption: bill numbers and column widths go by it.
TfrmCrmCustEndEvaluate::TfrmCrmCustEndEvaluate(QWidget* parent) : TfrmCrmEvaluate(parent) {
    setObjectName(QStringLiteral("frmCrmCustEndEvaluate"));
    setWindowTitle(QStringLiteral("客户结评表"));
    makeFinal();
}

// The base method marks the new row '1'; it is changed here, well before the post, so that the
// procedure makes the lines of a final evaluation and this screen's query finds the row again.
void TfrmCrmCustEndEvaluate::spdAddClick() {
    TfrmCrmEvaluate::spdAddClick();
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("cType"), QStringLiteral("2"));
}

}  // namespace torva::sales
