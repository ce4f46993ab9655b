#pragma once
// The raw-materials wing's screens in the form registry; called once at start-up.

namespace torva::materials {

void registerMaterials();

}  // namespace torva::materials
