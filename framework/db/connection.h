#pragma once
// Connection: one open database of the system on either engine.
//
// SQLite (server empty or a folder path): the connection's main database is in memory and the
// two files <folder>/<sysDb>.db and <folder>/<bizDb>.db are attached as VuzSys and VuzDb, its
// own database first, so unqualified names find its own tables first and two-part names reach
// the other file. PostgreSQL (host[:port]): one database (pgDatabase) with the two schemas
// <sysDb> and <bizDb>; search_path lists the own schema, then the other, then public, so names
// resolve as on SQLite, and the aliases VuzSys/VuzDb in statements are rewritten to the schemas.
// Statements are prepared once per text and kept; values are always bound (":name").
#include "framework/db/dberror.h"
#include "framework/db/types.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

namespace torva::db {

struct ConnectionSettings {
    QString server;  // empty or a folder: SQLite; otherwise host[:port] of a PostgreSQL server
    QString sysDb;   // system database: file base name or schema name
    QString bizDb;   // business database
    QString user;
    QString password;
    QString pgDatabase = QStringLiteral("torva");
    QString defaultFolder;  // SQLite folder used when server is empty
    int timeoutSeconds = 15;
    bool withOther = true;  // false: only the own database (a connection test)

    Engine engine() const;
    QString sqliteFolder() const;
    // Where the data lives, as the program names it to users: the server, or the SQLite folder.
    QString dataSource() const;
    QString sqliteFile(Database db) const;
    QString schemaName(Database db) const;  // lower-cased, as PostgreSQL folds names
};

struct TableInfo {
    QString name;
    QStringList columns;
    QStringList primaryKey;
    QString autoColumn;  // column filled by the database on insert, empty when none
    bool exists() const { return !columns.isEmpty(); }
};

// What reading a statement teaches the reader, kept by a caller that reads the same statement
// again (a dataset and its refreshes): equal texts of a column met before are shared instead of
// converted again, and columns whose texts do not repeat are no longer looked up. One per reader.
class ReadCache {
public:
    ReadCache();
    ~ReadCache();
    ReadCache(const ReadCache&) = delete;
    ReadCache& operator=(const ReadCache&) = delete;
    void clear();

    struct State;
    std::unique_ptr<State> state;
};

struct ReadOptions {
    ReadCache* cache = nullptr;
    // Date-time cells come back as PendingDateTime (types.h), for a dataset that makes each a
    // QDateTime when it is read; every other reader gets QDateTimes.
    bool deferDateTimes = false;
};

class Connection {
public:
    explicit Connection(Database own);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; throws DbError with the server's message when it cannot.
    // createFiles lets the schema builder create missing SQLite files; screens never do.
    void open(const ConnectionSettings& settings, bool createFiles = false);
    void close();
    bool isOpen() const;
    Engine engine() const;
    Database database() const { return own_; }
    const ConnectionSettings& settings() const { return settings_; }

    // Runs a statement that returns no rows; returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    ResultSet select(const QString& sql, const Params& params = {});
    ResultSet select(const QString& sql, const Params& params, const ReadOptions& options);
    // Hands each row to `each` as it is read instead of keeping it (one row's memory at a time, for
    // exports of whole tables); returns the columns, without rows. The row is reused after the call.
    using RowSink = std::function<void(const std::vector<Column>& columns, const Row& row)>;
    ResultSet selectEach(const QString& sql, const Params& params, const RowSink& each);
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Inserts and returns the value the database gave the auto column (0 when none).
    qint64 insert(const QString& sql, const Params& params, const QString& autoColumn);
    // Runs several statements separated by ";" (schema scripts); no parameters.
    void execScript(const QString& script);

    // Transactions nest: the outer level is a transaction, inner levels are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // Columns and key of a base table of either database, read once from the catalogue.
    const TableInfo& tableInfo(const QString& table);
    void forgetTableInfo();

    // Called with every error before it is thrown; the data module shows server errors through it.
    std::function<void(const DbError&)> onError;
    // The caller's login state by name ("userid", "factid", "compid", "factprop"), for server
    // procedures whose rule depends on who calls them; the data module answers it, empty otherwise.
    std::function<QVariant(const QString& name)> session;

    // The statement as the engine receives it (aliases, portable functions, placeholders).
    QString translate(const QString& sql) const;

    // The native handle (sqlite3* or PGconn*), for the backup and the benchmarks.
    void* nativeHandle() const;

    class Backend;

private:
    [[noreturn]] void fail(const QString& message, const QString& sql, const QString& place);

    Database own_;
    ConnectionSettings settings_;
    std::unique_ptr<Backend> backend_;
    QString qtName_;
    int depth_ = 0;
    std::deque<std::pair<QString, TableInfo>> tables_;
    friend class Backend;
};

// Rolls back unless committed; one per unit of work.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace torva::db
