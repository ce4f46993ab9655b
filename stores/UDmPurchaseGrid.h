#pragma once
// What the purchasing screens (inquiry, purchase order and its change screens, goods receipt)
// share about their line grids beyond the lines page: finding a column by caption, lookup items
// from a loaded list, switching columns read-only or hidden, and the photo of the focused line's
// material.
#include "framework/db/dataset.h"
#include "framework/ui/gridview.h"

#include <QString>

#include <initializer_list>

class QLabel;

namespace torva::stores {

int purchaseColumn(const ui::GridTableView* view, const QString& caption);
// The list's first two columns (key, shown text) as the lookup items of the captioned column.
void setPurchaseLookup(ui::GridTableView* view, const QString& caption, db::Dataset& list);
void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);
void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);

// Shows the photo of material matid (Dm_Mat_Photo of the login company) in the label; no photo,
// or one that cannot be read, clears it.
void showMaterialPhoto(QLabel* label, const QString& matid);

// The trimmed text of a field of the current row.
inline QString fieldText(db::Dataset& d, const char* field) {
    return d.value(QString::fromLatin1(field)).toString().trimmed();
}

}  // namespace torva::stores
