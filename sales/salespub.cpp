/*
 * Helpers behind the sales screens, in three groups. The query helpers turn typed text into a SQL
 * fragment and the parameters bound to it, which the caller joins to its own select. The case
 * helpers build read-only grid pages and, in a separate step, tie their datasets to a master;
 * column layouts are stored under caption plus suffix. The receipt helpers fill the Lookup members
 * of the shared Tdm and then call ShowLookup, so these members must all be set before that call.
 */
#include "sales/salespub.h"

#include "framework/core/Udm.h"
#include "framework/db/dberror.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace torva::sales {

namespace {

// Each fragment starts with a space and "and", so the caller's select must already have a where
// condition. Values are bound as parameters and do not enter the SQL text.
constexpr char16_t kPlantCondition[] = uR"( and compid = :compid and ordfactid = :factid)";
constexpr char16_t kNumberCondition[] = uR"( and ordid = :ordid)";
// These comparisons rest on orddate being yyyyMMdd text, as SetNewContractDefaults writes it:
// 202403 matches 20240315 through its first six characters.
constexpr char16_t kYearCondition[] = uR"( and left(orddate, 4) = :orddate)";
constexpr char16_t kMonthCondition[] = uR"( and left(orddate, 6) = :orddate)";
constexpr char16_t kDayCondition[] = uR"( and orddate = :orddate)";

const char16_t kAskNumberOrMonth[] = u"请输入合同号或合同签约年月！";
const char16_t kAskYearMonthOrDay[] = u"请输入正确的年月或日期！";

// Codes are stored as strings, so "01" keeps its leading zero. They pass through fromLatin1 and
// names through fromUtf16, so Chinese text belongs only in the second member.
std::vector<std::pair<QVariant, QString>> codeItems(
    std::initializer_list<std::pair<const char*, const char16_t*>> list) {
    std::vector<std::pair<QVariant, QString>> items;
    for (const auto& [code, name] : list)
        items.emplace_back(QString::fromLatin1(code), QString::fromUtf16(name));
    return items;
}

}  // namespace

// Both pointers are outputs: whatever they held before the call is overwritten, not read.
void makeQueryDates(QWidget* parent, ui::DateEdit*& begin, ui::DateEdit*& end) {
    begin = new ui::DateEdit(parent);
    begin->setObjectName(QStringLiteral("dtpBegin"));
    end = new ui::DateEdit(parent);
    end->setObjectName(QStringLiteral("dtpEnd"));
    for (ui::DateEdit* date : {begin, end}) date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
}

// Replaces the old content of condition, then has AppendContractNumberOrDate extend it. After a
// date of the wrong length the result is false, yet condition and params already hold the company
// and factory part, so neither should be used then.
bool ContractQueryCondition(const QString& number, const QString& date, db::Dataset& list, QString& condition,
                            db::Params& params) {
    // Tested before anything is written, so an empty query leaves condition and params as they
    // were.
    if (number.isEmpty() && date.isEmpty()) {
        ui::warning(QString::fromUtf16(kAskNumberOrMonth));
        return false;
    }
    condition = QString::fromUtf16(kPlantCondition);
    params.set(QStringLiteral("compid"), core::dm->CompID);
    params.set(QStringLiteral("factid"), core::dm->FactID);
    return AppendContractNumberOrDate(number, date, list, condition, params);
}

// Adds a fragment and its parameter together, so the statement has no placeholder without a value.
// With no number and the date 202403, the size 6 picks the month fragment and :orddate is bound to
// 202403.
bool AppendContractNumberOrDate(const QString& number, const QString& date, db::Dataset& list,
                                QString& condition, db::Params& params) {
    if (number.isEmpty() && date.isEmpty()) {
        ui::warning(QString::fromUtf16(kAskNumberOrMonth));
        return false;
    }
    // Returning here skips the length test, so a malformed date next to a number raises no
    // warning.
    if (!number.isEmpty()) {
        condition += QString::fromUtf16(kNumberCondition);
        params.set(QStringLiteral("ordid"), number);
        return true;
    }
    // A year, a month or a day; any other text would select nothing sensible.
    const char16_t* byLength = date.size() == 4   ? kYearCondition
                               : date.size() == 6 ? kMonthCondition
                               : date.size() == 8 ? kDayCondition
                                                  : nullptr;
    if (!byLength) {
        // Closing drops the rows of the previous query, which no longer belong to the text typed;
        // a list in edit is left open so that the row being changed is not taken away.
        if (!list.editing())
            list.close();
        ui::warning(QString::fromUtf16(kAskYearMonthOrDay));
        return false;
    }
    condition += QString::fromUtf16(byLength);
    params.set(QStringLiteral("orddate"), date);
    return true;
}

// SetNewContractDefaults writes code 07 to status, so that code must stay in this list for new
// contracts to show a name.
std::vector<std::pair<QVariant, QString>> contractStatusItems() {
    return codeItems({{"01", u"坏帐准备"},
                      {"02", u"交办律师"},
                      {"03", u"法务执行"},
                      {"04", u"法务催收"},
                      {"05", u"延迟付款"},
                      {"06", u"帐龄超过270天  "},
                      {"07", u"一般付款"},
                      {"08", u"厂长控管"}});
}

std::vector<std::pair<QVariant, QString>> siteTypeItems() {
    return codeItems({{"01", u"厂房类"}, {"02", u"房产类"}, {"03", u"公共设施类"}});
}

// The dates and the number all derive from the one now passed in, so they agree even when the call
// runs across midnight.
void SetNewContractDefaults(db::Dataset& contract, const QString& caption, const QString& ordtype,
                            const QDateTime& now) {
    const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
    contract.setValue(QStringLiteral("ordfactid"), core::dm->FactID);
    contract.setValue(QStringLiteral("ordtype"), ordtype);
    contract.setValue(QStringLiteral("ordh39"), QStringLiteral("月底"));
    contract.setValue(QStringLiteral("orddate"), today);
    contract.setValue(QStringLiteral("ordtxdate"), today);
    // addDays carries over month ends: a contract made on 28 February 2024 gets 20240305.
    contract.setValue(QStringLiteral("relastdate"),
                      now.date().addDays(6).toString(QStringLiteral("yyyyMMdd")));
    const QString number = core::dm->NewBillNo(caption.trimmed(), core::dm->FactID, now);
    if (!number.isEmpty())
        contract.setValue(QStringLiteral("ordid"), number);
    contract.setValue(QStringLiteral("payType"), QStringLiteral("次月付本月"));
    contract.setValue(QStringLiteral("payPercent"), 70);
    contract.setValue(QStringLiteral("status"), QStringLiteral("07"));
    contract.setValue(QStringLiteral("taxtype"), QStringLiteral("2"));
    contract.setValue(QStringLiteral("taxratio"), 5.00);
    // For other types sured is not written and keeps what the row held.
    if (ordtype == QLatin1String("01"))
        contract.setValue(QStringLiteral("sured"), QStringLiteral("0"));
    contract.setValue(QStringLiteral("ordchk"), QStringLiteral("N"));
    contract.setValue(QStringLiteral("closed"), QStringLiteral("0"));
}

namespace {

constexpr char16_t kFlagSql[] = uR"(select EvFlag from Sd_Order_Prediction where ordid = :ordid)";

}  // namespace

// Qt parents own the widgets: the page belongs to tabs and the layout to the page, so the caller
// deletes nothing. The dataset is passed on by address and has to outlive the view.
ui::GridTableView* caseLinesPage(QTabWidget* tabs, const QString& objectName, const QString& title,
                                 db::Dataset& lines, std::initializer_list<CaseColumn> columns) {
    auto* page = new QWidget(tabs);
    page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    // The first two characters of objectName are dropped, so tsGoodsMx names its view gdtvGoodsMx;
    // a name without such a prefix would lose real letters.
    view->setObjectName(QStringLiteral("gdtv") + objectName.mid(2));
    view->setDataset(&lines);
    // With this setting Qt opens no cell editor on user input, whatever the dataset would allow.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const CaseColumn& c : columns)
        view->addColumn(QString::fromUtf16(c.caption), QString::fromLatin1(c.field), c.width).readOnly = true;
    layout->addWidget(grid);
    tabs->addTab(page, title);
    return view;
}

// The sql passed in must contain :ordid, since the pair given to setMaster fills it from
// masterField. No open call is made here.
void bindCaseLines(core::Tdm& dm, db::Dataset& lines, const QString& sql, db::Dataset& master,
                   const QString& masterField) {
    lines.setConnection(&dm.dbcon);
    lines.setSQL(sql);
    lines.setReadOnly(true);
    lines.setMaster(&master, {{QStringLiteral("ordid"), masterField}});
}

// The storage key is caption followed by suffix, as in saveFocusedCaseLayout; both need the same
// caption and suffixes, or a saved layout is not found again.
void readCaseLayouts(core::Tdm& dm, const QString& caption, const CaseLayouts& grids) {
    for (const auto& [view, suffix] : grids) dm.ReadColWidths(*view, caption + suffix);
}

// At most one widget has the focus, so the loop can stop at the first match. The test asks the
// view itself, not its child widgets.
bool saveFocusedCaseLayout(core::Tdm& dm, const QString& caption, const CaseLayouts& grids) {
    for (const auto& [view, suffix] : grids)
        if (view->hasFocus()) {
            dm.SaveColWidths(*view, caption + suffix);
            return true;
        }
    return false;
}

// Asks the database directly instead of a loaded dataset, so it also sees a change another user
// made after the screen read its rows.
QString CaseFlagNow(core::Tdm& dm, const QString& ordid) {
    return dm.dbcon.scalar(QString::fromUtf16(kFlagSql), {{QStringLiteral("ordid"), ordid}})
        .toString()
        .trimmed();
}

// The field names must occur in the select list of kCaseGoodsSql, so a column added here has to be
// added there too. Binding the lines is left to bindCaseLines.
ui::GridTableView* addCaseGoodsPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsGoodsMx"), QStringLiteral("预估出货明细"), lines,
                         {{u"销售年月", "yymm", 70},
                          {u"砼强度", "tqd", 70},
                          {u"方量", "qty", 80},
                          {u"单价", "price", 70},
                          {u"金额", "amt", 90}});
}

ui::GridTableView* addCasePaysPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsPayMx"), QStringLiteral("预估付款明细"), lines,
                         {{u"销售年月", "yymm", 70},
                          {u"付款年月", "pyymm", 70},
                          {u"付款日", "pDate", 60},
                          {u"付款比例(%)", "pRate", 80},
                          {u"付款金额", "pamt", 90}});
}

// kCaseHistorySql sorts by EvTime and then id, so entries of the same round keep a fixed order
// although id is not among the columns.
ui::GridTableView* addCaseHistoryPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsPredHistory"), QStringLiteral("评估历史"), lines,
                         {{u"送审次数", "EvTime", 60},
                          {u"状态", "EvFlag", 50},
                          {u"评估意见", "perMemo", 240},
                          {u"评估人员", "PreMan", 80},
                          {u"评估时间", "Pretime", 140}});
}

namespace {

constexpr char16_t kCustomersSql[] = uR"(select custid,longName from crm_customer )";
constexpr char16_t kContractsSql[] =
    uR"(select ordid, EngName from SD_Ordh where Custid = :custid order by ordid)";
constexpr char16_t kCustomerItemsSql[] = uR"(select custid, longname from crm_customer order by custid)";
constexpr char16_t kChooseCustomer[] = u"请先选择客户编号！";

// Trimming makes blank-padded values compare equal and lets a field of spaces count as empty, as a
// null does.
QString current(db::Dataset& d, const QString& field) {
    return d.value(field).toString().trimmed();
}

}  // namespace

// The result comes from comparing Custid before and after the lookup, so choosing the same
// customer again gives false. OrdID and engName are not among the target fields; a contract of the
// former customer is for the caller to handle on true.
bool pickReceivableCustomer(core::Tdm& dm, db::Dataset& document) {
    if (!document.editing())
        return false;
    const QString before = current(document, QStringLiteral("Custid"));
    dm.LookupSQL = QString::fromUtf16(kCustomersSql);
    // Emptied because dm is shared and pickReceivableContract leaves its custid there.
    dm.LookupParams = {};
    // Target and source fields pair by position: Custid receives custid, custName receives
    // longName.
    dm.LookupTargetFields = QStringLiteral("Custid;custName");
    dm.LookupSourceFields = QStringLiteral("custid;longName");
    dm.LookupCaptions = QStringLiteral("客户编号;客户名称");
    dm.LookupSearchField = QStringLiteral("longName");
    dm.LookupTitle = QStringLiteral("客户名称");
    dm.ShowLookup(document);
    return current(document, QStringLiteral("Custid")) != before;
}

// The edit test comes first, so a document not being edited gives false even without a customer.
// The missing customer is thrown as an error, which the caller can tell from an unchanged
// contract.
bool pickReceivableContract(core::Tdm& dm, db::Dataset& document) {
    if (!document.editing())
        return false;
    const QString custid = current(document, QStringLiteral("Custid"));
    if (custid.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kChooseCustomer));
    const QString before = current(document, QStringLiteral("OrdID"));
    dm.LookupSQL = QString::fromUtf16(kContractsSql);
    dm.LookupParams = {{QStringLiteral("custid"), custid}};
    dm.LookupTargetFields = QStringLiteral("OrdID;engName");
    dm.LookupSourceFields = QStringLiteral("ordid;EngName");
    dm.LookupCaptions = QStringLiteral("合同编号;工程名称");
    dm.LookupSearchField = QStringLiteral("EngName");
    dm.LookupTitle = QStringLiteral("工程名称");
    dm.ShowLookup(document);
    return current(document, QStringLiteral("OrdID")) != before;
}

void pressEnter(QWidget* screen) {
    // focusWidget gives the child of screen that last received the focus; if there is none, the
    // key goes to screen itself.
    QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event may live on the
    // stack; postEvent would need one on the heap.
    QApplication::sendEvent(target, &press);
}

ui::GridTableView* addCaptionsPage(QTabWidget* tabs, const QString& title, const QStringList& captions) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The empty field name leaves the column without a data source, so only its caption shows.
    for (const QString& caption : captions) view->addColumn(caption, QString(), 90);
    layout->addWidget(grid);
    tabs->addTab(page, title);
    return view;
}

// One select serves all the combos. The item value keeps the code as read, and only the label is
// trimmed: "A1 " with name X shows as "A1  X".
void showCustomerItems(core::Tdm& dm, const std::vector<ui::DbLookupCombo*>& combos) {
    std::vector<std::pair<QVariant, QString>> items;
    for (const db::Row& r : dm.dbcon.select(QString::fromUtf16(kCustomerItemsSql)).rows)
        items.emplace_back(r[0], r[0].toString().trimmed() + QStringLiteral("  ") + r[1].toString());
    for (ui::DbLookupCombo* combo : combos) combo->setItems(items);
}

}  // namespace torva::sales
