#pragma once
// Registration of the dispatch wing's screens with the form registry.
namespace torva::dispatch {

// Called once at program start.
void registerDispatch();

}  // namespace torva::dispatch
