#pragma once
// What the receipt and invoice screens share: the pick of a document's customer and then of one
// of that customer's contracts.
#include <QString>
#include <QStringList>

#include <vector>

class QTabWidget;
class QWidget;

namespace torva::core {
class Tdm;
}
namespace torva::db {
class Dataset;
}
namespace torva::ui {
class GridTableView;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::sales {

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
