#pragma once
// The stores wing's screens in the form registry; called once at start-up.

namespace torva::stores {

void registerStores();

}  // namespace torva::stores
