#include "sales/registry.h"

namespace torva::sales {

void registerPriceScreens() {}

}  // namespace torva::sales
