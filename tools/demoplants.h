#pragma once
// The demonstration's batching plants: two mixers of plant 03, each with a database file of the
// shape a mixer's control system keeps (a batch table and its material lines), and the settings
// rows (MM_UseParm) that let the consumption import read them over ODBC.
#include "framework/core/Udm.h"
#include "framework/db/connection.h"

namespace torva::tools {

// Writes the two plant files under folder (their batches of the fortnight around today, the same
// every day) and the settings rows of plant 03, the connection strings enciphered under the key
// of the deployment. Settings rows already present are kept.
void createDemoPlants(const core::Tdm& dm, db::Connection& biz, const QString& folder);

}  // namespace torva::tools
