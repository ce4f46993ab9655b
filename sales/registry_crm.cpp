#include "sales/registry.h"

namespace torva::sales {

void registerCustomerScreens() {}

}  // namespace torva::sales
