// The data path of the database layer, measured beside the raw engine doing the same work in the
// same run: sqlite3's C API for SQLite, libpq for PostgreSQL (when TORVA_TEST_PG names a server).
//
//   Read100k     Dataset::open over 100,000 rows   vs  prepare/step into a vector of rows
//   Post10k      10,000 x append/setValue/post       vs  one prepared INSERT executed 10,000 times
//   Refresh10k   Dataset::refresh over 10,000 rows   vs  re-running the select and materialising again
//
// Both sides read and write the same tables through their own connection; SQLite files live in a
// temporary folder (WAL, synchronous NORMAL on both sides), PostgreSQL uses a throw-away database.
// At the end the ratio tables (median wall time) and the bound lines follow the usual output: reads
// and refreshes within 1.3 times the raw engine.
//
// Every date-time cell becomes a local QDateTime on our side when it is first read (the checks read
// a few; a dataset keeps the others as parsed wall times until then), and with TZ unset glibc looks
// at /etc/localtime at each such conversion: the figures depend on TZ, which the context shows.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;
using torva::db::Dataset;
using torva::db::DbError;

constexpr int kReadRows = 100000;
constexpr int kRefreshRows = 10000;
constexpr int kPostRows = 10000;

constexpr int kColumnCount = 7;
constexpr std::array<const char*, kColumnCount> kColumns = {"id",    "code", "name",   "qty",
                                                            "price", "flag", "updtime"};

const char* const kSysDb = "bench_sys";
const char* const kBizDb = "bench_biz";

std::string columnsDdl(bool postgres) {
    return std::string(
               "id integer primary key, code varchar(20), name varchar(50), qty numeric(18,4), "
               "price numeric(18,4), flag varchar(1), updtime ") +
           (postgres ? "timestamp(3)" : "datetime");
}

// The data, the same on every engine.

struct SourceRow {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    double qty = 0;
    double price = 0;
    std::optional<std::string> flag;
    std::string updtime;  // "yyyy-MM-dd HH:mm:ss.zzz"
};

SourceRow makeRow(int i) {
    static const std::array<const char*, 7> grades = {"C15", "C20", "C25", "C30", "C35", "C40", "C50"};
    static const std::array<const char*, 5> kinds = {"普通混凝土", "泵送混凝土", "细石混凝土", "抗渗混凝土P6",
                                                     "早强混凝土"};
    SourceRow r;
    r.id = i;
    char code[16];
    std::snprintf(code, sizeof code, "P%06d", i % 1000000);
    r.code = code;
    r.name = std::string(grades[size_t(i % 7)]) + " " + kinds[size_t(i % 5)] + " 第" +
             std::to_string(i % 300 + 1) + "车";
    r.qty = 0.5 + (i % 24) * 0.25;
    r.price = 280 + (i % 97) * 2.5;
    if (i % 10 != 0)
        r.flag = (i % 3 == 0) ? "0" : "1";
    using namespace std::chrono;
    const sys_seconds t = sys_days{year{2024} / January / 1} + seconds{std::int64_t(i) * 37};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u %02d:%02d:%02d.%03d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()), (i * 7) % 1000);
    r.updtime = stamp;
    return r;
}

const std::vector<SourceRow>& postRows() {
    static const std::vector<SourceRow> rows = [] {
        std::vector<SourceRow> v;
        v.reserve(kPostRows);
        for (int i = 1; i <= kPostRows; ++i) v.push_back(makeRow(i));
        return v;
    }();
    return rows;
}

// The post input as our application holds it: typed QVariants, converted once before timing.
using OursInput = std::array<QVariant, kColumnCount>;

const std::vector<OursInput>& oursPostRows() {
    static const std::vector<OursInput> rows = [] {
        std::vector<OursInput> v;
        v.reserve(kPostRows);
        for (const SourceRow& s : postRows()) {
            OursInput in;
            in[0] = qlonglong(s.id);
            in[1] = QString::fromStdString(s.code);
            in[2] = QString::fromStdString(s.name);
            in[3] = s.qty;
            in[4] = s.price;
            in[5] = s.flag ? QVariant(QString::fromStdString(*s.flag)) : QVariant();
            in[6] = QDateTime::fromString(QString::fromStdString(s.updtime),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            v.push_back(std::move(in));
        }
        return v;
    }();
    return rows;
}

const QStringList& columnNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const char* c : kColumns) n << QString::fromLatin1(c);
        return n;
    }();
    return names;
}

// The raw side's rows.

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using RawRow = std::vector<Value>;

struct RawResult {
    std::vector<std::string> columns;
    std::vector<RawRow> rows;
};

using torva::bench::Kind;
using torva::bench::kindOfDeclaration;
using torva::bench::kindOfOid;

// SQLite, raw.

class SqliteRaw {
public:
    // threading: SQLITE_OPEN_NOMUTEX or SQLITE_OPEN_FULLMUTEX, the mode of the connection compared with.
    SqliteRaw(const std::string& file, int threading) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | threading, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("sqlite3_open_v2: " + message);
        }
        sqlite3_busy_timeout(db_, 15000);
        exec("pragma journal_mode = wal; pragma synchronous = normal;");
    }
    ~SqliteRaw() {
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    SqliteRaw(const SqliteRaw&) = delete;
    SqliteRaw& operator=(const SqliteRaw&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "error";
            sqlite3_free(error);
            throw std::runtime_error("sqlite3_exec: " + message + " in " + sql);
        }
    }

    // Prepared once, finalized with the connection.
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite3_prepare_v3: ") + sqlite3_errmsg(db_));
        statements_.push_back(stmt);
        return stmt;
    }

    void fail(const char* place) const {
        throw std::runtime_error(std::string(place) + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

RawResult sqliteReadAll(SqliteRaw& raw, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    RawResult result;
    const int columns = sqlite3_column_count(stmt);
    std::vector<Kind> kinds;
    for (int c = 0; c < columns; ++c) {
        result.columns.emplace_back(sqlite3_column_name(stmt, c));
        kinds.push_back(kindOfDeclaration(sqlite3_column_decltype(stmt, c)));
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        RawRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            switch (kinds[size_t(c)]) {
                case Kind::Integer:
                    row.emplace_back(std::int64_t(sqlite3_column_int64(stmt, c)));
                    break;
                case Kind::Real:
                    row.emplace_back(sqlite3_column_double(stmt, c));
                    break;
                case Kind::Text: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text, size_t(sqlite3_column_bytes(stmt, c))));
                    break;
                }
            }
        }
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        raw.fail("sqlite3_step");
    sqlite3_reset(stmt);
    return result;
}

void sqliteBindRow(SqliteRaw& raw, sqlite3_stmt* stmt, const SourceRow& r) {
    sqlite3_reset(stmt);
    const bool ok =
        sqlite3_bind_int64(stmt, 1, r.id) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 2, r.code.data(), int(r.code.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 3, r.name.data(), int(r.name.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_bind_double(stmt, 4, r.qty) == SQLITE_OK &&
        sqlite3_bind_double(stmt, 5, r.price) == SQLITE_OK &&
        (r.flag ? sqlite3_bind_text(stmt, 6, r.flag->data(), int(r.flag->size()), SQLITE_STATIC)
                : sqlite3_bind_null(stmt, 6)) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 7, r.updtime.data(), int(r.updtime.size()), SQLITE_STATIC) == SQLITE_OK;
    if (!ok)
        raw.fail("sqlite3_bind");
}

std::string insertSql(const char* table, bool postgres) {
    std::string sql = std::string("insert into ") + table + " (";
    for (int c = 0; c < kColumnCount; ++c) sql += std::string(c ? ", " : "") + kColumns[size_t(c)];
    sql += ") values (";
    for (int c = 0; c < kColumnCount; ++c)
        sql += std::string(c ? ", " : "") + (postgres ? "$" + std::to_string(c + 1) : std::string("?"));
    return sql + ")";
}

// PostgreSQL, raw.

struct PgTarget {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

PgTarget pgTarget() {
    PgTarget t;
    const std::string server = qEnvironmentVariable("TORVA_TEST_PG").toStdString();
    const size_t colon = server.rfind(':');
    t.host = colon == std::string::npos ? server : server.substr(0, colon);
    t.port = colon == std::string::npos ? "5432" : server.substr(colon + 1);
    t.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres")).toStdString();
    t.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD").toStdString();
    return t;
}

void ignoreNotice(void*, const char*) {}  // "does not exist, skipping" and the like

PGconn* pgConnect(const PgTarget& t, const std::string& database) {
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {t.host.c_str(),     t.port.c_str(), database.c_str(), t.user.c_str(),
                            t.password.c_str(), "15",           nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("PQconnectdbParams: " + message);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    return conn;
}

void pgExec(PGconn* conn, const std::string& sql) {
    PGresult* res = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("PQexec: " + message + " in " + sql);
}

void pgPrepare(PGconn* conn, const char* name, const std::string& sql, int params) {
    PGresult* res = PQprepare(conn, name, sql.c_str(), params, nullptr);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    if (!ok)
        throw std::runtime_error("PQprepare: " + message);
}

// Takes the rows of a result and clears it.
RawResult pgMaterialise(PGresult* res) {
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(res);
        PQclear(res);
        throw std::runtime_error("select: " + message);
    }
    RawResult result;
    const int columns = PQnfields(res);
    std::vector<Kind> kinds;
    for (int c = 0; c < columns; ++c) {
        result.columns.emplace_back(PQfname(res, c));
        kinds.push_back(kindOfOid(PQftype(res, c)));
    }
    const int rows = PQntuples(res);
    result.rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        RawRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(res, r, c)) {
                row.emplace_back();
                continue;
            }
            const char* text = PQgetvalue(res, r, c);
            const int length = PQgetlength(res, r, c);
            switch (kinds[size_t(c)]) {
                case Kind::Integer: {
                    std::int64_t v = 0;
                    std::from_chars(text, text + length, v);
                    row.emplace_back(v);
                    break;
                }
                case Kind::Real: {
                    double v = 0;
                    std::from_chars(text, text + length, v);
                    row.emplace_back(v);
                    break;
                }
                case Kind::Text:
                    row.emplace_back(std::string(text, size_t(length)));
                    break;
            }
        }
        result.rows.push_back(std::move(row));
    }
    PQclear(res);
    return result;
}

RawResult pgReadAll(PGconn* conn, const char* statement) {
    return pgMaterialise(PQexecPrepared(conn, statement, 0, nullptr, nullptr, nullptr, 0));
}

void pgInsertRow(PGconn* conn, const char* statement, const SourceRow& r) {
    char id[24], qty[32], price[32];
    *std::to_chars(id, id + sizeof id - 1, r.id).ptr = '\0';
    *std::to_chars(qty, qty + sizeof qty - 1, r.qty).ptr = '\0';
    *std::to_chars(price, price + sizeof price - 1, r.price).ptr = '\0';
    const char* values[kColumnCount] = {id,
                                        r.code.c_str(),
                                        r.name.c_str(),
                                        qty,
                                        price,
                                        r.flag ? r.flag->c_str() : nullptr,
                                        r.updtime.c_str()};
    PGresult* res = PQexecPrepared(conn, statement, kColumnCount, values, nullptr, nullptr, 0);
    if (PQresultStatus(res) != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(res);
        PQclear(res);
        throw std::runtime_error("PQexecPrepared: " + message);
    }
    PQclear(res);
}

// Fills a table with rows 1..count through COPY.
void pgFill(PGconn* conn, const std::string& table, int count) {
    std::string sql = "copy " + table + " (";
    for (int c = 0; c < kColumnCount; ++c) sql += std::string(c ? ", " : "") + kColumns[size_t(c)];
    sql += ") from stdin";
    PGresult* res = PQexec(conn, sql.c_str());
    const bool started = PQresultStatus(res) == PGRES_COPY_IN;
    PQclear(res);
    if (!started)
        throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
    std::string buffer;
    char number[32];
    for (int i = 1; i <= count; ++i) {
        const SourceRow r = makeRow(i);
        buffer += std::to_string(r.id) + '\t' + r.code + '\t' + r.name + '\t';
        buffer.append(number, std::to_chars(number, number + sizeof number, r.qty).ptr);
        buffer += '\t';
        buffer.append(number, std::to_chars(number, number + sizeof number, r.price).ptr);
        buffer += '\t' + (r.flag ? *r.flag : std::string("\\N")) + '\t' + r.updtime + '\n';
        if (buffer.size() > (1 << 16) || i == count) {
            if (PQputCopyData(conn, buffer.data(), int(buffer.size())) != 1)
                throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
            buffer.clear();
        }
    }
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
    bool ok = true;
    std::string message;
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            ok = false;
            message = PQresultErrorMessage(r);
        }
        PQclear(r);
    }
    if (!ok)
        throw std::runtime_error("copy: " + message);
}

// The two environments.

ConnectionSettings baseSettings() {
    ConnectionSettings s;
    s.sysDb = QString::fromLatin1(kSysDb);
    s.bizDb = QString::fromLatin1(kBizDb);
    return s;
}

struct SqliteEnv {
    QTemporaryDir dir;
    std::unique_ptr<Connection> ours;
    std::unique_ptr<SqliteRaw> raw;

    SqliteEnv() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        ConnectionSettings s = baseSettings();
        s.server = dir.path();
        ours = std::make_unique<Connection>(Database::Business);
        ours->open(s, true);
        const std::string columns = columnsDdl(false);
        for (const char* table : {"t", "t10k", "t2"})
            ours->execScript(QStringLiteral("create table VuzDb.%1 (%2)")
                                 .arg(QString::fromLatin1(table), QString::fromStdString(columns)));
        // The same threading mode as our connection: without a mutex it takes none per API call.
        const bool mutexed = sqlite3_db_mutex(static_cast<sqlite3*>(ours->nativeHandle())) != nullptr;
        raw = std::make_unique<SqliteRaw>(s.sqliteFile(Database::Business).toStdString(),
                                          mutexed ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX);
        fill("t", kReadRows);
        fill("t10k", kRefreshRows);
        raw->exec("pragma wal_checkpoint(truncate)");
    }

    void fill(const char* table, int count) {
        raw->exec("begin");
        sqlite3_stmt* stmt = raw->prepare(insertSql(table, false));
        for (int i = 1; i <= count; ++i) {
            const SourceRow r = makeRow(i);  // bound without copying: lives until the step
            sqliteBindRow(*raw, stmt, r);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                raw->fail("sqlite3_step");
        }
        raw->exec("commit");
    }

    void clearPostTable() {
        raw->exec("delete from t2");
        raw->exec("pragma wal_checkpoint(truncate)");
    }

    RawResult readPosted() { return sqliteReadAll(*raw, raw->prepare("select * from t2")); }
};

struct PgEnv {
    PgTarget target = pgTarget();
    std::string database = "torva_bench_" + std::to_string(QCoreApplication::applicationPid());
    std::unique_ptr<Connection> ours;
    PGconn* raw = nullptr;
    std::set<std::string> prepared;  // statements of the raw connection

    PgEnv() {
        try {
            setUp();
        } catch (...) {
            tearDown();
            throw;
        }
    }
    ~PgEnv() { tearDown(); }
    PgEnv(const PgEnv&) = delete;
    PgEnv& operator=(const PgEnv&) = delete;

    void setUp() {
        admin("drop database if exists " + database);
        admin("create database " + database);
        raw = pgConnect(target, database);
        pgExec(raw, "set client_min_messages = warning");
        for (const char* schema : {kSysDb, kBizDb})
            pgExec(raw, std::string("create schema if not exists ") + schema);
        const std::string columns = columnsDdl(true);
        for (const char* table : {"t", "t10k", "t2"})
            pgExec(raw, std::string("create table ") + kBizDb + "." + table + " (" + columns + ")");
        pgExec(raw, std::string("set search_path = ") + kBizDb + ", " + kSysDb + ", public");
        pgFill(raw, "t", kReadRows);
        pgFill(raw, "t10k", kRefreshRows);
        pgExec(raw, "vacuum analyze t");
        pgExec(raw, "vacuum analyze t10k");

        ConnectionSettings s = baseSettings();
        s.server = qEnvironmentVariable("TORVA_TEST_PG");
        s.user = QString::fromStdString(target.user);
        s.password = QString::fromStdString(target.password);
        s.pgDatabase = QString::fromStdString(database);
        ours = std::make_unique<Connection>(Database::Business);
        ours->open(s);
    }

    // Closes both connections and drops the database.
    void tearDown() {
        ours.reset();
        if (raw)
            PQfinish(raw);
        raw = nullptr;
        try {
            admin("drop database if exists " + database);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }

    void admin(const std::string& sql) const {
        PGconn* conn = pgConnect(target, "postgres");
        try {
            pgExec(conn, sql);
        } catch (...) {
            PQfinish(conn);
            throw;
        }
        PQfinish(conn);
    }

    void clearPostTable() { pgExec(raw, "truncate t2"); }

    // Prepares a statement of the raw connection once for all repetitions.
    void prepare(const char* name, const std::string& sql, int params) {
        if (prepared.insert(name).second)
            pgPrepare(raw, name, sql, params);
    }

    RawResult readPosted() { return pgMaterialise(PQexec(raw, "select * from t2")); }
};

// Built on first use, so a filter that picks one engine never builds the other.
template <class Env>
struct Lazy {
    std::unique_ptr<Env> env;
    std::string failure;

    Env& get() {
        if (!failure.empty())
            throw std::runtime_error(failure);
        if (!env) {
            try {
                env = std::make_unique<Env>();
            } catch (const DbError& e) {
                failure = e.details().toStdString();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (!failure.empty())
                throw std::runtime_error(failure);
        }
        return *env;
    }
};

Lazy<SqliteEnv> sqliteEnv;
Lazy<PgEnv> pgEnv;

// Runs a benchmark body; a failure skips the benchmark with the message.
template <class Body>
void guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const DbError& e) {
        state.SkipWithError(e.details().toStdString().c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void expectRows(std::size_t have, int want) {
    if (have != std::size_t(want))
        throw std::runtime_error("read " + std::to_string(have) + " rows, expected " + std::to_string(want));
}

// What was read is what was written.

// The stamp as written, whatever trailing zeros of the fraction the engine left out.
std::string fullStamp(std::string s) {
    if (s.size() == 19)
        s += '.';
    while (s.size() < 23) s += '0';
    return s;
}

[[noreturn]] void mismatch(const char* column, std::int64_t id) {
    throw std::runtime_error("row " + std::to_string(id) + ": " + column + " differs from the data written");
}

std::vector<std::size_t> probes(std::size_t rows) {
    return {0, rows / 2, rows - 1};
}

void checkRaw(const RawResult& result) {
    for (std::size_t k : probes(result.rows.size())) {
        const RawRow& row = result.rows[k];
        if (row.size() != std::size_t(kColumnCount))
            mismatch("the column count", -1);
        const auto* id = std::get_if<std::int64_t>(&row[0]);
        if (!id)
            mismatch("id", -1);
        const SourceRow want = makeRow(int(*id));
        const auto text = [&](int c) { return std::get_if<std::string>(&row[size_t(c)]); };
        const auto real = [&](int c) { return std::get_if<double>(&row[size_t(c)]); };
        if (!text(1) || *text(1) != want.code)
            mismatch("code", *id);
        if (!text(2) || *text(2) != want.name)
            mismatch("name", *id);
        if (!real(3) || *real(3) != want.qty)
            mismatch("qty", *id);
        if (!real(4) || *real(4) != want.price)
            mismatch("price", *id);
        if (want.flag ? !text(5) || *text(5) != *want.flag : !std::holds_alternative<std::monostate>(row[5]))
            mismatch("flag", *id);
        if (!text(6) || fullStamp(*text(6)) != want.updtime)
            mismatch("updtime", *id);
    }
}

void expectRaw(const RawResult& result, int rows) {
    expectRows(result.rows.size(), rows);
    checkRaw(result);
}

void checkOurs(const Dataset& ds) {
    if (ds.fieldCount() != kColumnCount)
        mismatch("the column count", -1);
    for (std::size_t k : probes(std::size_t(ds.recordCount()))) {
        const int r = int(k);
        if (ds.cell(r, 0).typeId() != QMetaType::LongLong)
            mismatch("id", -1);
        const qlonglong id = ds.cell(r, 0).toLongLong();
        const SourceRow want = makeRow(int(id));
        const auto text = [&](int c, const std::string& s) {
            return ds.cell(r, c).typeId() == QMetaType::QString &&
                   ds.cell(r, c).toString() == QString::fromStdString(s);
        };
        const auto real = [&](int c, double v) {
            return ds.cell(r, c).typeId() == QMetaType::Double && ds.cell(r, c).toDouble() == v;
        };
        if (!text(1, want.code))
            mismatch("code", id);
        if (!text(2, want.name))
            mismatch("name", id);
        if (!real(3, want.qty))
            mismatch("qty", id);
        if (!real(4, want.price))
            mismatch("price", id);
        if (want.flag ? !text(5, *want.flag) : !ds.cell(r, 5).isNull())
            mismatch("flag", id);
        const QDateTime stamp = QDateTime::fromString(QString::fromStdString(want.updtime),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (ds.cell(r, 6).typeId() != QMetaType::QDateTime || ds.cell(r, 6).toDateTime() != stamp)
            mismatch("updtime", id);
    }
}

// Ours, engine-independent.

void oursRead(benchmark::State& state, Connection& connection, const QString& sql, int rows) {
    {
        Dataset warm(nullptr, &connection);  // prepares the statement and warms the caches
        warm.setSQL(sql);
        warm.open();
        expectRows(std::size_t(warm.recordCount()), rows);
        checkOurs(warm);
    }
    for (auto _ : state) {
        Dataset ds(nullptr, &connection);
        ds.setSQL(sql);
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void oursRefresh(benchmark::State& state, Connection& connection, const QString& sql, int rows) {
    Dataset ds(nullptr, &connection);
    ds.setSQL(sql);
    ds.open();
    ds.refresh();
    expectRows(std::size_t(ds.recordCount()), rows);
    checkOurs(ds);
    for (auto _ : state) {
        ds.refresh();
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

template <class Env>
void oursPost(benchmark::State& state, Env& env) {
    const std::vector<OursInput>& input = oursPostRows();
    const QStringList& names = columnNames();
    const QString sql = QStringLiteral("select * from t2");
    for (auto _ : state) {
        state.PauseTiming();
        env.clearPostTable();
        state.ResumeTiming();
        Dataset ds(nullptr, env.ours.get());
        ds.setSQL(sql);
        ds.open();
        for (const OursInput& in : input) {
            ds.append();
            for (int c = 0; c < kColumnCount; ++c) ds.fieldByName(names[c]).setValue(in[size_t(c)]);
            ds.post();
        }
        benchmark::DoNotOptimize(ds.recordCount());
    }
    expectRaw(env.readPosted(), kPostRows);
    state.SetItemsProcessed(state.iterations() * kPostRows);
}

// SQLite.

void BM_SQLite_Read100k_Ours(benchmark::State& state) {
    guarded(state,
            [&] { oursRead(state, *sqliteEnv.get().ours, QStringLiteral("select * from t"), kReadRows); });
}

void sqliteRawRead(benchmark::State& state, const char* sql, int rows) {
    SqliteEnv& env = sqliteEnv.get();
    sqlite3_stmt* stmt = env.raw->prepare(sql);
    expectRaw(sqliteReadAll(*env.raw, stmt), rows);
    for (auto _ : state) {
        RawResult result = sqliteReadAll(*env.raw, stmt);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SQLite_Read100k_Raw(benchmark::State& state) {
    guarded(state, [&] { sqliteRawRead(state, "select * from t", kReadRows); });
}

void BM_SQLite_Post10k_Ours(benchmark::State& state) {
    guarded(state, [&] { oursPost(state, sqliteEnv.get()); });
}

void BM_SQLite_Post10k_Raw(benchmark::State& state) {
    guarded(state, [&] {
        SqliteEnv& env = sqliteEnv.get();
        sqlite3_stmt* stmt = env.raw->prepare(insertSql("t2", false));
        for (auto _ : state) {
            state.PauseTiming();
            env.clearPostTable();
            state.ResumeTiming();
            for (const SourceRow& r : postRows()) {
                sqliteBindRow(*env.raw, stmt, r);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    env.raw->fail("sqlite3_step");
            }
        }
        expectRaw(env.readPosted(), kPostRows);
        state.SetItemsProcessed(state.iterations() * kPostRows);
    });
}

void BM_SQLite_Refresh10k_Ours(benchmark::State& state) {
    guarded(state, [&] {
        oursRefresh(state, *sqliteEnv.get().ours, QStringLiteral("select * from t10k"), kRefreshRows);
    });
}

void BM_SQLite_Refresh10k_Raw(benchmark::State& state) {
    guarded(state, [&] {
        SqliteEnv& env = sqliteEnv.get();
        sqlite3_stmt* stmt = env.raw->prepare("select * from t10k");
        RawResult result = sqliteReadAll(*env.raw, stmt);
        expectRaw(result, kRefreshRows);
        for (auto _ : state) {
            result = sqliteReadAll(*env.raw, stmt);
            benchmark::DoNotOptimize(result.rows.data());
        }
        state.SetItemsProcessed(state.iterations() * kRefreshRows);
    });
}

// PostgreSQL.

void BM_PostgreSQL_Read100k_Ours(benchmark::State& state) {
    guarded(state, [&] { oursRead(state, *pgEnv.get().ours, QStringLiteral("select * from t"), kReadRows); });
}

void pgRawRead(benchmark::State& state, const char* name, const char* sql, int rows) {
    PgEnv& env = pgEnv.get();
    env.prepare(name, sql, 0);
    expectRaw(pgReadAll(env.raw, name), rows);
    for (auto _ : state) {
        RawResult result = pgReadAll(env.raw, name);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_PostgreSQL_Read100k_Raw(benchmark::State& state) {
    guarded(state, [&] { pgRawRead(state, "bench_read", "select * from t", kReadRows); });
}

void BM_PostgreSQL_Post10k_Ours(benchmark::State& state) {
    guarded(state, [&] { oursPost(state, pgEnv.get()); });
}

void BM_PostgreSQL_Post10k_Raw(benchmark::State& state) {
    guarded(state, [&] {
        PgEnv& env = pgEnv.get();
        env.prepare("bench_insert", insertSql("t2", true), kColumnCount);
        for (auto _ : state) {
            state.PauseTiming();
            env.clearPostTable();
            state.ResumeTiming();
            for (const SourceRow& r : postRows()) pgInsertRow(env.raw, "bench_insert", r);
        }
        expectRaw(env.readPosted(), kPostRows);
        state.SetItemsProcessed(state.iterations() * kPostRows);
    });
}

void BM_PostgreSQL_Refresh10k_Ours(benchmark::State& state) {
    guarded(state, [&] {
        oursRefresh(state, *pgEnv.get().ours, QStringLiteral("select * from t10k"), kRefreshRows);
    });
}

void BM_PostgreSQL_Refresh10k_Raw(benchmark::State& state) {
    guarded(state, [&] {
        PgEnv& env = pgEnv.get();
        env.prepare("bench_refresh", "select * from t10k", 0);
        RawResult result = pgReadAll(env.raw, "bench_refresh");
        expectRaw(result, kRefreshRows);
        for (auto _ : state) {
            result = pgReadAll(env.raw, "bench_refresh");
            benchmark::DoNotOptimize(result.rows.data());
        }
        state.SetItemsProcessed(state.iterations() * kRefreshRows);
    });
}

// Registration and the ratio table.

// Three repetitions, interleaved at random with the other benchmarks (see main), so a slow spell
// of the machine does not fall on one side of a pair only; the table uses their median.
void add(const char* name, void (*fn)(benchmark::State&), benchmark::IterationCount iterations) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->UseRealTime();
}

void registerBenchmarks() {
    add("BM_SQLite_Read100k_Ours", BM_SQLite_Read100k_Ours, 5);
    add("BM_SQLite_Read100k_Raw", BM_SQLite_Read100k_Raw, 5);
    add("BM_SQLite_Post10k_Ours", BM_SQLite_Post10k_Ours, 3);
    add("BM_SQLite_Post10k_Raw", BM_SQLite_Post10k_Raw, 3);
    add("BM_SQLite_Refresh10k_Ours", BM_SQLite_Refresh10k_Ours, 20);
    add("BM_SQLite_Refresh10k_Raw", BM_SQLite_Refresh10k_Raw, 20);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
        return;
    }
    add("BM_PostgreSQL_Read100k_Ours", BM_PostgreSQL_Read100k_Ours, 5);
    add("BM_PostgreSQL_Read100k_Raw", BM_PostgreSQL_Read100k_Raw, 5);
    add("BM_PostgreSQL_Post10k_Ours", BM_PostgreSQL_Post10k_Ours, 2);
    add("BM_PostgreSQL_Post10k_Raw", BM_PostgreSQL_Post10k_Raw, 2);
    add("BM_PostgreSQL_Refresh10k_Ours", BM_PostgreSQL_Refresh10k_Ours, 20);
    add("BM_PostgreSQL_Refresh10k_Raw", BM_PostgreSQL_Refresh10k_Raw, 20);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the Qt SQL drivers need one
    // Repetitions interleave by default; a later --benchmark_enable_random_interleaving=false wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    const QByteArray tz = qgetenv("TZ");
    benchmark::AddCustomContext("TZ", qEnvironmentVariableIsSet("TZ") ? tz.toStdString() : "(unset)");
    registerBenchmarks();
    // The benchmarks above are registered here with their own environments; the pairs only give the
    // harness's report its tables and bounds (a pair with another side needs a body to say so).
    using torva::bench::BenchDb;
    torva::bench::BenchRun<BenchDb> run;
    run.decimals = 2;
    const torva::bench::Body<BenchDb> registered([](BenchDb&) {});
    const std::vector<torva::bench::BenchPair<BenchDb>> pairs = {
        {"Read100k", "Dataset::open, 100,000 rows", registered, registered, {torva::bench::atMost(1.3)}},
        {"Post10k", "10,000 appends and posts", registered, registered, {}},
        {"Refresh10k", "Dataset::refresh, 10,000 rows", registered, registered, {torva::bench::atMost(1.3)}}};
    torva::bench::harness::Reporter<BenchDb> reporter("bench_datapath", run, pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The connections close before the application object goes.
    sqliteEnv.env.reset();
    pgEnv.env.reset();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
