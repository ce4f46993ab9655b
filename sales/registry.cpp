#include "sales/registry.h"

namespace torva::sales {

void registerSales() {
    registerCustomerScreens();
    registerPriceScreens();
    registerContractScreens();
    registerContractWorkScreens();
    registerEvaluationScreens();
}

}  // namespace torva::sales
