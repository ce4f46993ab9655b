#include "dispatch/registry.h"

#include "dispatch/USdImportData.h"
#include "dispatch/USdImportDataFTP.h"
#include "dispatch/USdImportParm.h"
#include "dispatch/USdImportParmSys.h"
#include "framework/forms/formregistry.h"

namespace torva::dispatch {

namespace {

// The exchange screens are dialogs: the menu shows them modally.
template <class T>
forms::FormClass dialog(const char* className) {
    return {QString::fromLatin1(className), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
                return new T(parent);
            }};
}

}  // namespace

void registerDispatch() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(dialog<TfrmSdImportParmSys>("TfrmSdImportParmSys"));
    registry.add(dialog<TfrmSdImportParm>("TfrmSdImportParm"));
    registry.add(dialog<TfrmSdImportData>("TfrmSdImportData"));
    registry.add(dialog<TfrmSdImportDataFTP>("TfrmSdImportDataFTP"));
}

}  // namespace torva::dispatch
