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

using torva::bench::Engine;
using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;
using torva::db::Dataset;

// Rows of table t, which the read pair selects. Table t10k holds kRefreshRows, and t2 starts empty
// and takes kPostRows in each round of the post pair.
constexpr int kReadRows = 100000;
constexpr int kRefreshRows = 10000;
constexpr int kPostRows = 10000;

// The order of kColumns must match the DDL below: the tables are read with "select *", and the
// checks address cells by position, 0 for id up to 6 for updtime.
constexpr int kColumnCount = 7;
constexpr std::array<const char*, kColumnCount> kColumns = {"id",    "code", "name",   "qty",
                                                            "price", "flag", "updtime"};

// On PostgreSQL these are schema names: the tables are created in kBizDb, and both go on the
// search path of the raw connection.
const char* const kSysDb = "bench_sys";
const char* const kBizDb = "bench_biz";

// One column list for both engines, differing only in the type of updtime. SQLite keeps the stamp
// as the text it is given, while timestamp(3) holds exactly the three fraction digits that makeRow
// writes.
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

// Everything in a row follows from i alone, so a check can rebuild the expected row from the id it
// has read. Row 10 has code P000010, grade C30, load 11, qty 3.0, price 305, no flag and the stamp
// 2024-01-01 00:06:10.070.
SourceRow makeRow(int i) {
    static const std::array<const char*, 7> grades = {"C15", "C20", "C25", "C30", "C35", "C40", "C50"};
    static const std::array<const char*, 5> kinds = {"普通混凝土", "泵送混凝土", "细石混凝土", "抗渗混凝土P6",
                                                     "早强混凝土"};
    SourceRow r;
    r.id = i;
    char code[16];
    // The remainder keeps the number within six digits, so the code is seven characters and a
    // terminator, well inside the buffer.
    std::snprintf(code, sizeof code, "P%06d", i % 1000000);
    r.code = code;
    r.name = std::string(grades[size_t(i % 7)]) + " " + kinds[size_t(i % 5)] + " 第" +
             std::to_string(i % 300 + 1) + "车";
    // Quantities run from 0.5 to 6.25 in steps of 0.25 and prices from 280 to 520 in steps of 2.5.
    // Both are exact in binary and within four decimals, which lets the checks compare doubles
    // with plain equality after a round trip.
    r.qty = 0.5 + (i % 24) * 0.25;
    r.price = 280 + (i % 97) * 2.5;
    // Every tenth row keeps an empty flag, so the null path of both sides is exercised. Of the
    // others, multiples of three get "0": row 9 is "0", row 11 is "1" and row 30 is null.
    if (i % 10 != 0)
        r.flag = (i % 3 == 0) ? "0" : "1";
    using namespace std::chrono;
    // Rows are 37 seconds apart, which takes row 100,000 to 2024-02-12 19:46:40. The sum is done
    // on sys_seconds, so the text does not depend on the time zone of the machine.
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
    // Built on the first call and then shared, so the rows stay at fixed addresses for the whole
    // run. SQLite binds their strings without copying and relies on that.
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
            // The positions follow kColumns, because oursPost pairs in[c] with the c-th column
            // name.
            in[0] = qlonglong(s.id);
            in[1] = QString::fromStdString(s.code);
            in[2] = QString::fromStdString(s.name);
            in[3] = s.qty;
            in[4] = s.price;
            // A missing flag becomes an invalid QVariant, not an empty string, so that checkRaw
            // finds a null in the table afterwards.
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
    // Converted once, so the post loop looks up fields by ready QStrings and does not pay for
    // building a name per cell.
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

// Each row is a vector of its own and holds copies of the texts, so a result stays valid after the
// statement is stepped again or the PGresult is cleared.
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
        // A failed open can still leave a handle that has to be closed. That happens here because
        // the destructor does not run when the constructor throws; the message is copied first,
        // since it belongs to the handle.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | threading, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("sqlite3_open_v2: " + message);
        }
        // Our own connection writes to the same file, so a lock held by it is waited for up to 15
        // seconds instead of failing the statement at once.
        sqlite3_busy_timeout(db_, 15000);
        // The WAL mode is stored in the file, but synchronous applies to one connection only and
        // has to be set on this one too.
        exec("pragma journal_mode = wal; pragma synchronous = normal;");
    }
    ~SqliteRaw() {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY, and leaves the connection
        // open, while any of them is not finalized.
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    // A copy would finalize the same statements and close the same handle a second time.
    SqliteRaw(const SqliteRaw&) = delete;
    SqliteRaw& operator=(const SqliteRaw&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The text is allocated by SQLite, so it is copied before sqlite3_free. It can be
            // null, hence the fallback word.
            const std::string message = error ? error : "error";
            sqlite3_free(error);
            throw std::runtime_error("sqlite3_exec: " + message + " in " + sql);
        }
    }

    // Prepared once, finalized with the connection.
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused. Each call
        // compiles anew, even for the same text, so the benchmarks call this before their timed
        // loops.
        if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite3_prepare_v3: ") + sqlite3_errmsg(db_));
        statements_.push_back(stmt);
        return stmt;
    }

    void fail(const char* place) const {
        // The message is that of the latest call on the connection, so fail has to be called
        // straight after the failing one, before another call replaces it.
        throw std::runtime_error(std::string(place) + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
    // Owns what prepare returned; callers only borrow the pointers and must not finalize them.
    std::vector<sqlite3_stmt*> statements_;
};

RawResult sqliteReadAll(SqliteRaw& raw, sqlite3_stmt* stmt) {
    // Brings the statement back to its start in case an earlier run stopped half way. The return
    // code is ignored because it only repeats the error of the previous step.
    sqlite3_reset(stmt);
    RawResult result;
    const int columns = sqlite3_column_count(stmt);
    std::vector<Kind> kinds;
    for (int c = 0; c < columns; ++c) {
        result.columns.emplace_back(sqlite3_column_name(stmt, c));
        // The kind is settled once per column from its declared type, not per cell. Only plain
        // table columns have a declaration, which the "select *" statements used here guarantee.
        kinds.push_back(kindOfDeclaration(sqlite3_column_decltype(stmt, c)));
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        RawRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // Null is tested before any value is fetched, because the typed getters turn it into 0
            // or a null pointer. The empty emplace_back stores std::monostate.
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
                    // The text is fetched before its length, so the length counts the UTF-8 bytes
                    // just produced. The pointer is good only until the next step, hence the copy
                    // into a string.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text, size_t(sqlite3_column_bytes(stmt, c))));
                    break;
                }
            }
        }
        result.rows.push_back(std::move(row));
    }
    // The loop ends on any code other than a row, so an error such as a busy database must be told
    // apart from the regular end; otherwise a cut-off result would pass as complete.
    if (rc != SQLITE_DONE)
        raw.fail("sqlite3_step");
    sqlite3_reset(stmt);
    return result;
}

void sqliteBindRow(SqliteRaw& raw, sqlite3_stmt* stmt, const SourceRow& r) {
    // Parameters cannot be bound while the statement is still in the middle of a run, so the
    // previous insert is reset first.
    sqlite3_reset(stmt);
    // SQLITE_STATIC makes SQLite keep the pointers instead of copying, so r must outlive the
    // following step. A reset keeps old bindings; a missing flag is therefore bound as null
    // explicitly, or the row would inherit the flag of the one before. Parameters count from 1.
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

// For t2 the text ends in "values ($1, $2, ... $7)" on PostgreSQL and in seven question marks on
// SQLite, in the order of kColumns on both.
std::string insertSql(const char* table, bool postgres) {
    std::string sql = std::string("insert into ") + table + " (";
    for (int c = 0; c < kColumnCount; ++c) sql += std::string(c ? ", " : "") + kColumns[size_t(c)];
    sql += ") values (";
    for (int c = 0; c < kColumnCount; ++c)
        sql += std::string(c ? ", " : "") + (postgres ? "$" + std::to_string(c + 1) : std::string("?"));
    return sql + ")";
}

// PostgreSQL, raw.

void ignoreNotice(void*, const char*) {}  // "does not exist, skipping" and the like

void pgExec(PGconn* conn, const std::string& sql) {
    PGresult* res = PQexec(conn, sql.c_str());
    // Status and message are taken before PQclear frees the result. A null result, as libpq
    // returns when out of memory, reads as a fatal error and so ends in the throw.
    const ExecStatusType status = PQresultStatus(res);
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("PQexec: " + message + " in " + sql);
}

void pgPrepare(PGconn* conn, const char* name, const std::string& sql, int params) {
    // No parameter types are given, so the server infers them from the columns of the insert.
    PGresult* res = PQprepare(conn, name, sql.c_str(), params, nullptr);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    if (!ok)
        throw std::runtime_error("PQprepare: " + message);
}

// Takes the rows of a result and clears it.
RawResult pgMaterialise(PGresult* res) {
    // The function owns res from here on and clears it on the error path as well as at the end, so
    // callers can pass a libpq call straight in.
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
    // libpq has the whole result in memory by now, so the row count is known and the vector is
    // sized once. The SQLite reader learns of each row only by stepping.
    result.rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        RawRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue returns an empty string for null, so only this test separates a null from
            // an empty text.
            if (PQgetisnull(res, r, c)) {
                row.emplace_back();
                continue;
            }
            // Results are requested in text format, so numbers arrive as digits and are parsed
            // below: a qty of 3 comes as "3.0000" and becomes 3.0. from_chars does this without
            // looking at the locale.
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
    // The last argument, 0, asks for text format, which pgMaterialise depends on.
    return pgMaterialise(PQexecPrepared(conn, statement, 0, nullptr, nullptr, nullptr, 0));
}

void pgInsertRow(PGconn* conn, const char* statement, const SourceRow& r) {
    // to_chars writes no terminator, so each conversion is given one byte less than its buffer and
    // the zero is put where it stopped. The longest 64-bit id takes 20 characters and the shortest
    // exact form of a double at most 24.
    char id[24], qty[32], price[32];
    *std::to_chars(id, id + sizeof id - 1, r.id).ptr = '\0';
    *std::to_chars(qty, qty + sizeof qty - 1, r.qty).ptr = '\0';
    *std::to_chars(price, price + sizeof price - 1, r.price).ptr = '\0';
    // All values travel as text and the server converts them to the column types. A null pointer
    // stands for SQL null, and the strings only have to live until the call returns.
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
    // This status means the server is now waiting for data. Until the copy is ended the connection
    // takes no ordinary command.
    const bool started = PQresultStatus(res) == PGRES_COPY_IN;
    PQclear(res);
    if (!started)
        throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
    std::string buffer;
    char number[32];
    for (int i = 1; i <= count; ++i) {
        const SourceRow r = makeRow(i);
        // Fields are separated by tabs and rows end with a newline, as in COPY's text format. The
        // generated texts hold no tab, newline or backslash, so nothing is escaped.
        buffer += std::to_string(r.id) + '\t' + r.code + '\t' + r.name + '\t';
        buffer.append(number, std::to_chars(number, number + sizeof number, r.qty).ptr);
        buffer += '\t';
        buffer.append(number, std::to_chars(number, number + sizeof number, r.price).ptr);
        // COPY reads \N as null, while an empty field would load as an empty string.
        buffer += '\t' + (r.flag ? *r.flag : std::string("\\N")) + '\t' + r.updtime + '\n';
        // Rows are sent in pieces of a little over 64 KiB, so the text of the whole table is never
        // held at once. The last row flushes whatever is left.
        if (buffer.size() > (1 << 16) || i == count) {
            if (PQputCopyData(conn, buffer.data(), int(buffer.size())) != 1)
                throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
            buffer.clear();
        }
    }
    // Passing no message ends the copy normally; a text here would make the server abort it.
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw std::runtime_error(std::string("copy: ") + PQerrorMessage(conn));
    bool ok = true;
    std::string message;
    // A row the server rejects shows up only in these results, not in the sends above. Reading
    // until null is also what frees the connection for the next command.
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

// The environment: our connection (the harness's) and the raw engine's own on the same tables.

struct Env : torva::bench::BenchDb {
    // The base class has set up our connection and, on PostgreSQL, pgRaw before this body runs.
    // Both branches then make the same three tables, fill t and t10k, and leave t2 empty for the
    // post pair.
    Env(Engine engine, const torva::bench::BenchSetup& setup) : BenchDb(engine, setup) {
        if (engine == Engine::SQLite) {
            const std::string columns = columnsDdl(false);
            for (const char* table : {"t", "t10k", "t2"})
                biz->execScript(QStringLiteral("create table VuzDb.%1 (%2)")
                                    .arg(QString::fromLatin1(table), QString::fromStdString(columns)));
            // The same threading mode as our connection: without a mutex it takes none per API call.
            const bool mutexed = sqlite3_db_mutex(static_cast<sqlite3*>(biz->nativeHandle())) != nullptr;
            // The raw connection is opened without the create flag, so it needs the file that our
            // connection has already made.
            raw = std::make_unique<SqliteRaw>(settings.sqliteFile(Database::Business).toStdString(),
                                              mutexed ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX);
            fill("t", kReadRows);
            fill("t10k", kRefreshRows);
            // Moves the freshly written rows from the log into the database file, so that the
            // first reads do not have to go through a long log.
            raw->exec("pragma wal_checkpoint(truncate)");
        } else {
            PQsetNoticeProcessor(pgRaw, ignoreNotice, nullptr);
            pgExec(pgRaw, "set client_min_messages = warning");
            const std::string columns = columnsDdl(true);
            for (const char* table : {"t", "t10k", "t2"})
                pgExec(pgRaw, std::string("create table ") + kBizDb + "." + table + " (" + columns + ")");
            // The tables above were created with their schema spelled out; from here on the raw
            // session finds plain names such as t2 as well. The setting holds for this connection
            // only.
            pgExec(pgRaw, std::string("set search_path = ") + kBizDb + ", " + kSysDb + ", public");
            pgFill(pgRaw, "t", kReadRows);
            pgFill(pgRaw, "t10k", kRefreshRows);
            // Does the clean-up and the statistics for the loaded rows now, so that this work is
            // not left to the measured reads. A vacuum cannot run inside a transaction, and none
            // is open here.
            pgExec(pgRaw, "vacuum analyze t");
            pgExec(pgRaw, "vacuum analyze t10k");
        }
    }

    // Stays null on PostgreSQL, so it may be used only where the engine is SQLite.
    std::unique_ptr<SqliteRaw> raw;  // SQLite
    std::set<std::string> prepared;  // statements of the raw PostgreSQL connection

    void fill(const char* table, int count) {
        // One transaction around all rows: without it each insert would commit by itself and the
        // 100,000 rows would take far longer to load.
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

    // Every round posts the ids 1 to 10,000 again, which would break the primary key if the
    // previous rows were still there. Callers pause the clock around this.
    void clearPostTable() {
        if (engine == Engine::SQLite) {
            raw->exec("delete from t2");
            // Empties the log too, so that a round does not start with the pages of the one
            // before.
            raw->exec("pragma wal_checkpoint(truncate)");
        } else {
            pgExec(pgRaw, "truncate t2");
        }
    }

    // Prepares a statement of the raw PostgreSQL connection once for all repetitions.
    void prepare(const char* name, const std::string& sql, int params) {
        // The server rejects a second statement of the same name in a session, and the benchmark
        // functions are entered again for each repetition. Only the name is compared, so a name
        // must stay with one SQL text.
        if (prepared.insert(name).second)
            pgPrepare(pgRaw, name, sql, params);
    }

    RawResult readPosted() {
        // On SQLite each call adds a statement that is kept until the connection closes. That is
        // acceptable since this runs once after a timed loop, not inside it.
        return engine == Engine::SQLite ? sqliteReadAll(*raw, raw->prepare("select * from t2"))
                                        : pgMaterialise(PQexec(pgRaw, "select * from t2"));
    }
};

void expectRows(std::size_t have, int want) {
    if (have != std::size_t(want))
        throw std::runtime_error("read " + std::to_string(have) + " rows, expected " + std::to_string(want));
}

// What was read is what was written.

// The stamp as written, whatever trailing zeros of the fraction the engine left out.
std::string fullStamp(std::string s) {
    // PostgreSQL drops trailing zeros: "00:06:10.07" at the end of row 10 gets its last 0 back
    // from the zero-filled string. Row 1000 comes with no fraction at all, 19 characters, and also
    // needs the dot to end in ".000".
    if (s.size() >= 23)
        return s;
    std::string full(23, '0');
    full.replace(0, s.size(), s);
    if (s.size() == 19)
        full[19] = '.';
    return full;
}

// Callers pass -1 when the id itself could not be read. As the function never returns, the lines
// after a failed test may use the value that was tested.
[[noreturn]] void mismatch(const char* column, std::int64_t id) {
    throw std::runtime_error("row " + std::to_string(id) + ": " + column + " differs from the data written");
}

std::vector<std::size_t> probes(std::size_t rows) {
    // First, middle and last row: 0, 50,000 and 99,999 for table t. There must be at least one
    // row, since rows - 1 would wrap around at zero; callers compare the count first.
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
        // The selects have no order, so the expected row is built from the id found in the row and
        // not from its position.
        const SourceRow want = makeRow(int(*id));
        // get_if gives null for a cell of another type, null cells included, so each test below
        // covers both the type and the value.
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
        // A row written with a flag must bring back the same text, and one written without must
        // bring back a real null; an empty string would count as a difference.
        if (want.flag ? !text(5) || *text(5) != *want.flag : !std::holds_alternative<std::monostate>(row[5]))
            mismatch("flag", *id);
        if (!text(6) || fullStamp(*text(6)) != want.updtime)
            mismatch("updtime", *id);
    }
}

void expectRaw(const RawResult& result, int rows) {
    // The count comes first because probes cannot handle an empty result.
    expectRows(result.rows.size(), rows);
    checkRaw(result);
}

// The counterpart of checkRaw for a Dataset, which must likewise hold at least one record when it
// is called.
void checkOurs(const Dataset& ds) {
    if (ds.fieldCount() != kColumnCount)
        mismatch("the column count", -1);
    for (std::size_t k : probes(std::size_t(ds.recordCount()))) {
        const int r = int(k);
        // The stored type is tested as well as the value, here and in the two lambdas, because the
        // QVariant conversions would let a number held as text pass.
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
        // Parsed in the same way as the input of the post benchmark, so both sides are local times
        // and equality means the same wall time to the millisecond.
        const QDateTime stamp = QDateTime::fromString(QString::fromStdString(want.updtime),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (ds.cell(r, 6).typeId() != QMetaType::QDateTime || ds.cell(r, 6).toDateTime() != stamp)
            mismatch("updtime", id);
    }
}

// Ours.

void oursRead(benchmark::State& state, Env& env) {
    const QString sql = QStringLiteral("select * from t");
    {
        Dataset warm(nullptr, env.biz.get());  // prepares the statement and warms the caches
        warm.setSQL(sql);
        warm.open();
        // Row count and contents are checked before the clock starts, so a wrong read stops the
        // run instead of producing a figure.
        expectRows(std::size_t(warm.recordCount()), kReadRows);
        checkOurs(warm);
    }
    for (auto _ : state) {
        // The dataset is created and destroyed inside the loop, so freeing its rows is measured
        // too, as it is for the RawResult on the raw side.
        Dataset ds(nullptr, env.biz.get());
        ds.setSQL(sql);
        ds.open();
        // Uses the outcome in a way the compiler cannot see through, so it may not drop the work
        // as unused.
        benchmark::DoNotOptimize(ds.recordCount());
    }
    // Counts rows over all iterations, which lets the library report rows per second.
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

void oursRefresh(benchmark::State& state, Env& env) {
    Dataset ds(nullptr, env.biz.get());
    ds.setSQL(QStringLiteral("select * from t10k"));
    ds.open();
    // One refresh ahead of the loop keeps the costs of a first one out of the figures. The same
    // dataset then stays open throughout, since refreshing is what is measured.
    ds.refresh();
    expectRows(std::size_t(ds.recordCount()), kRefreshRows);
    checkOurs(ds);
    for (auto _ : state) {
        ds.refresh();
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRefreshRows);
}

void oursPost(benchmark::State& state, Env& env) {
    // Fetched before the loop, so that the conversion to QVariants is done before the clock runs.
    const std::vector<OursInput>& input = oursPostRows();
    const QStringList& names = columnNames();
    const QString sql = QStringLiteral("select * from t2");
    for (auto _ : state) {
        state.PauseTiming();
        env.clearPostTable();
        state.ResumeTiming();
        // Opened after the table was emptied, so it starts without records. Opening it and
        // destroying it again count in the measured time along with the posts.
        Dataset ds(nullptr, env.biz.get());
        ds.setSQL(sql);
        ds.open();
        for (const OursInput& in : input) {
            ds.append();
            // The lookup by name is made for every cell and is part of what is measured.
            for (int c = 0; c < kColumnCount; ++c) ds.fieldByName(names[c]).setValue(in[size_t(c)]);
            ds.post();
        }
        benchmark::DoNotOptimize(ds.recordCount());
    }
    // The rows are read back over the raw connection, which sees only what ours has committed. The
    // table holds the rows of the last round, because it is emptied before a round and not after
    // it.
    expectRaw(env.readPosted(), kPostRows);
    state.SetItemsProcessed(state.iterations() * kPostRows);
}

// SQLite.

void sqliteRawRead(benchmark::State& state, Env& env, const char* sql, int rows) {
    sqlite3_stmt* stmt = env.raw->prepare(sql);
    // This first read both checks the data and warms the caches, as the untimed open does on our
    // side.
    expectRaw(sqliteReadAll(*env.raw, stmt), rows);
    for (auto _ : state) {
        RawResult result = sqliteReadAll(*env.raw, stmt);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void sqliteRead(benchmark::State& state, Env& env) {
    sqliteRawRead(state, env, "select * from t", kReadRows);
}

void sqlitePost(benchmark::State& state, Env& env) {
    sqlite3_stmt* stmt = env.raw->prepare(insertSql("t2", false));
    for (auto _ : state) {
        state.PauseTiming();
        env.clearPostTable();
        state.ResumeTiming();
        // No transaction is opened around the loop, so every insert commits on its own. Adding one
        // here would change what the ratio compares.
        for (const SourceRow& r : postRows()) {
            sqliteBindRow(*env.raw, stmt, r);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                env.raw->fail("sqlite3_step");
        }
    }
    // Checked once after the timing, against the rows of the last round.
    expectRaw(env.readPosted(), kPostRows);
    state.SetItemsProcessed(state.iterations() * kPostRows);
}

void sqliteRefresh(benchmark::State& state, Env& env) {
    sqlite3_stmt* stmt = env.raw->prepare("select * from t10k");
    RawResult result = sqliteReadAll(*env.raw, stmt);
    expectRaw(result, kRefreshRows);
    for (auto _ : state) {
        // The new rows are read completely before the assignment frees the old ones, so two sets
        // exist for a moment and the freeing falls within the measured time.
        result = sqliteReadAll(*env.raw, stmt);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRefreshRows);
}

// PostgreSQL.

void pgRawRead(benchmark::State& state, Env& env, const char* name, const char* sql, int rows) {
    // The statement lives in the server session under its name, so a later repetition finds it
    // there and skips the prepare.
    env.prepare(name, sql, 0);
    expectRaw(pgReadAll(env.pgRaw, name), rows);
    for (auto _ : state) {
        RawResult result = pgReadAll(env.pgRaw, name);
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void pgRead(benchmark::State& state, Env& env) {
    pgRawRead(state, env, "bench_read", "select * from t", kReadRows);
}

void pgPost(benchmark::State& state, Env& env) {
    // The count given must cover the parameters $1 to $7 that insertSql writes.
    env.prepare("bench_insert", insertSql("t2", true), kColumnCount);
    for (auto _ : state) {
        state.PauseTiming();
        env.clearPostTable();
        state.ResumeTiming();
        // Each row is sent and answered before the next one goes out, and each commits by itself,
        // as in the SQLite loop.
        for (const SourceRow& r : postRows()) pgInsertRow(env.pgRaw, "bench_insert", r);
    }
    expectRaw(env.readPosted(), kPostRows);
    state.SetItemsProcessed(state.iterations() * kPostRows);
}

void pgRefresh(benchmark::State& state, Env& env) {
    env.prepare("bench_refresh", "select * from t10k", 0);
    // Declared outside the loop, so that every run replaces an existing set of rows as a refresh
    // does.
    RawResult result = pgReadAll(env.pgRaw, "bench_refresh");
    expectRaw(result, kRefreshRows);
    for (auto _ : state) {
        result = pgReadAll(env.pgRaw, "bench_refresh");
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRefreshRows);
}

}  // namespace

int main(int argc, char** argv) {
    using torva::bench::atMost;
    using torva::bench::perEngine;
    // qgetenv returns an empty array both for an unset TZ and for one set to nothing, so the next
    // line asks separately whether it is set.
    const QByteArray tz = qgetenv("TZ");
    benchmark::AddCustomContext("TZ", qEnvironmentVariableIsSet("TZ") ? tz.toStdString() : "(unset)");
    // Three repetitions, interleaved at random with the other benchmarks, so a slow spell of the
    // machine does not fall on one side of a pair only; the table uses their median.
    torva::bench::BenchRun<Env> run;
    run.pgDatabase = "torva_bench_datapath";
    run.schema = false;
    run.repetitions = 3;
    run.interleave = true;
    run.decimals = 2;
    // Each entry sets our function beside its raw twin for the engine in use. A bound of 1.3 lets
    // ours take 130 ms where the raw engine takes 100; the post pair has an empty list, so its
    // ratio is given without a limit.
    const std::vector<torva::bench::BenchPair<Env>> pairs = {
        {"Read100k",
         "Dataset::open, 100,000 rows",
         oursRead,
         perEngine(sqliteRead, pgRead),
         {atMost(1.3)},
         5},
        {"Post10k", "10,000 appends and posts", oursPost, perEngine(sqlitePost, pgPost), {}, 3},
        {"Refresh10k",
         "Dataset::refresh, 10,000 rows",
         oursRefresh,
         perEngine(sqliteRefresh, pgRefresh),
         {atMost(1.3)},
         20}};
    return torva::bench::benchMain<QCoreApplication, Env>(argc, argv, run, pairs);
}
