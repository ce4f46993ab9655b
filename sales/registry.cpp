/*
 * Chains the registration functions of the sales screen groups, so that start-up code needs only
 * one call.
 */
#include "sales/registry.h"

namespace torva::sales {

void registerSales() {
    registerCustomerScreens();
    registerPriceScreens();
    registerContractScreens();
    registerContractWorkScreens();
    registerEvaluationScreens();
    registerReceivableScreens();
}

}  // namespace torva::sales
