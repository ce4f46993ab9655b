#pragma once
// Registration of the stored procedures, one function per module.
namespace torva::server::procs {

void registerSys();
// Production and dispatch: truck trips of a vehicle (pd.cpp).
void registerPd();
// Sales: confirmation of the sales contracts (sd.cpp).
void registerSd();

}  // namespace torva::server::procs
