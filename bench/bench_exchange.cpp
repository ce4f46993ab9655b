// The data exchange over 100,000 rows of a 20-column table, each figure of ours beside the raw engine
// doing the same work in the same run (sqlite3's C API; libpq when TORVA_TEST_PG names a server):
// - the direct transfer: PSd_ImportData from a plant's database into the business database, beside
//   reading the rows from the plant and inserting them in one transaction with one prepared statement;
// - the FTP transfer's export: the transfer query's rows saved as a transfer file, beside reading them;
// - its import: the file loaded and its rows appended in one transaction (the per-row log lines
//   included), beside inserting rows already in memory with one prepared statement;
// - the transfer-file codec alone, each way, and the upload and download of the file over loopback
//   (pyftpdlib under /usr/bin/python3), reported on their own.
// Each run first empties the target, on both sides. The ratio tables (median wall time) and the
// bound lines end the output: the direct transfer within 2 times the raw engine.
#include "bench/benchmain.h"
#include "dispatch/USdImportDataFTP.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"
#include "framework/platform/adtg.h"
#include "framework/platform/exchangefile.h"
#include "framework/platform/ftp.h"
#include "server/server.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::bench::pgConnect;
using torva::bench::pgExec;
using torva::bench::sqliteExec;

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;

constexpr int kRows = 100000;
constexpr int kColumns = 20;

std::string tableDdl(const std::string& name) {
    std::string ddl = "create table " + name + " (id integer primary key";
    for (int i = 1; i < kColumns; ++i)
        ddl += i % 3 == 0 ? ", n" + std::to_string(i) + " numeric(18,4)"
                          : ", s" + std::to_string(i) + " varchar(40)";
    return ddl + ")";
}

std::string columnName(int i) {
    return i == 0 ? std::string("id") : (i % 3 == 0 ? "n" : "s") + std::to_string(i);
}

std::string insertSql(const std::string& table, bool postgres) {
    std::string cols, values;
    for (int i = 0; i < kColumns; ++i) {
        cols += (i ? ", " : "") + columnName(i);
        values += (i ? ", " : "") + (postgres ? "$" + std::to_string(i + 1) : std::string("?"));
    }
    return "insert into " + table + " (" + cols + ") values (" + values + ")";
}

std::string cellText(int row, int column) {
    if (column == 0)
        return std::to_string(row);
    if (column % 3 == 0)
        return std::to_string(row % 997) + "." + std::to_string(column);
    return "值" + std::to_string(row * 31 % 100003) + "-" + std::to_string(column);
}

// Our side: the two connections of a site and the catalogue row the transfer reads.
struct Site {
    ConnectionSettings settings;
    std::unique_ptr<Connection> biz;
    std::unique_ptr<Connection> plant;
};

void prepareSite(Site& site, const ConnectionSettings& plantSettings) {
    site.biz = std::make_unique<Connection>(Database::Business);
    site.biz->open(site.settings, true);
    site.biz->session = [](const QString& name) -> QVariant {
        return name == QLatin1String("factprop") ? 3 : QVariant();
    };
    for (const char* ddl : {"create table VuzDb.pub_factory (factid varchar(2) primary key, serverip "
                            "varchar(100), dbname varchar(100))",
                            "create table VuzDb.Sd_ImportSource (tabName varchar(50) primary key, tabCnName "
                            "varchar(100), tranOPT integer, "
                            "PkName varchar(100), TSQL text, DSQL text, FName varchar(50))"})
        site.biz->exec(QString::fromUtf8(ddl));
    site.biz->exec(QString::fromStdString(tableDdl("VuzDb.t20")));
    site.biz->exec(QStringLiteral("insert into pub_factory values ('03', :ip, 'plant')"),
                   {{QStringLiteral("ip"), plantSettings.server}});
    site.biz->exec(
        QStringLiteral("insert into Sd_ImportSource values ('t20', 't20', 1, 'id', 'select * from t20', "
                       "'delete from t20', 'T20')"));
    site.plant = std::make_unique<Connection>(Database::Business);
    site.plant->open(plantSettings, true);
    site.plant->exec(QString::fromStdString(tableDdl("VuzDb.t20")));
    site.plant->begin();
    QStringList names;
    for (int c = 0; c < kColumns; ++c) names << QStringLiteral(":c%1").arg(c);
    QString insert = QString::fromStdString(insertSql("t20", false));
    for (int c = 0; c < kColumns; ++c) insert.replace(insert.indexOf(QLatin1Char('?')), 1, names[c]);
    for (int r = 1; r <= kRows; ++r) {
        torva::db::Params values;
        for (int c = 0; c < kColumns; ++c)
            values.add(QStringLiteral("c%1").arg(c), QString::fromStdString(cellText(r, c)));
        site.plant->exec(insert, values);
    }
    site.plant->commit();
}

void transferOurs(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("PSd_ImportData"));
    const QDateTime day(QDate(2026, 12, 16), QTime());
    proc.addParam(QStringLiteral("@Factid"), torva::db::ParamType::Text, 2, torva::db::ParamDir::Input,
                  QStringLiteral("03"));
    proc.addParam(QStringLiteral("@tabName"), torva::db::ParamType::Text, 50, torva::db::ParamDir::Input,
                  QStringLiteral("t20"));
    proc.addParam(QStringLiteral("@userid"), torva::db::ParamType::Text, 10, torva::db::ParamDir::Input,
                  QStringLiteral("0001"));
    proc.addParam(QStringLiteral("@bdate"), torva::db::ParamType::Date, 0, torva::db::ParamDir::Input, day);
    proc.addParam(QStringLiteral("@edate"), torva::db::ParamType::Date, 0, torva::db::ParamDir::Input, day);
    proc.addParam(QStringLiteral("@tranOpt"), torva::db::ParamType::Integer, 0, torva::db::ParamDir::Input,
                  1);
    proc.execute();
}

// The FTP transfer's two database parts on our side, as the screen runs them.
void exportOurs(Connection& plant, const QString& path) {
    torva::platform::exportQueryToFile(plant, QStringLiteral("select * from t20"), {}, QStringLiteral("t20"),
                                       path);
}

void importOurs(Connection& biz, const QString& path) {
    torva::platform::TablegramReader table(torva::platform::loadTablegramBytes(path));
    QStringList log;
    torva::platform::importRowsToTable(
        biz, table, QStringLiteral("t20"), QStringLiteral("select * from t20"), {},
        QStringLiteral("delete from t20"), {}, [&log](const QString& line) {
            log << torva::dispatch::currentFtpLogStamp() + QStringLiteral("  ") + line;
        });
    if (log.size() != 2 * kRows)
        throw std::runtime_error("import logged the wrong number of lines");
}

// SQLite.

struct SqliteEnv {
    QTemporaryDir dir;
    Site site;
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    std::string rawTable = "r20";
    ~SqliteEnv() {
        sqlite3_close(source);
        sqlite3_close(target);
    }
};
std::unique_ptr<SqliteEnv> sqliteEnv;

SqliteEnv& sqlite() {
    if (!sqliteEnv) {
        auto env = std::make_unique<SqliteEnv>();
        const QString plantFolder = QDir(env->dir.path()).filePath(QStringLiteral("plant"));
        QDir().mkpath(plantFolder);
        env->site.settings.server = env->dir.path();
        env->site.settings.sysDb = QStringLiteral("bench_sys");
        env->site.settings.bizDb = QStringLiteral("bench_biz");
        ConnectionSettings plant;
        plant.server = plantFolder;
        plant.sysDb = plant.bizDb = QStringLiteral("plant");
        plant.withOther = false;
        Connection sys(Database::System);
        sys.open(env->site.settings, true);
        prepareSite(env->site, plant);
        sqlite3_open(QString(plantFolder + QStringLiteral("/plant.db")).toStdString().c_str(), &env->source);
        sqlite3_open(QString(env->dir.path() + QStringLiteral("/bench_biz.db")).toStdString().c_str(),
                     &env->target);
        for (sqlite3* db : {env->source, env->target})
            sqliteExec(db, "pragma journal_mode=wal; pragma synchronous=normal");
        sqliteExec(env->target, tableDdl(env->rawTable));
        sqliteEnv = std::move(env);
    }
    return *sqliteEnv;
}

void BM_SQLite_Transfer100k_Ours(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) transferOurs(*env.site.biz);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SQLite_Transfer100k_Raw(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) {
        sqliteExec(env.target, "begin immediate");
        sqliteExec(env.target, "delete from " + env.rawTable);
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(env.source, "select * from t20", -1, &select, nullptr);
        sqlite3_prepare_v2(env.target, insertSql(env.rawTable, false).c_str(), -1, &insert, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < kColumns; ++c)
                sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(env.target));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        sqliteExec(env.target, "commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

QString sqliteFile() {
    return QDir(sqlite().dir.path()).filePath(QStringLiteral("0320261216T20.TXT"));
}

void BM_SQLite_Export100k_Ours(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) exportOurs(*env.site.plant, sqliteFile());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SQLite_Export100k_Raw(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(env.source, "select * from t20", -1, &select, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < kColumns; ++c) {
                sqlite3_column_text(select, c);
                bytes += size_t(sqlite3_column_bytes(select, c));
            }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SQLite_Import100k_Ours(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    if (!QFile::exists(sqliteFile()))
        exportOurs(*env.site.plant, sqliteFile());
    for (auto _ : state) importOurs(*env.site.biz, sqliteFile());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SQLite_Import100k_Raw(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    std::vector<std::string> cells;
    cells.reserve(size_t(kRows) * kColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) cells.push_back(cellText(r, c));
    for (auto _ : state) {
        sqliteExec(env.target, "begin immediate");
        sqliteExec(env.target, "delete from " + env.rawTable);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(env.target, insertSql(env.rawTable, false).c_str(), -1, &insert, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const std::string& v = cells[size_t(r) * kColumns + size_t(c)];
                sqlite3_bind_text(insert, c + 1, v.data(), int(v.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(env.target));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqliteExec(env.target, "commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The codec alone, on the rows of the plant's table in memory.
struct CodecEnv {
    std::vector<std::pair<QString, torva::platform::AdtgKind>> columns;
    std::vector<std::vector<QVariant>> rows;
    QByteArray file;
};
CodecEnv& codec() {
    static CodecEnv env = [] {
        CodecEnv e;
        const torva::db::ResultSet r = sqlite().site.plant->select(QStringLiteral("select * from t20"));
        for (const auto& c : r.columns) e.columns.emplace_back(c.name, torva::platform::AdtgKind::Unknown);
        e.rows = r.rows;
        e.file = torva::platform::writeTablegram(QStringLiteral("t20"), e.columns, e.rows);
        return e;
    }();
    return env;
}

void BM_Codec_Write100k(benchmark::State& state) {
    CodecEnv& env = codec();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            torva::platform::writeTablegram(QStringLiteral("t20"), env.columns, env.rows));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Codec_Read100k(benchmark::State& state) {
    CodecEnv& env = codec();
    for (auto _ : state) benchmark::DoNotOptimize(torva::platform::readTablegram(env.file));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A loopback FTP server with a throw-away account over a temporary folder.
struct FtpEnv {
    QTemporaryDir dir;
    QProcess server;
    int port = 0;
    torva::platform::FtpClient client;
    QString file;
    ~FtpEnv() {
        server.kill();
        server.waitForFinished(5000);
    }
};
std::unique_ptr<FtpEnv> ftpEnv;

FtpEnv& ftp() {
    if (!ftpEnv) {
        auto env = std::make_unique<FtpEnv>();
        QFile script(env->dir.filePath(QStringLiteral("server.py")));
        script.open(QIODevice::WriteOnly);
        script.write(
            "import sys\nfrom pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler\nfrom pyftpdlib.servers import FTPServer\n"
            "import logging\nlogging.basicConfig(level=logging.ERROR)\n"
            "a = DummyAuthorizer()\na.add_user('bench', sys.argv[2], sys.argv[1], perm='elradfmwMT')\n"
            "FTPHandler.authorizer = a\ns = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
            "print(s.address[1], flush=True)\ns.serve_forever()\n");
        script.close();
        const QString root = env->dir.filePath(QStringLiteral("root"));
        QDir().mkpath(root);
        const QString password = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
        env->server.start(QStringLiteral("/usr/bin/python3"), {script.fileName(), root, password});
        if (!env->server.waitForStarted(10000) || !env->server.waitForReadyRead(20000))
            throw std::runtime_error("the loopback FTP server did not start");
        env->port = QString::fromLatin1(env->server.readLine()).trimmed().toInt();
        env->client.connectTo(QStringLiteral("127.0.0.1"), env->port, QStringLiteral("bench"), password);
        env->file = env->dir.filePath(QStringLiteral("0320261216T20.TXT"));
        QFile out(env->file);
        out.open(QIODevice::WriteOnly);
        out.write(codec().file);
        ftpEnv = std::move(env);
    }
    return *ftpEnv;
}

void BM_Ftp_Upload100k(benchmark::State& state) {
    FtpEnv& env = ftp();
    for (auto _ : state) env.client.put(env.file, QStringLiteral("0320261216T20.TXT"));
    state.SetBytesProcessed(state.iterations() * codec().file.size());
}

void BM_Ftp_Download100k(benchmark::State& state) {
    FtpEnv& env = ftp();
    if (env.client.size(QStringLiteral("0320261216T20.TXT")) < 0)
        env.client.put(env.file, QStringLiteral("0320261216T20.TXT"));
    const QString local = env.dir.filePath(QStringLiteral("down.TXT"));
    for (auto _ : state) env.client.get(QStringLiteral("0320261216T20.TXT"), local);
    state.SetBytesProcessed(state.iterations() * codec().file.size());
}

// PostgreSQL.

struct PgEnv {
    Site site;
    PGconn* raw = nullptr;
    std::string database = "torva_bench_exchange";
    ~PgEnv() { PQfinish(raw); }
};
std::unique_ptr<PgEnv> pgEnv;

PgEnv& pg() {
    if (!pgEnv) {
        auto env = std::make_unique<PgEnv>();
        PGconn* admin = pgConnect("postgres");
        pgExec(admin, "drop database if exists " + env->database);
        pgExec(admin, "create database " + env->database);
        PQfinish(admin);
        env->raw = pgConnect(env->database);
        pgExec(env->raw, "create schema bench_sys; create schema bench_biz; create schema plant");
        ConnectionSettings& s = env->site.settings;
        s.server = qEnvironmentVariable("TORVA_TEST_PG");
        s.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres"));
        s.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD");
        s.pgDatabase = QString::fromStdString(env->database);
        s.sysDb = QStringLiteral("bench_sys");
        s.bizDb = QStringLiteral("bench_biz");
        ConnectionSettings plant = s;
        plant.sysDb = plant.bizDb = QStringLiteral("plant");
        plant.withOther = false;
        prepareSite(env->site, plant);
        pgExec(env->raw, tableDdl("bench_biz.r20"));
        pgEnv = std::move(env);
    }
    return *pgEnv;
}

void BM_PostgreSQL_Transfer100k_Ours(benchmark::State& state) {
    PgEnv& env = pg();
    for (auto _ : state) transferOurs(*env.site.biz);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PostgreSQL_Transfer100k_Raw(benchmark::State& state) {
    PgEnv& env = pg();
    // Named: the simple-protocol select below would drop an unnamed statement.
    static const bool prepared = [&env] {
        PGresult* r =
            PQprepare(env.raw, "transfer_insert", insertSql("bench_biz.r20", true).c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error(message);
        return true;
    }();
    (void)prepared;
    for (auto _ : state) {
        PGresult* rows = PQexec(env.raw, "select * from plant.t20");
        pgExec(env.raw, "begin");
        pgExec(env.raw, "delete from bench_biz.r20");
        const int n = PQntuples(rows);
        const char* values[kColumns];
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < kColumns; ++c)
                values[c] = PQgetisnull(rows, r, c) ? nullptr : PQgetvalue(rows, r, c);
            PGresult* done =
                PQexecPrepared(env.raw, "transfer_insert", kColumns, values, nullptr, nullptr, 0);
            if (PQresultStatus(done) != PGRES_COMMAND_OK)
                throw std::runtime_error(PQresultErrorMessage(done));
            PQclear(done);
        }
        pgExec(env.raw, "commit");
        PQclear(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

QString pgFile() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("0320261216T20.TXT"));
}

void BM_PostgreSQL_Export100k_Ours(benchmark::State& state) {
    PgEnv& env = pg();
    for (auto _ : state) exportOurs(*env.site.plant, pgFile());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PostgreSQL_Export100k_Raw(benchmark::State& state) {
    PgEnv& env = pg();
    for (auto _ : state) {
        PGresult* rows = PQexec(env.raw, "select * from plant.t20");
        size_t bytes = 0;
        const int n = PQntuples(rows);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < kColumns; ++c) bytes += size_t(PQgetlength(rows, r, c));
        PQclear(rows);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PostgreSQL_Import100k_Ours(benchmark::State& state) {
    PgEnv& env = pg();
    if (!QFile::exists(pgFile()))
        exportOurs(*env.site.plant, pgFile());
    for (auto _ : state) importOurs(*env.site.biz, pgFile());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PostgreSQL_Import100k_Raw(benchmark::State& state) {
    PgEnv& env = pg();
    static const bool prepared = [&env] {
        PGresult* r =
            PQprepare(env.raw, "import_insert", insertSql("bench_biz.r20", true).c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error(message);
        return true;
    }();
    (void)prepared;
    std::vector<std::string> cells;
    cells.reserve(size_t(kRows) * kColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) cells.push_back(cellText(r, c));
    for (auto _ : state) {
        pgExec(env.raw, "begin");
        pgExec(env.raw, "delete from bench_biz.r20");
        const char* values[kColumns];
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) values[c] = cells[size_t(r) * kColumns + size_t(c)].c_str();
            PGresult* done = PQexecPrepared(env.raw, "import_insert", kColumns, values, nullptr, nullptr, 0);
            if (PQresultStatus(done) != PGRES_COMMAND_OK)
                throw std::runtime_error(PQresultErrorMessage(done));
            PQclear(done);
        }
        pgExec(env.raw, "commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    torva::server::registerProcedures();
    benchmark::Initialize(&argc, argv);
    auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    add("BM_SQLite_Transfer100k_Ours", BM_SQLite_Transfer100k_Ours);
    add("BM_SQLite_Transfer100k_Raw", BM_SQLite_Transfer100k_Raw);
    add("BM_SQLite_Export100k_Ours", BM_SQLite_Export100k_Ours);
    add("BM_SQLite_Export100k_Raw", BM_SQLite_Export100k_Raw);
    add("BM_SQLite_Import100k_Ours", BM_SQLite_Import100k_Ours);
    add("BM_SQLite_Import100k_Raw", BM_SQLite_Import100k_Raw);
    add("BM_Codec_Write100k", BM_Codec_Write100k);
    add("BM_Codec_Read100k", BM_Codec_Read100k);
    add("BM_Ftp_Upload100k", BM_Ftp_Upload100k);
    add("BM_Ftp_Download100k", BM_Ftp_Download100k);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
    } else {
        add("BM_PostgreSQL_Transfer100k_Ours", BM_PostgreSQL_Transfer100k_Ours);
        add("BM_PostgreSQL_Transfer100k_Raw", BM_PostgreSQL_Transfer100k_Raw);
        add("BM_PostgreSQL_Export100k_Ours", BM_PostgreSQL_Export100k_Ours);
        add("BM_PostgreSQL_Export100k_Raw", BM_PostgreSQL_Export100k_Raw);
        add("BM_PostgreSQL_Import100k_Ours", BM_PostgreSQL_Import100k_Ours);
        add("BM_PostgreSQL_Import100k_Raw", BM_PostgreSQL_Import100k_Raw);
    }
    // The benchmarks above are registered here with their own environments; the pairs only give the
    // harness's report its tables and bounds (a pair with another side needs a body to say so). The
    // codec's and the FTP transfer's figures stand in the console output above the tables.
    using torva::bench::BenchDb;
    torva::bench::BenchRun<BenchDb> run;
    const torva::bench::Body<BenchDb> registered([](BenchDb&) {});
    const std::vector<torva::bench::BenchPair<BenchDb>> pairs = {
        {"Transfer100k", "direct transfer, 100,000 rows", registered, registered, {torva::bench::atMost(2)}},
        {"Export100k", "file export, 100,000 rows", registered, registered, {}},
        {"Import100k", "file import, 100,000 rows", registered, registered, {}}};
    torva::bench::harness::Reporter<BenchDb> reporter("bench_exchange", run, pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ftpEnv.reset();
    sqliteEnv.reset();
    pgEnv.reset();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
