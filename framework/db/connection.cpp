#include "framework/db/connection.h"

#include "framework/db/backend.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <cstring>
#include <utility>

#include <malloc.h>
#include <unistd.h>

namespace torva::db {

// Settings.

Engine ConnectionSettings::engine() const {
    const QString s = server.trimmed();
    if (s.isEmpty() || s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\')) ||
        s == QLatin1String("."))
        return Engine::SQLite;
    return Engine::PostgreSQL;
}

QString ConnectionSettings::sqliteFolder() const {
    const QString s = server.trimmed();
    return s.isEmpty() ? defaultFolder : s;
}

QString ConnectionSettings::dataSource() const {
    return engine() == Engine::SQLite ? sqliteFolder() : server.trimmed();
}

QString ConnectionSettings::sqliteFile(Database db) const {
    const QString name = db == Database::System ? sysDb : bizDb;
    return QDir(sqliteFolder()).filePath(name.trimmed() + QStringLiteral(".db"));
}

QString ConnectionSettings::schemaName(Database db) const {
    return (db == Database::System ? sysDb : bizDb).trimmed().toLower();
}

ReadCache::ReadCache() = default;
ReadCache::~ReadCache() = default;

void ReadCache::clear() {
    state.reset();
}

// Connection.

Connection::Connection(Database own) : own_(own) {}

Connection::~Connection() {
    close();
}

bool Connection::isOpen() const {
    return backend_ != nullptr;
}

Engine Connection::engine() const {
    return settings_.engine();
}

void* Connection::nativeHandle() const {
    return backend_ ? backend_->handle() : nullptr;
}

void Connection::fail(const QString& message, const QString& sql, const QString& place) {
    DbError error(message, sql, place);
    if (onError)
        onError(error);
    throw error;
}

void Connection::open(const ConnectionSettings& settings, bool createFiles) {
    // Without TZ the C library looks at /etc/localtime for every local time it converts, which
    // is most of the cost of reading date-time cells; naming the same zone file makes it read once.
    // Each conversion also looks TZ up in the environment, one entry after the other: at the head
    // of the environment it is found at the first.
    static const bool zoneNamed = [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
        for (char** entry = environ; entry && *entry; ++entry)
            if (std::strncmp(*entry, "TZ=", 3) == 0) {
                std::swap(*entry, environ[0]);
                break;
            }
        return true;
    }();
    (void)zoneNamed;
    // A result is held as one small block per row; freed together they leave megabytes at the top
    // of the heap, which the C library hands back to the system at once, so the next refresh of
    // the same screen faults every page in again (most of its time). Freed heap up to 64 MB stays
    // with the program, and blocks up to 32 MB come from the heap rather than fresh mappings.
    static const bool heapKept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)heapKept;
    close();
    settings_ = settings;
    qtName_ = QStringLiteral("torva-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Database other = own_ == Database::System ? Database::Business : Database::System;
    SqlTarget target{settings.engine(), settings.schemaName(Database::System),
                     settings.schemaName(Database::Business)};

    if (settings.engine() == Engine::SQLite) {
        // Only the own file is required: a missing other file fails that database's own connection.
        if (!createFiles && !QFileInfo::exists(settings.sqliteFile(own_))) {
            QSqlDatabase::removeDatabase(qtName_);
            fail(QStringLiteral("数据库文件不存在：") + QDir::toNativeSeparators(settings.sqliteFile(own_)),
                 {}, QStringLiteral("open"));
        }
        std::vector<Database> dbs{own_};
        if (settings.withOther && (createFiles || QFileInfo::exists(settings.sqliteFile(other))))
            dbs.push_back(other);
        {
            QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
            qdb.setDatabaseName(QStringLiteral(":memory:"));
            if (!qdb.open()) {
                const QString message = qdb.lastError().text();
                qdb = QSqlDatabase();
                QSqlDatabase::removeDatabase(qtName_);
                fail(message, {}, QStringLiteral("open"));
            }
        }
        auto* handle =
            *static_cast<sqlite3* const*>(QSqlDatabase::database(qtName_, false).driver()->handle().data());
        backend_ = sqliteBackend(handle, own_, settings.timeoutSeconds);
        backend_->target = target;
        try {
            for (Database db : dbs) {
                exec(QStringLiteral("attach database :file as ") + aliasOf(db),
                     Params{{QStringLiteral("file"), settings.sqliteFile(db)}});
                // WAL lets a second program read while one writes; NORMAL keeps commits quick.
                execScript(QStringLiteral("pragma %1.journal_mode = wal; pragma %1.synchronous = normal;")
                               .arg(aliasOf(db)));
            }
            execScript(QStringLiteral("pragma foreign_keys = on;"));
        } catch (const DbError&) {
            close();
            throw;
        }
        return;
    }

    // PostgreSQL
    const QString server = settings.server.trimmed();
    QString host = server;
    int port = 5432;
    if (const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        colon > 0 && !server.contains(QLatin1Char(']'))) {
        host = server.left(colon);
        port = server.mid(colon + 1).toInt();
    }
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), qtName_);
        qdb.setHostName(host);
        qdb.setPort(port);
        qdb.setDatabaseName(settings.pgDatabase.isEmpty() ? QStringLiteral("torva") : settings.pgDatabase);
        qdb.setUserName(settings.user);
        qdb.setPassword(settings.password);
        qdb.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(settings.timeoutSeconds));
        if (!qdb.open()) {
            QString message = qdb.lastError().databaseText().trimmed();
            if (message.isEmpty())
                message = qdb.lastError().text();
            qdb = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName_);
            fail(message, {}, QStringLiteral("open"));
        }
    }
    auto* handle =
        *static_cast<PGconn* const*>(QSqlDatabase::database(qtName_, false).driver()->handle().data());
    backend_ = pgBackend(handle, own_, settings);
    backend_->target = target;
    try {
        const QString ownSchema = sqlIdentifier(settings.schemaName(own_));
        const QString otherSchema = sqlIdentifier(settings.schemaName(other));
        execScript(QStringLiteral("set client_min_messages = warning; set bytea_output = hex; set "
                                  "search_path = %1, %2, public;")
                       .arg(ownSchema, otherSchema));
        // A schema that does not exist would silently resolve names in the other one.
        if (!createFiles && scalar(QStringLiteral("select count(*) from pg_namespace where nspname = :s"),
                                   Params{{QStringLiteral("s"), settings.schemaName(own_)}})
                                    .toInt() == 0)
            fail(QStringLiteral("数据库不存在：") + settings.schemaName(own_), {}, QStringLiteral("open"));
        if (scalar(QStringLiteral("select to_regprocedure('public.getdate()') is null")).toBool()) {
            // The first connection of a new database defines the portable function.
            try {
                execScript(
                    QStringLiteral("create or replace function public.getdate() returns timestamp "
                                   "language sql stable as 'select localtimestamp(3)'"));
            } catch (const DbError&) {
            }
        }
    } catch (const DbError&) {
        close();
        throw;
    }
}

void Connection::close() {
    tables_.clear();
    depth_ = 0;
    backend_.reset();
    if (!qtName_.isEmpty()) {
        {
            QSqlDatabase qdb = QSqlDatabase::database(qtName_, false);
            if (qdb.isValid())
                qdb.close();
        }
        QSqlDatabase::removeDatabase(qtName_);
        qtName_.clear();
    }
}

QString Connection::translate(const QString& sql) const {
    if (!backend_)
        return sql;
    return translateSql(sql, backend_->target).text;
}

int Connection::exec(const QString& sql, const Params& params) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("exec"));
    // A batch of statements runs whole; only single statements take parameters.
    if (params.empty() && hasSeveralStatements(sql)) {
        execScript(sql);
        return 0;
    }
    try {
        return backend_->run(sql, params, nullptr, nullptr);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
}

ResultSet Connection::select(const QString& sql, const Params& params) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

ResultSet Connection::select(const QString& sql, const Params& params, const ReadOptions& options) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr, nullptr, options);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

ResultSet Connection::selectEach(const QString& sql, const Params& params, const RowSink& each) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr, &each);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    const ResultSet rs = select(sql, params);
    if (rs.rows.empty() || rs.rows.front().empty())
        return {};
    return rs.rows.front().front();
}

qint64 Connection::insert(const QString& sql, const Params& params, const QString& autoColumn) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("insert"));
    qint64 id = 0;
    const bool pg = engine() == Engine::PostgreSQL;
    const QString text = pg && !autoColumn.isEmpty() ? sql + QStringLiteral(" returning ") + autoColumn : sql;
    try {
        if (pg && autoColumn.isEmpty()) {
            backend_->run(text, params, nullptr, nullptr);
        } else if (pg) {
            ResultSet rs;
            backend_->run(text, params, &rs, nullptr);
            id = rs.rows.empty() ? 0 : rs.rows.front().front().toLongLong();
        } else {
            backend_->run(text, params, nullptr, &id);
            if (autoColumn.isEmpty())
                id = 0;
        }
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return id;
}

void Connection::execScript(const QString& script) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), script, QStringLiteral("script"));
    try {
        backend_->script(script);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
}

void Connection::begin() {
    // SQLite takes the write lock at once, so two workstations never deadlock upgrading a read lock.
    const QString first =
        engine() == Engine::SQLite ? QStringLiteral("begin immediate") : QStringLiteral("begin");
    execScript(depth_ == 0 ? first : QStringLiteral("savepoint torva_sp%1").arg(depth_));
    ++depth_;
}

// The depth drops only once the engine took the commit: SQLite keeps a transaction whose commit it
// refused open, and the owner's rollback must still reach it.
void Connection::commit() {
    if (depth_ <= 0)
        return;
    const int level = depth_ - 1;
    execScript(level == 0 ? QStringLiteral("commit")
                          : QStringLiteral("release savepoint torva_sp%1").arg(level));
    depth_ = level;
}

void Connection::rollback() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (depth_ == 0) {
        execScript(QStringLiteral("rollback"));
    } else {
        execScript(
            QStringLiteral("rollback to savepoint torva_sp%1; release savepoint torva_sp%1").arg(depth_));
    }
}

const TableInfo& Connection::tableInfo(const QString& table) {
    for (const auto& [name, info] : tables_)
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return info;
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), {}, QStringLiteral("tableInfo"));
    TableInfo info;
    try {
        info = backend_->readTable(table);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    tables_.emplace_back(table, std::move(info));
    return tables_.back().second;
}

void Connection::forgetTableInfo() {
    tables_.clear();
    if (backend_)
        backend_->clearCache();
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.begin();
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            connection_.rollback();
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

}  // namespace torva::db
