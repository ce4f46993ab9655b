/*
 * Backs up, checks and restores a database in two ways, chosen by the engine in the connection
 * settings: SQLite files go through sqlite3 handles, a PostgreSQL schema through child processes.
 * A backup is written to a temporary neighbour of the target and renamed at the end, whereas a
 * restore writes straight into the live database. The helpers report trouble as DbError, except
 * runTool and the two small SQLite readers, whose callers must look at the returned error or at an
 * empty result. Checking is a separate call: restoreDatabase does not run checkBackupFile itself.
 */
#include "admin/dbbackup.h"

#include "framework/db/sqltext.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <filesystem>

namespace torva::admin::backup {

namespace {

using db::Database;
using db::DbError;

const QString kNotThisDatabase = QStringLiteral("不是该数据库的备份文件");
constexpr int kConnectTimeoutSeconds = 15;

// Tables every backup of the database holds.
QStringList keyTables(Database database) {
    // The two databases are told apart by tables expected in one of them, so a backup of the
    // System database is refused when the other one is being checked, and the reverse.
    return database == Database::System
               ? QStringList{QStringLiteral("SYS_users"), QStringLiteral("S_Tree")}
               : QStringList{QStringLiteral("pub_factory"), QStringLiteral("SYS_MaxNo")};
}

// Owns one sqlite3 handle from opening to the end of the scope; copying is disabled because two
// owners would close the same handle twice.
class SqliteFile {
public:
    SqliteFile(const QString& path, int flags) {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString reason =
                db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            // SQLite can hand back a handle even when opening fails, and the destructor does not
            // run for a constructor that throws, so it is closed here, after the message has been
            // read from it.
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(reason, {}, path);
        }
        // Waits up to 5000 ms for a lock held by another connection before a call gives up as
        // busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* handle() const { return db_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
};

// Copies the whole main database of from into to, in one step.
void copySqlite(const SqliteFile& from, const SqliteFile& to) {
    // A failed init leaves its error on the destination handle, which is why the message comes
    // from to and not from.
    sqlite3_backup* run = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!run)
        throw DbError(to.error());
    // A page count of -1 copies all remaining pages in a single call, so anything but SQLITE_DONE
    // means the copy is incomplete.
    const int rc = sqlite3_backup_step(run, -1);
    // Finished before rc is examined so that the backup object is released on the failure path
    // too.
    sqlite3_backup_finish(run);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

// Returns the first column of the first row, or an empty string when the statement cannot be
// prepared or yields no row. The integrity check relies on this: an unreadable file gives a text
// other than "ok".
QString sqliteText(const SqliteFile& file, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {};
    QString out;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

// A file that cannot be read gives an empty or short list, which the caller then sees as missing
// key tables.
QStringList sqliteTables(const SqliteFile& file) {
    QStringList tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.handle(), "select name from sqlite_master where type = 'table'", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return tables;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return tables;
}

// For "/data/a.bak" the result is "/data/.a.bak.<32 hex digits>.part". Staying in the same folder
// keeps the later rename within one file system, and the random part keeps two runs apart.
QString temporaryBeside(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".") +
                               QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part"));
}

void renameOver(const QString& from, const QString& to) {
    std::error_code error;
    // The error_code overload reports failure without throwing, which leaves room to remove the
    // temporary file before the DbError goes out.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    if (error) {
        QFile::remove(from);
        throw DbError(QString::fromLocal8Bit(error.message().c_str()), {}, to);
    }
}

// The schema name becomes a tool argument, and pg_dump reads -n as a pattern, so names that are
// not plain identifiers are refused before a tool starts.
QString schemaOf(const db::ConnectionSettings& settings, Database database) {
    const QString schema = settings.schemaName(database);
    if (!db::isPlainIdentifier(schema))
        throw DbError(QStringLiteral("数据库名称不合法：") + schema);
    return schema;
}

// The server's address and login as tool arguments; the password travels in the environment.
QStringList serverArguments(const db::ConnectionSettings& settings) {
    const QString server = settings.server.trimmed();
    // "db1:5433" is split into host db1 and port 5433; "db1" alone gets port 5432. A colon at
    // position 0 does not count as a separator.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    QStringList args{QStringLiteral("-h"), colon > 0 ? server.left(colon) : server};
    args << QStringLiteral("-p") << (colon > 0 ? server.mid(colon + 1) : QStringLiteral("5432"));
    if (!settings.user.isEmpty())
        args << QStringLiteral("-U") << settings.user;
    args << QStringLiteral("-w");  // never prompt
    return args;
}

QString toolPath(const QString& name) {
    return toolFolder().isEmpty() ? name : QDir(toolFolder()).filePath(name);
}

// An empty error means success; out holds the tool's standard output and is filled on a failed
// exit as well.
struct ToolRun {
    QByteArray out;
    QString error;
};

// Runs a tool to its end; a start failure or a non-zero exit is reported with its messages.
ToolRun runTool(const db::ConnectionSettings& settings, const QString& name, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Drops a value inherited from this program's own environment, so that with no password in the
    // settings the tool does not pick up a foreign one.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!settings.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), settings.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(kConnectTimeoutSeconds));
    process.setProcessEnvironment(env);
    process.setProgram(toolPath(name));
    process.setArguments(args);
    process.start();
    ToolRun run;
    if (!process.waitForStarted()) {
        run.error = name + QStringLiteral(": ") + process.errorString();
        return run;
    }
    // Closing standard input gives a tool that tries to read from it an end of file instead of a
    // wait without end.
    process.closeWriteChannel();
    // The -1 removes the default limit of 30 seconds, which a large dump could exceed; the calling
    // thread blocks until the tool ends.
    process.waitForFinished(-1);
    run.out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        run.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // A tool can fail without writing a message; the fallback keeps error non-empty, as
        // callers would otherwise take the run for a success.
        if (run.error.isEmpty())
            run.error = name + QStringLiteral(" ") + process.errorString();
    }
    return run;
}

}  // namespace

QString& toolFolder() {
    // One folder is shared by the whole process and returned by reference, so an assignment to the
    // result changes where later runs look.
    static QString folder;
    return folder;
}

void backupDatabase(const db::ConnectionSettings& settings, Database database, const QString& path) {
    const QString part = temporaryBeside(path);
    try {
        if (settings.engine() == db::Engine::SQLite) {
            // Both handles belong to this block and are closed before the rename below, so the
            // finished file is moved with no connection open on it.
            const SqliteFile from(settings.sqliteFile(database), SQLITE_OPEN_READONLY);
            const SqliteFile to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copySqlite(from, to);
        } else {
            QStringList args{QStringLiteral("-Fc"), QStringLiteral("-n"), schemaOf(settings, database),
                             QStringLiteral("-f"), part};
            args << serverArguments(settings) << QStringLiteral("-d") << settings.pgDatabase;
            if (const ToolRun run = runTool(settings, QStringLiteral("pg_dump"), args); !run.error.isEmpty())
                throw DbError(run.error);
        }
    } catch (...) {
        // Covers a failed copy as well as a failed dump; removing a file that was not created yet
        // does no harm. A file already at path is untouched up to this point.
        QFile::remove(part);
        throw;
    }
    renameOver(part, path);
}

void checkBackupFile(const db::ConnectionSettings& settings, Database database, const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DbError(kNotThisDatabase);
    if (settings.engine() == db::Engine::SQLite) {
        // Opening a file that is no database and failing a check both end in the one refusal
        // message, so SQLite's own wording does not reach the user.
        try {
            const SqliteFile file(path, SQLITE_OPEN_READONLY);
            if (sqliteText(file, "pragma integrity_check") != QLatin1String("ok"))
                throw DbError(kNotThisDatabase);
            const QStringList tables = sqliteTables(file);
            for (const QString& table : keyTables(database))
                if (!tables.contains(table, Qt::CaseInsensitive))
                    throw DbError(kNotThisDatabase);
        } catch (const DbError&) {
            throw DbError(kNotThisDatabase);
        }
        return;
    }
    const QString schema = schemaOf(settings, database);
    // With --list pg_restore just prints the archive's contents and contacts no server, hence no
    // server arguments here.
    const ToolRun run = runTool(settings, QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    if (!run.error.isEmpty())
        throw DbError(kNotThisDatabase);
    // Table-of-contents lines read "<id>; <oid> <oid> <kind> <schema> <name> <owner>".
    QStringList found;
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.startsWith(';'))
            continue;
        // "215; 1259 16390 TABLE app pub_factory owner" puts TABLE at index 3, the schema at 4 and
        // the name at 5. A "TABLE DATA app ..." line has DATA at index 4 and is passed over when
        // compared with schema app.
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() >= 6 && parts[3] == QLatin1String("TABLE") && parts[4] == schema)
            found << parts[5];
    }
    for (const QString& table : keyTables(database))
        if (!found.contains(table, Qt::CaseInsensitive))
            throw DbError(kNotThisDatabase);
}

int otherConnections(db::Connection& connection, const QList<qint64>& own) {
    QString sql = QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()");
    db::Params params;
    // Two ids add " and pid <> :p0 and pid <> :p1", each bound by value. The connection asking is
    // counted too unless its own id is in the list.
    for (qsizetype i = 0; i < own.size(); ++i) {
        sql += QStringLiteral(" and pid <> :p%1").arg(i);
        params.set(QStringLiteral("p%1").arg(i), own[i]);
    }
    return connection.scalar(sql, params).toInt();
}

void restoreDatabase(const db::ConnectionSettings& settings, Database database, const QString& path) {
    if (settings.engine() == db::Engine::SQLite) {
        const SqliteFile from(path, SQLITE_OPEN_READONLY);
        // Opened without SQLITE_OPEN_CREATE, so a missing database file is an error and no new one
        // appears in its place.
        const SqliteFile to(settings.sqliteFile(database), SQLITE_OPEN_READWRITE);
        copySqlite(from, to);
        return;
    }
    // --clean drops the existing objects before recreating them, and --if-exists keeps a missing
    // one from raising an error, which in a single transaction would undo the whole restore.
    QStringList args{QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                     QStringLiteral("--single-transaction"), QStringLiteral("-n"),
                     schemaOf(settings, database)};
    args << serverArguments(settings) << QStringLiteral("-d") << settings.pgDatabase << path;
    if (const ToolRun run = runTool(settings, QStringLiteral("pg_restore"), args); !run.error.isEmpty())
        throw DbError(run.error);
}

}  // namespace torva::admin::backup
