#include "server/procs/procs.h"

namespace torva::server::procs {

void registerPd() {}

}  // namespace torva::server::procs
