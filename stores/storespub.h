#pragma once
// What the stores screens share beyond the document base: switching line columns read-only or
// hidden by caption, as the purchasing screens (inquiry, purchase order and its change screens,
// goods receipt) do with their parameters.
#include "framework/ui/gridview.h"

#include <initializer_list>

namespace torva::stores {

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);
void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on);

}  // namespace torva::stores
