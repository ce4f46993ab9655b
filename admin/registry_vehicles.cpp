/*
 * Adds three screens to the form registry, each under its own class name and with addScreen's
 * default style.
 */
#include "admin/UPubBom.h"
#include "admin/UPubCar.h"
#include "admin/UPubCard.h"
#include "admin/registry.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerVehicleScreens() {
    forms::addScreen<TfrmPubCar>(u"TfrmPubCar");
    forms::addScreen<TfrmPubCard>(u"TfrmPubCard");
    forms::addScreen<TfrmPubBom>(u"TfrmPubBom");
}

}  // namespace torva::admin
