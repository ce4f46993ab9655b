#include "admin/registry.h"

#include "admin/USysBizFlow.h"
#include "framework/forms/formregistry.h"

namespace torva::admin {

void registerAdmin() {
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmSysBizFlow"), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<TfrmSysBizFlow>(parent);
         }});
    registerOrgScreens();
    registerVehicleScreens();
    registerPeriodScreens();
    registerAlertScreens();
    registerRightsScreens();
}

}  // namespace torva::admin
