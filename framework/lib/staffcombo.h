#pragma once
// The staff drop-down of the screens that pick a person into a field (the drivers of the card
// screen, the tester, calculator and checker of the laboratory's test screens): the combo shows
// the chosen person as name and code, and its list shows the two in columns captioned 员工姓名
// and 员工代码.
#include "framework/db/dataset.h"
#include "framework/ui/dbedits.h"

#include <initializer_list>

namespace torva::lib {

// Column captions of the staff drop-down.
inline constexpr char16_t kStaffNameCaption[] = u"员工姓名";
inline constexpr char16_t kStaffCodeCaption[] = u"员工代码";

// Puts the rows of an open staff list (empid first, empname second) into each combo; the combo
// stores empid. A closed list leaves the combos empty.
void ShowStaffItems(db::Dataset& staff, std::initializer_list<ui::DbLookupCombo*> combos);

}  // namespace torva::lib
