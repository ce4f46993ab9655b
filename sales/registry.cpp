#include "sales/registry.h"

namespace torva::sales {

void registerSales() {
    registerCustomerScreens();
    registerPriceScreens();
    registerContractScreens();
    registerEvaluationScreens();
}

}  // namespace torva::sales
