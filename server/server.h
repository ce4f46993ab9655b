#pragma once
// The server side of the system: the schema and seed of the two databases, and the stored
// procedures the screens call by name.
#include "framework/db/connection.h"

namespace torva::server {

// Fills the server registry with every procedure; called once at program start.
void registerProcedures();

struct BuildOptions {
    bool demo = false;    // also load the demonstration rows
    QString versionText;  // program version recorded for Torva in SYS_Version
};

// Creates the two databases (SQLite files or PostgreSQL database and schemas) and builds
// schema and seed. Refuses when the databases already hold the schema.
void createDatabases(const db::ConnectionSettings& settings, const BuildOptions& options);
// Drops the server database of the settings (PostgreSQL), ending its connections first; nothing
// when it does not exist.
void dropPgDatabase(const db::ConnectionSettings& settings);
// Brings existing databases to this build's schema in place: missing tables and columns are
// added, keys a table lacked given to it, views recreated, missing seed rows inserted; no row is
// lost. Rows that would share a key the upgrade adds stop it, naming them, before anything changes.
void upgradeDatabases(const db::ConnectionSettings& settings, const BuildOptions& options);
// The same on open connections (the system and the business database).
void applySchema(db::Connection& sys, db::Connection& biz, const BuildOptions& options);
// DDL with the portable type words (@AUTOID, @DATETIME, @BLOB) in the engine's own terms.
QString portableTypes(QString sql, db::Engine engine);
// True when the system database already holds the schema.
bool schemaPresent(db::Connection& sys);

}  // namespace torva::server
