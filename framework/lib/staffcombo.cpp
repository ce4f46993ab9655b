#include "framework/lib/staffcombo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace torva::lib {

namespace {

// The combo's own text (name and code) stays in the model's first column, which the combo shows
// and keys its items by; the list hides it and shows name and code apart beside it.
constexpr int kNameColumn = 1;
constexpr int kCodeColumn = 2;

QTreeView* staffList(ui::DbLookupCombo* combo) {
    if (auto* list = qobject_cast<QTreeView*>(combo->view()))
        return list;
    auto* list = new QTreeView(combo);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    combo->setView(list);
    return list;
}

}  // namespace

void ShowStaffItems(db::Dataset& staff, std::initializer_list<ui::DbLookupCombo*> combos) {
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; staff.active() && r < staff.recordCount(); ++r)
        items.emplace_back(staff.cell(r, 0),
                           staff.cell(r, 1).toString() + QStringLiteral("  ") + staff.cell(r, 0).toString());
    for (ui::DbLookupCombo* combo : combos) {
        QTreeView* list = staffList(combo);
        combo->setItems(items);
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        if (!model)
            continue;
        model->setColumnCount(kCodeColumn + 1);
        model->setHorizontalHeaderLabels(
            {QString(), QString::fromUtf16(kStaffNameCaption), QString::fromUtf16(kStaffCodeCaption)});
        for (int r = 0; r < int(items.size()); ++r) {
            model->setItem(r, kNameColumn, new QStandardItem(staff.cell(r, 1).toString()));
            model->setItem(r, kCodeColumn, new QStandardItem(items[size_t(r)].first.toString()));
        }
        list->setColumnHidden(0, true);
        list->resizeColumnToContents(kNameColumn);
        list->resizeColumnToContents(kCodeColumn);
        // The list is at least as wide as its two columns, whatever the combo's width, and as high
        // as its header and the rows the combo shows at once: the combo sizes its list by the rows
        // alone.
        list->setMinimumWidth(list->columnWidth(kNameColumn) + list->columnWidth(kCodeColumn) +
                              list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth());
        const int rows = std::min(combo->count(), combo->maxVisibleItems());
        list->setMinimumHeight(list->header()->sizeHint().height() + 2 * list->frameWidth() +
                               (rows > 0 ? rows * list->sizeHintForRow(0) : 0));
    }
}

}  // namespace torva::lib
