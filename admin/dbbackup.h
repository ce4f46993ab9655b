#pragma once
// Backup and restore of one of the two databases. SQLite files are copied with the online backup
// API; a PostgreSQL schema is written by pg_dump in its custom format and read back by pg_restore.
// The tools are started from an argument list without a shell, the password reaching them only
// in the child's PGPASSWORD. Failures throw DbError with the reason.
#include "framework/db/connection.h"

namespace torva::admin::backup {

// Where pg_dump and pg_restore are found; empty: the program search path. Tests point it elsewhere.
QString& toolFolder();

// Writes the database to path: first under a temporary name beside it, renamed when complete, so
// an interrupted backup never leaves a half file under the chosen name.
void backupDatabase(const db::ConnectionSettings& settings, db::Database database, const QString& path);

// Refuses with "不是该数据库的备份文件" a file that is not a backup of this database: on SQLite one
// that fails the integrity check or lacks the database's tables, on PostgreSQL one whose table of
// contents holds no object of the database's schema.
void checkBackupFile(const db::ConnectionSettings& settings, db::Database database, const QString& path);

// Number of connections to the server database other than the given backend ids (PostgreSQL).
int otherConnections(db::Connection& connection, const QList<qint64>& own);

// Replaces the database's contents with the backup's, all or nothing. The caller closes its own
// connections first.
void restoreDatabase(const db::ConnectionSettings& settings, db::Database database, const QString& path);

}  // namespace torva::admin::backup
