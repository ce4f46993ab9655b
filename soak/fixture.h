#pragma once
// The shared rows of a soak run, written once into fresh databases before the workstations start:
// a user per workstation, trucks with their drivers, task sheets of today on contracts of shared
// customers, stores materials and warehouses, raw-material silos with open intakes tied to
// purchase orders, asset classes with a numbering rule, and the switches the operations run under
// (batch numbers per receipt line and proposed for issues, no negative stock).
#include "soak/soak.h"

namespace torva::soak {

// The table where the workstations note every document and asset number handed out to them.
inline const QString kHandedOutTable = QStringLiteral("soak_numbers");

// The numbering rules the workstations draw from (Tdm::NewBillNo keys), and the name their asset
// numbers are noted under.
QStringList numberRules();
inline const QString kAssetRule = QStringLiteral("资产编号");

// Builds the schema and seed, then the shared rows for `scale`; the users' password hash is given.
void buildDatabases(const db::ConnectionSettings& settings, const Scale& scale, const QString& passwordHash);

}  // namespace torva::soak
