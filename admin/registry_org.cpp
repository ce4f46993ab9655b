#include "admin/registry.h"

namespace torva::admin {

void registerOrgScreens() {}

}  // namespace torva::admin
