// The consumption import of one plant day: three mixers of 10,000 batch-material rows each, read
// from SQLite files through the SQLite ODBC driver (plant-database access over Qt's ODBC driver),
// copied row by row into their staging tables in one transaction and booked by
// PMM_ImportUseMaterilData, as the consumption screen does. Beside it a plain loop through the raw
// engines: the rows fetched with the ODBC API, inserted in one transaction of the raw engine
// (sqlite3's C API; libpq when TORVA_TEST_PG names a server), then one INSERT … SELECT … GROUP BY
// making the per-mix rows. A table of ours/raw ratios (median wall time) ends the output.
#include "bench/benchmain.h"
#include "framework/db/bulkrun.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"
#include "framework/platform/plantdb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using torva::bench::pgExec;
using torva::bench::sqliteExec;
using torva::db::Connection;
using torva::db::Database;

// The run copies kMixers * kRows = 30,000 rows in all, and importOurs throws if its count differs.
constexpr int kMixers = 3;
constexpr int kRows = 10000;  // per mixer: 1,250 batches of 8 materials
// The day is compared as text with fdate, so the form year-month-day has to stay. fill builds the
// same day again as a QDate for the consumption document, and both must change together.
constexpr const char* kDay = "2026-05-12";
// kNames and kMats are read in parallel: name i is what the plant file holds, material i what fill
// maps it to in MM_BanJiSPC. Both need eight entries, because the rows pick them with i % 8.
const char* const kNames[] = {"水泥", "粉煤灰", "矿粉", "砂", "石", "外加剂", "水", "水泥2"};
const char* const kMats[] = {"C1", "F1", "K", "S1", "G1", "AE01", "W1", "C2"};

// The placeholder is no bound parameter. importOurs and odbcFetch each replace the text
// "=:#tdate#", equals sign included, with a quoted day before the query is sent.
constexpr const char* kSourceSql =
    "select fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty from batches where fdate=:#tdate#";
// The same columns in the same order as in kSourceSql, because importOurs copies each fetched row
// into the insert by position.
constexpr const char* kColumns = "fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty";

// A mixer's file, its columns typed as a control system's tables are: its day's rows and as many
// of the day before.
void writePlantFile(const std::string& path, int mixer) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot write a plant file");
    sqliteExec(
        db,
        "create table batches (fbatchno varchar(30), fdate varchar(10), fscbt varchar(10), fphbno "
        "varchar(30), ftpz varchar(20), fbcfsc numeric(8,2), fpzgg varchar(50), pbqty numeric(10,2), qty "
        "numeric(10,2))");
    // One transaction holds all 20,000 inserts of the file; outside it SQLite would commit each
    // insert by itself.
    sqliteExec(db, "begin");
    sqlite3_stmt* insert = nullptr;
    // The literal 2 fills fbcfsc, so eight parameters serve nine columns and parameter 6 is fpzgg,
    // the seventh column.
    sqlite3_prepare_v2(db, "insert into batches values (?, ?, ?, ?, ?, 2, ?, ?, ?)", -1, &insert, nullptr);
    // Both days get the same batch numbers and quantities, so only the filter on fdate keeps the
    // earlier day out of the import.
    for (const char* day : {"2026-05-11", kDay}) {
        for (int i = 0; i < kRows; ++i) {
            std::string batch = "B";
            // Eight consecutive rows share a batch and a mix, and the mixes repeat every five
            // batches. For mixer 2, i = 59 gives i / 8 = 7, hence batch "B2-7" and mix "PB02".
            batch.append(std::to_string(mixer)).append("-").append(std::to_string(i / 8));
            std::string mix = "PB0";
            mix.append(std::to_string(i / 8 % 5));
            sqlite3_bind_text(insert, 1, batch.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, day, -1, SQLITE_STATIC);
            // SQLITE_TRANSIENT makes SQLite copy the text at once. The temporary string is gone
            // when this statement ends, before sqlite3_step reads the binding. The literals bound
            // as SQLITE_STATIC outlive the step.
            sqlite3_bind_text(insert, 3, std::to_string(mixer).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, mix.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, "C30", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, kNames[i % 8], -1, SQLITE_STATIC);
            // The quantity depends on the material alone, the next one also on the row: i = 11
            // gives i % 8 = 3 and i % 3 = 2, so pbqty is 250 and qty 253.
            sqlite3_bind_double(insert, 7, 100 + i % 8 * 50);
            sqlite3_bind_double(insert, 8, 101 + i % 8 * 50 + i % 3);
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            // A stepped statement has to be reset before it takes new bindings for the next row.
            sqlite3_reset(insert);
        }
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(insert);
    sqliteExec(db, "commit");
    sqlite3_close(db);
}

struct Plant {
    // QTemporaryDir deletes the directory with its files when it is destroyed, so the paths in
    // files are good only while this object lives.
    QTemporaryDir dir;
    std::vector<std::string> files;
    Plant() {
        for (int m = 1; m <= kMixers; ++m) {
            files.push_back(dir.filePath(QStringLiteral("mixer%1.db").arg(m)).toStdString());
            writePlantFile(files.back(), m);
        }
    }
};

Plant& plant() {
    // Built on the first call and kept until the program ends. Later calls return the same files,
    // so our import and the raw loops read identical data.
    static Plant p;
    return p;
}

// The settings, silos and mixer map of plant 01 and a consumption document of the day.
void fill(Connection& biz) {
    biz.begin();
    for (int m = 1; m <= kMixers; ++m)
        biz.exec(
            QStringLiteral("insert into MM_UseParm (compid, factid, BJNO, DType, tTabName, ConStr, TSQL) "
                           "values ('01', '01', :b, 'SQLServer', :t, :c, :s)"),
            {{QStringLiteral("b"), QString::number(m)},
             {QStringLiteral("t"), QStringLiteral("mm_usetmp_%1").arg(m)},
             {QStringLiteral("c"), QString(QStringLiteral("Driver=SQLite3;Database=") +
                                           QString::fromStdString(plant().files[size_t(m - 1)]))},
             {QStringLiteral("s"), QString::fromLatin1(kSourceSql)}});
    // Each material gets one silo, such as "SC1" for C1, and one row mapping its plant name to its
    // id. groupSql joins on that mapping too, so a name left out here would vanish from the raw
    // result.
    for (int i = 0; i < 8; ++i) {
        const QString mat = QString::fromLatin1(kMats[i]);
        biz.exec(
            QStringLiteral("insert into MM_Stock (stkid, factid, matid, curqty, onoff) values (:s, '01', :m, "
                           "0, 'Y')"),
            {{QStringLiteral("s"), QString(QStringLiteral("S") + mat)}, {QStringLiteral("m"), mat}});
        biz.exec(QStringLiteral("insert into MM_BanJiSPC (factid, fpzgg, matid) values ('01', :n, :m)"),
                 {{QStringLiteral("n"), QString::fromUtf8(kNames[i])}, {QStringLiteral("m"), mat}});
    }
    biz.exec(QStringLiteral("insert into MM_Used (Useid, Usedate, Factid) values ('U1', :d, '01')"),
             {{QStringLiteral("d"), QDateTime(QDate(2026, 5, 12), QTime(0, 0))}});
    // Besides the eight source columns the tables carry BJNO, compid and factid, which importOurs
    // supplies itself.
    for (int m = 1; m <= kMixers; ++m)
        biz.exec(
            QStringLiteral("create table VuzDb.mm_usetmp_%1 (fbatchno varchar(30), fscbt varchar(10), fphbno "
                           "varchar(30), ftpz varchar(20), fbcfsc numeric(18,2), fpzgg varchar(50), pbqty "
                           "numeric(18,4), qty numeric(18,4), BJNO varchar(2), compid varchar(2), factid "
                           "varchar(2))")
                .arg(m));
    biz.commit();
    biz.forgetTableInfo();
}

// Ours: what the consumption screen does for the document, in one transaction.
size_t importOurs(Connection& biz) {
    size_t copied = 0;
    torva::db::Transaction t(biz);
    // The update changes no value; its effect is the write lock it takes before the settings are
    // read. In PostgreSQL that locks the matching rows, in SQLite the database against other
    // writers.
    biz.exec(QStringLiteral("update MM_UseParm set BJNO = BJNO where factid = '01' and compid = '01'"));
    const torva::db::ResultSet parms = biz.select(
        QStringLiteral("select BJNO, tTabName, ConStr, TSQL from MM_UseParm where factid = '01' and "
                       "compid = '01' order by BJNO"));
    for (const torva::db::Row& parm : parms.rows) {
        // PostgreSQL matches a quoted name by exact case and folds unquoted ones to lower case, so
        // the lower-case spelling stored by fill matters here.
        const QString table = QLatin1Char('"') + parm[1].toString() + QLatin1Char('"');
        // Emptying the table first keeps repeated runs from piling up rows.
        biz.exec(QStringLiteral("delete from ") + table);
        torva::platform::PlantDatabase source;
        source.open(parm[2].toString());
        QString sql = parm[3].toString();
        sql.replace(QStringLiteral("=:#tdate#"), QStringLiteral("='%1'").arg(QLatin1String(kDay)));
        const torva::platform::PlantRows rows = source.select(sql, 200000);
        const QString insert = QStringLiteral(
                                   "insert into %1 (%2, bjno, compid, factid) values (:c0, :c1, :c2, "
                                   ":c3, :c4, :c5, :c6, :c7, :bjno, '01', '01')")
                                   .arg(table, QLatin1String(kColumns));
        // Slots 0 to 7 are overwritten for every row, while slot 8 keeps the mixer's number for
        // the whole table. The order follows the placeholders :c0 to :c7, then :bjno. A source
        // query returning more than eight columns would overwrite the mixer number and then run
        // past the end.
        std::vector<QVariant> values(9);
        values[8] = parm[0].toString();
        for (const auto& row : rows.rows) {
            std::copy(row.begin(), row.end(), values.begin());
            torva::db::execValues(biz, insert, values);
            ++copied;
        }
    }
    using torva::db::ParamDir;
    using torva::db::ParamType;
    // The procedure runs after the loop, when all three staging tables are filled. Its plant, day
    // and document id have to agree with the rows fill wrote: '01', the day kDay and 'U1'.
    torva::db::StoredProc proc(biz, QStringLiteral("PMM_ImportUseMaterilData"));
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@ddate"), ParamType::Text, 20, ParamDir::Input, QString::fromLatin1(kDay));
    proc.addParam(QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input, QStringLiteral("0001"));
    proc.addParam(QStringLiteral("@useid"), ParamType::Text, 30, ParamDir::Input, QStringLiteral("U1"));
    proc.execute();
    t.commit();
    if (copied != size_t(kMixers * kRows))
        throw std::runtime_error("the import copied another number of rows");
    return copied;
}

// The plain loop's ODBC side.

struct OdbcRow {
    // By position in kSourceSql, text[0] to text[3] hold fbatchno, fscbt, fphbno and ftpz, and
    // text[4] holds fpzgg. The numbers are fbcfsc, pbqty and qty.
    std::string text[6];
    double number[3];
};

void odbcCheck(SQLRETURN r, const char* what) {
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO && r != SQL_NO_DATA)
        throw std::runtime_error(std::string("ODBC: ") + what);
}

// The day's rows of a plant file through the ODBC API.
std::vector<OdbcRow> odbcFetch(const std::string& file) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    odbcCheck(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), "env");
    // The version has to be set before a connection handle is allocated from this environment, or
    // the driver manager rejects that allocation.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    odbcCheck(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), "dbc");
    std::string connect = "Driver=SQLite3;Database=" + file;
    // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a dialog.
    odbcCheck(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS, nullptr, 0,
                               nullptr, SQL_DRIVER_NOPROMPT),
              "connect");
    odbcCheck(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "stmt");
    std::string sql = std::string(kSourceSql);
    // The 9 is the length of "=:#tdate#". If the placeholder were missing from kSourceSql, find
    // would return npos and replace would throw std::out_of_range.
    sql.replace(sql.find("=:#tdate#"), 9, std::string("='") + kDay + "'");
    odbcCheck(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), "query");
    std::vector<OdbcRow> rows;
    char buffer[256];
    SQLLEN length = 0;
    while (SQLFetch(stmt) == SQL_SUCCESS) {
        OdbcRow row;
        // c walks the result columns while t and n count the texts and numbers stored so far.
        // Column 5 (fpzgg) comes after four texts and one number, so it lands in text[4]; column 7
        // lands in number[2].
        for (int c = 0, t = 0, n = 0; c < 8; ++c) {
            if (c == 4 || c == 6 || c == 7) {
                // A null column leaves v untouched, so it is stored as 0.
                SQLDOUBLE v = 0;
                SQLGetData(stmt, SQLUSMALLINT(c + 1), SQL_C_DOUBLE, &v, 0, &length);
                row.number[n++] = v;
            } else {
                SQLGetData(stmt, SQLUSMALLINT(c + 1), SQL_C_CHAR, buffer, sizeof buffer, &length);
                // For a null, length is negative, so null and empty text both become an empty
                // string. length counts the whole value, which therefore has to fit in the buffer.
                row.text[t++] = length > 0 ? std::string(buffer, size_t(length)) : std::string();
            }
        }
        rows.push_back(std::move(row));
    }
    // Handles are released in the reverse order of allocation, and the connection must be
    // disconnected before its handle can be freed.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return rows;
}

// The per-mix rows in one statement; %s the schema prefix.
std::string groupSql(const std::string& schema) {
    // With the rows written here this yields 3 mixers x 5 mixes x 8 materials = 120 rows. Each
    // sums 250 batches: for the first material pbqty is 250 * 100 / 1000 = 25. A second mapping
    // row with the same name and another material would add its own groups.
    std::string out =
        "insert into " + schema +
        "raw_usedbf (useid, fscbt, fphbno, ftpz, matid, pbqty, qty) "
        "select 'U1', s.fscbt, s.fphbno, s.ftpz, m.matid, sum(s.pbqty) / 1000, sum(s.qty) / 1000 "
        "from " +
        schema + "raw_staging s join " + schema +
        "MM_BanJiSPC m on m.factid = '01' and m.fpzgg = s.fpzgg group by s.fscbt, s.fphbno, s.ftpz, "
        "m.matid";
    return out;
}

// Both raw loops insert into raw_staging without naming columns, so its nine columns must keep
// this order, with bjno last.
constexpr const char* kRawTables =
    "create table raw_staging (fbatchno varchar(30), fscbt varchar(10), fphbno varchar(30), ftpz "
    "varchar(20), "
    "fbcfsc numeric(18,2), fpzgg varchar(50), pbqty numeric(18,4), qty numeric(18,4), bjno varchar(2));"
    "create table raw_usedbf (useid varchar(30), fscbt varchar(10), fphbno varchar(30), ftpz varchar(20), "
    "matid varchar(20), pbqty numeric(18,4), qty numeric(18,4))";

using torva::bench::Engine;
using Env = torva::bench::BenchDb;

size_t sqliteRaw(Env& env) {
    sqlite3* db = env.sqliteRaw;
    size_t copied = 0;
    sqliteExec(db, "begin");
    // Both tables are cleared inside the transaction, so each run starts empty and repeats the
    // same work.
    sqliteExec(db, "delete from raw_staging; delete from raw_usedbf");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into raw_staging values (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                       nullptr);
    for (int m = 0; m < kMixers; ++m) {
        const std::string bjno = std::to_string(m + 1);
        // The fetched vector lives until the loop over it ends, so a mixer's rows are all in
        // memory before the first is inserted.
        for (const OdbcRow& row : odbcFetch(plant().files[size_t(m)])) {
            // SQLITE_STATIC skips the copy: row and bjno stay alive and unchanged until
            // sqlite3_step has used them. Parameter 5 is a number, so the fifth text goes to
            // parameter 6.
            for (int i = 0; i < 4; ++i)
                sqlite3_bind_text(insert, i + 1, row.text[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 5, row.number[0]);
            sqlite3_bind_text(insert, 6, row.text[4].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 7, row.number[1]);
            sqlite3_bind_double(insert, 8, row.number[2]);
            sqlite3_bind_text(insert, 9, bjno.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(insert);
            ++copied;
        }
    }
    sqlite3_finalize(insert);
    sqliteExec(db, groupSql(""));
    sqliteExec(db, "commit");
    return copied;
}

size_t pgRaw(Env& env) {
    PGconn* conn = env.pgRaw;
    size_t copied = 0;
    pgExec(conn, "begin");
    pgExec(conn, "delete from raw_staging; delete from raw_usedbf");
    // The null type list leaves the server to infer each parameter's type from its target column.
    PGresult* prepared =
        PQprepare(conn, "raw_insert", "insert into raw_staging values ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                  9, nullptr);
    PQclear(prepared);
    for (int m = 0; m < kMixers; ++m) {
        const std::string bjno = std::to_string(m + 1);
        for (const OdbcRow& row : odbcFetch(plant().files[size_t(m)])) {
            // The parameters travel as text, and 250 becomes "250.000000". The strings need names
            // because values keeps only pointers, which must stay good until PQexecPrepared
            // returns.
            const std::string n0 = std::to_string(row.number[0]), n1 = std::to_string(row.number[1]),
                              n2 = std::to_string(row.number[2]);
            const char* values[] = {row.text[0].c_str(), row.text[1].c_str(), row.text[2].c_str(),
                                    row.text[3].c_str(), n0.c_str(),          row.text[4].c_str(),
                                    n1.c_str(),          n2.c_str(),          bjno.c_str()};
            PGresult* r = PQexecPrepared(conn, "raw_insert", 9, values, nullptr, nullptr, 0);
            // The status is read before PQclear frees the result. The error text belongs to the
            // connection, so it can still be read afterwards.
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(PQerrorMessage(conn));
            ++copied;
        }
    }
    pgExec(conn, groupSql(""));
    pgExec(conn, "commit");
    // A prepared statement lasts as long as its session, so without this the next run's PQprepare
    // would fail on the name already in use.
    pgExec(conn, "deallocate raw_insert");
    return copied;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<> run;
    run.pgDatabase = "torva_bench_mm_import";
    run.fill = fill;
    // The raw side's own staging tables beside ours (on the server, in the business schema).
    run.settle = [](Env& env) {
        if (env.engine == Engine::SQLite) {
            sqliteExec(env.sqliteRaw, kRawTables);
        } else {
            // The raw statements name their tables without a schema. This session setting makes
            // the tables created below, and MM_BanJiSPC in groupSql, resolve to bench_biz, so
            // pgRaw must use this same connection.
            pgExec(env.pgRaw, "set search_path to bench_biz");
            pgExec(env.pgRaw, kRawTables);
        }
    };
    run.repetitions = 3;
    return benchMain(argc, argv, run,
                     {{"Import",
                       "import, 3 mixers x 10,000 rows",
                       [](Env& env) { return importOurs(*env.biz); },
                       perEngine(sqliteRaw, pgRaw),
                       {atMost(2)},
                       3}});
}
