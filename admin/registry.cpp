/*
 * Fills the form registry by adding one screen directly and leaving the others to five group
 * functions.
 */
#include "admin/registry.h"

#include "admin/USysBizFlow.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerAdmin() {
    forms::addScreen<TfrmSysBizFlow>(u"TfrmSysBizFlow");
    registerOrgScreens();
    registerVehicleScreens();
    registerPeriodScreens();
    registerAlertScreens();
    registerRightsScreens();
}

}  // namespace torva::admin
