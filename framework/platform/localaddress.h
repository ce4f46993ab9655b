#pragma once
// The workstation's address, which keys the scratch rows each workstation keeps on the server
// (selection lists of the data exchange, the dispatch board, stores scratch lines).
#include <QString>

namespace torva::platform {

// The first IPv4 address of an interface that is up and not the loopback, as dotted text;
// "127.0.0.1" when the machine has no other.
QString localIPv4();

}  // namespace torva::platform
