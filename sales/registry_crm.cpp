/*
 * Registers the customer, contact, prospect and visit screens by class name alone; unlike the
 * contract screens, they are given no title here.
 */
#include "framework/forms/registerform.h"
#include "sales/UCRMcust.h"
#include "sales/UCrmContacter.h"
#include "sales/UCrmPotential.h"
#include "sales/UCrmVisitList.h"
#include "sales/registry.h"

namespace torva::sales {

void registerCustomerScreens() {
    forms::addScreen<TfrmCRMcust>(u"TfrmCRMcust");
    forms::addScreen<TfrmCrmContacter>(u"TfrmCrmContacter");
    forms::addScreen<TfrmCrmPotential>(u"TfrmCrmPotential");
    forms::addScreen<TfrmCrmVisitList>(u"TfrmCrmVisitList");
}

}  // namespace torva::sales
