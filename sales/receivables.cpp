/*
 * Helps receivable screens fill a document's customer and contract, and supplies small aids for
 * keys, grids and combos. Both picks set the data module's shared Lookup fields, call ShowLookup
 * on the document and compare the key before and after. Because those fields keep their values
 * between calls, each pick sets every one it depends on.
 */
#include "sales/receivables.h"

#include "framework/core/Udm.h"
#include "framework/db/dberror.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace torva::sales {

namespace {

constexpr char16_t kCustomersSql[] = uR"(select custid,longName from crm_customer )";
constexpr char16_t kContractsSql[] =
    uR"(select ordid, EngName from SD_Ordh where Custid = :custid order by ordid)";
constexpr char16_t kCustomerItemsSql[] = uR"(select custid, longname from crm_customer order by custid)";
constexpr char16_t kChooseCustomer[] = u"请先选择客户编号！";

QString current(db::Dataset& d, const QString& field) {
    return d.value(field).toString().trimmed();
}

}  // namespace

bool pickReceivableCustomer(core::Tdm& dm, db::Dataset& document) {
    if (!document.editing())
        return false;
    const QString before = current(document, QStringLiteral("Custid"));
    dm.LookupSQL = QString::fromUtf16(kCustomersSql);
    // Clears the custid parameter that a contract pick may have left behind; this statement has no
    // parameter.
    dm.LookupParams = {};
    // Target and source fields pair up by position: Custid takes custid and custName takes
    // longName.
    dm.LookupTargetFields = QStringLiteral("Custid;custName");
    dm.LookupSourceFields = QStringLiteral("custid;longName");
    dm.LookupCaptions = QStringLiteral("客户编号;客户名称");
    dm.LookupSearchField = QStringLiteral("longName");
    dm.LookupTitle = QStringLiteral("客户名称");
    dm.ShowLookup(document);
    // Choosing the same customer again gives false, so a caller can tell a real change; both sides
    // are trimmed, so padding does not count as one.
    return current(document, QStringLiteral("Custid")) != before;
}

bool pickReceivableContract(core::Tdm& dm, db::Dataset& document) {
    if (!document.editing())
        return false;
    const QString custid = current(document, QStringLiteral("Custid"));
    // A missing customer raises an error, unlike a document that is not being edited, which just
    // returns false; callers must expect both.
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
    // With no focused child the key goes to the screen itself. sendEvent delivers before it
    // returns, so the event can live on the stack.
    QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

ui::GridTableView* addCaptionsPage(QTabWidget* tabs, const QString& title, const QStringList& captions) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The empty field name leaves the column unbound, and the view gets no dataset, so the page
    // shows headings alone.
    for (const QString& caption : captions) view->addColumn(caption, QString(), 90);
    layout->addWidget(grid);
    tabs->addTab(page, title);
    return view;
}

void showCustomerItems(core::Tdm& dm, const std::vector<ui::DbLookupCombo*>& combos) {
    std::vector<std::pair<QVariant, QString>> items;
    // One query serves all the combos. The key stays as read, and just the number in the label is
    // trimmed.
    for (const db::Row& r : dm.dbcon.select(QString::fromUtf16(kCustomerItemsSql)).rows)
        items.emplace_back(r[0], r[0].toString().trimmed() + QStringLiteral("  ") + r[1].toString());
    for (ui::DbLookupCombo* combo : combos) combo->setItems(items);
}

}  // namespace torva::sales
