#include "sales/registry.h"

namespace torva::sales {

void registerSales() {
    registerCustomerScreens();
    registerPriceScreens();
    registerContractScreens();
    registerContractWorkScreens();
    registerEvaluationScreens();
    registerCaseEvaluationScreens();
}

}  // namespace torva::sales
