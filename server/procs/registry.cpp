/*
 * Fills the shared procedure registry module by module; registerSd, for one, calls further
 * register functions itself.
 */
#include "server/procs/procs.h"
#include "server/server.h"

namespace torva::server {

void registerProcedures() {
    procs::registerSys();
    procs::registerPd();
    procs::registerPdWeighing();
    procs::registerDm();
    procs::registerMm();
    procs::registerSd();
    procs::registerWn();
    procs::registerVf();
    // Must follow the registration of vrt_SaleConfirm, which it looks up and wraps with the
    // closed-month check; if not found, the wrapping is silently skipped.
    procs::registerSdReceivables();
    procs::registerAm();
    procs::registerQm();
    procs::registerMmUsed();
    procs::registerDmReports();
    procs::registerAmDepr();
    procs::registerVfBonus();
}

}  // namespace torva::server
