#pragma once
// The one way a wing's registration function enters its screens into the form registry.
#include "framework/forms/Ubase.h"
#include "framework/forms/formregistry.h"

#include <QStringView>
#include <type_traits>

namespace torva::forms {

// Registers Screen under className, with the caption the registry shows for it (none for most). A
// base form is made through TfrmBase::create, so its FormCreate runs once the object exists; any
// other window (a dialog, a plain window) is made as it is.
template <class Screen>
void addScreen(QStringView className, QStringView caption = {}, FormStyle style = FormStyle::Child) {
    FormRegistry::instance().add(
        {className.toString(), caption.toString(), style, [](QWidget* parent) -> QWidget* {
             if constexpr (std::is_base_of_v<TfrmBase, Screen>)
                 return TfrmBase::create<Screen>(parent);
             else
                 return new Screen(parent);
         }});
}

}  // namespace torva::forms
