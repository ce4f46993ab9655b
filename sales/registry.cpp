#include "sales/registry.h"

namespace torva::sales {

void registerSales() {
    registerCustomerScreens();
    registerPriceScreens();
}

}  // namespace torva::sales
