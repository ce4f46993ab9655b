#pragma once
// Registration of the stored procedures, one function per module.
namespace torva::server::procs {

void registerSys();

}  // namespace torva::server::procs
