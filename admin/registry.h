#pragma once
// The administration wing's screens in the form registry; called once at start-up.

namespace torva::admin {

void registerAdmin();

}  // namespace torva::admin
