#pragma once
// Registration of the stored procedures, one function per module.
namespace torva::server::procs {

void registerSys();
// Production and dispatch: truck trips of a vehicle (pd.cpp).
void registerPd();
// General stores: unit conversion of a stores material (dm.cpp).
void registerDm();

}  // namespace torva::server::procs
