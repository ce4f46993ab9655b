// Procedures of the system administration module.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

void registerSys() {}

}  // namespace torva::server::procs
