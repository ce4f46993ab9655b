#pragma once
// Registration of the assets wing's screens with the form registry.
namespace torva::assets {

// Called once at program start.
void registerAssets();

}  // namespace torva::assets
