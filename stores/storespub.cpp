#include "stores/storespub.h"

namespace torva::stores {

void setPurchaseReadOnly(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).readOnly = on;
    view->applyColumns();
}

void setPurchaseVisible(ui::GridTableView* view, std::initializer_list<const char16_t*> captions, bool on) {
    for (const char16_t* caption : captions)
        if (const int at = view->columnOfCaption(caption); at >= 0)
            view->column(at).visible = on;
    view->applyColumns();
}

}  // namespace torva::stores
