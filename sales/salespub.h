#pragma once
// What the sales screens share. The screens working on existing contracts: the query panel's
// rule of the contract number and the date text, and running a server procedure with its errors
// shown. The case evaluation screens: read-only line pages bound to the current case, and the
// re-read of a case's submission state. The receipt and invoice screens: the pick of a document's
// customer and then of one of that customer's contracts.
#include "framework/db/dataset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

class QTabWidget;
class QWidget;

namespace torva::core {
class Tdm;
}
namespace torva::ui {
class DateEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::sales {

// The date range of a sales list's query panel: dtpBegin and dtpEnd on parent, shown as yyyy/MM/dd;
// the screen puts them into its panel with its own captions.
void makeQueryDates(QWidget* parent, ui::DateEdit*& begin, ui::DateEdit*& end);

// Contract work.

// The condition of the contract-number and date edits over a table with ordid, orddate, compid
// and ordfactid: a typed number selects that contract (the date is then ignored); otherwise the
// date text selects by its length, 4 characters the year, 6 the month, 8 the day. Always the
// login company and factory. False after the warning when both edits are empty or the date has
// another length (then the caller's list is closed unless it is being edited).
bool ContractQueryCondition(const QString& number, const QString& date, db::Dataset& list, QString& condition,
                            db::Params& params);
// The contract-number and date part of that condition alone, appended to condition: for the
// cash-sale contracts, which are not narrowed to the login company and factory.
bool AppendContractNumberOrDate(const QString& number, const QString& date, db::Dataset& list,
                                QString& condition, db::Params& params);

// The units responsible for a contract's payment progress (status, 案件进度责任单位) and the kinds
// of site (placetype, 工地类别) as lookup items: code and name.
std::vector<std::pair<QVariant, QString>> contractStatusItems();
std::vector<std::pair<QVariant, QString>> siteTypeItems();

// The defaults of a new contract header of type ordtype (a signed contract '01' or a case made
// like one, a cash sale '02') at now, in their order, numbered by caption's rule (empty when the
// caption has none: the user types the number). EvFlag is the caller's.
void SetNewContractDefaults(db::Dataset& contract, const QString& caption, const QString& ordtype,
                            const QDateTime& now);

// Case evaluation.

struct CaseColumn {
    const char16_t* caption;
    const char* field;
    int width;
};

// A page of tabs holding a read-only grid over lines; the lines follow master through :ordid
// bound to the master's field.
ui::GridTableView* caseLinesPage(QTabWidget* tabs, const QString& objectName, const QString& title,
                                 db::Dataset& lines, std::initializer_list<CaseColumn> columns);
void bindCaseLines(core::Tdm& dm, db::Dataset& lines, const QString& sql, db::Dataset& master,
                   const QString& masterField);

// The column layouts of a screen's line grids, each keyed by the screen's caption and its suffix.
using CaseLayouts = std::vector<std::pair<ui::GridTableView*, QString>>;
void readCaseLayouts(core::Tdm& dm, const QString& caption, const CaseLayouts& grids);
// Saves the layout of the grid that has the focus; false when none of them has it.
bool saveFocusedCaseLayout(core::Tdm& dm, const QString& caption, const CaseLayouts& grids);

// EvFlag of case ordid as it stands in the database now ('0', '1', '2'; empty when missing).
QString CaseFlagNow(core::Tdm& dm, const QString& ordid);

// The case lines both screens show: deliveries, payments and the evaluation history.
constexpr char16_t kCaseGoodsSql[] =
    uR"(select yymm, tqd, qty, price, amt from Sd_Order_GoodsMx where OrderID = :ordid order by yymm, tqd)";
constexpr char16_t kCasePaysSql[] =
    uR"(select yymm, pyymm, pDate, pRate, pamt from Sd_Order_PayMx where OrderID = :ordid order by yymm, pyymm)";
constexpr char16_t kCaseHistorySql[] =
    uR"(select EvTime, EvFlag, perMemo, PreMan, Pretime from Sd_Order_Pred_History where OrdID = :ordid
order by EvTime, id)";
ui::GridTableView* addCaseGoodsPage(QTabWidget* tabs, db::Dataset& lines);
ui::GridTableView* addCasePaysPage(QTabWidget* tabs, db::Dataset& lines);
ui::GridTableView* addCaseHistoryPage(QTabWidget* tabs, db::Dataset& lines);

// Receipts and invoices.

// The customer lookup over crm_customer, writing custid and CustName; searchable by the long
// name. Only while the document is edited; true when the customer was changed.
bool pickReceivableCustomer(core::Tdm& dm, db::Dataset& document);

// The lookup over the chosen customer's contracts (bound), writing OrdID and engName; refused
// with "请先选择客户编号！" without a customer. Only while edited; true when the contract changed.
bool pickReceivableContract(core::Tdm& dm, db::Dataset& document);

// Sends the Enter key to the focused editor of screen, so the focus moves on as after typing.
void pressEnter(QWidget* screen);

// A page of tabs with a grid of the captions given, over no data; the grid's view.
ui::GridTableView* addCaptionsPage(QTabWidget* tabs, const QString& title, const QStringList& captions);

// The customers as a drop-down showing code and long name.
void showCustomerItems(core::Tdm& dm, const std::vector<ui::DbLookupCombo*>& combos);

}  // namespace torva::sales
