#pragma once
// What the purchasing screens (inquiry, purchase order and its change screens, goods receipt)
// share about their line grids beyond the lines page: switching columns read-only or hidden by
// caption, and the photo of the focused line's material.
#include "framework/ui/gridview.h"

#include <QString>

#include <initializer_list>

class QLabel;

namespace torva::stores {

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);
void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);

// Shows the photo of material matid (Dm_Mat_Photo of the login company) in the label; no photo,
// or one that cannot be read, clears it.
void showMaterialPhoto(QLabel* label, const QString& matid);

}  // namespace torva::stores
