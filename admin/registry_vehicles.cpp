#include "admin/registry.h"

namespace torva::admin {

void registerVehicleScreens() {}

}  // namespace torva::admin
