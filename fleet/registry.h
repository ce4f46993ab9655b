#pragma once
// Registration of the fleet wing's screens with the form registry.
namespace torva::fleet {

// Called once at program start.
void registerFleet();

}  // namespace torva::fleet
