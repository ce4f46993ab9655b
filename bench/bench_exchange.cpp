// The data exchange over 100,000 rows of a 20-column table, each figure of ours beside the raw engine
// doing the same work in the same run (sqlite3's C API; libpq when TORVA_TEST_PG names a server):
// - the direct transfer: PSd_ImportData from a plant's database into the business database, beside
//   reading the rows from the plant and inserting them in one transaction with one prepared statement
//   (on PostgreSQL sent in pipeline mode, as ours sends them); both sides' rows are compared first;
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
#include <type_traits>
#include <vector>

namespace {

using torva::bench::pgConnect;
using torva::bench::pgExec;
using torva::bench::sqliteExec;

using torva::bench::BenchDb;
using torva::bench::Engine;
using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;

// Ids run from 1 to kRows in the plant's table and in importCells. The same number sets the
// throughput figures, the expected log length in importOurs and the counts transfersAgree insists
// on.
constexpr int kRows = 100000;
// Counts the id too, so the generated columns are 1 to 19. Bind loops and the libpq value arrays
// are sized by it.
constexpr int kColumns = 20;

// Builds the one layout shared by the plant's table, our target and the raw target. After id, a
// column whose number divides by 3 is numeric and the others are text: s1, s2, n3, s4 and so on.
// Since the transfers use select *, all three tables must keep the same columns in the same order.
std::string tableDdl(const std::string& name) {
    std::string ddl = "create table " + name + " (id integer primary key";
    for (int i = 1; i < kColumns; ++i)
        ddl += i % 3 == 0 ? ", n" + std::to_string(i) + " numeric(18,4)"
                          : ", s" + std::to_string(i) + " varchar(40)";
    return ddl + ")";
}

// Repeats the naming rule of tableDdl, so 0 gives id, 3 gives n3 and 4 gives s4. Change the two
// together, or the inserts name columns the table lacks.
std::string columnName(int i) {
    return i == 0 ? std::string("id") : (i % 3 == 0 ? "n" : "s") + std::to_string(i);
}

// Writes one placeholder per column in table order: $1 to $20 for PostgreSQL, question marks
// otherwise. prepareSite also takes the question-mark form and turns it into named parameters.
std::string insertSql(const std::string& table, bool postgres) {
    std::string cols, values;
    for (int i = 0; i < kColumns; ++i) {
        if (i) {
            cols += ", ";
            values += ", ";
        }
        cols += columnName(i);
        if (postgres)
            values.append("$").append(std::to_string(i + 1));
        else
            values += '?';
    }
    return "insert into " + table + " (" + cols + ") values (" + values + ")";
}

// A cell depends on its row and column alone, so any run can rebuild the same data. Row 1000 gives
// 3.3 in column 3 (1000 % 997 = 3) and 3.12 in column 12; with at most two decimals, numeric(18,4)
// holds them exactly. Row 1 gives 值31-1 in column 1. The largest product, 100000 * 31, stays well
// inside an int.
std::string cellText(int row, int column) {
    if (column == 0)
        return std::to_string(row);
    if (column % 3 == 0)
        return std::to_string(row % 997) + "." + std::to_string(column);
    return "值" + std::to_string(row * 31 % 100003) + "-" + std::to_string(column);
}

// The catalogue row the transfer reads in the business database, and the plant's table filled.
std::unique_ptr<Connection> prepareSite(Connection& biz, const ConnectionSettings& plantSettings) {
    // Answers factprop with 3 and any other name with a null value. It is set before the first
    // statement on this connection.
    biz.session = [](const QString& name) -> QVariant {
        return name == QLatin1String("factprop") ? 3 : QVariant();
    };
    // main switches run.schema off, and the catalogue tables are created here with the columns
    // that the two positional inserts below fill. Adding a column means extending those inserts.
    for (const char* ddl : {"create table VuzDb.pub_factory (factid varchar(2) primary key, serverip "
                            "varchar(100), dbname varchar(100))",
                            "create table VuzDb.Sd_ImportSource (tabName varchar(50) primary key, tabCnName "
                            "varchar(100), tranOPT integer, "
                            "PkName varchar(100), TSQL text, DSQL text, FName varchar(50))"})
        biz.exec(QString::fromUtf8(ddl));
    biz.exec(QString::fromStdString(tableDdl("VuzDb.t20")));
    // This row has to describe the database opened below: serverip repeats plantSettings.server,
    // and plant is the name Env puts into sysDb and bizDb. If they differed, the catalogue would
    // point away from the rows filled here.
    biz.exec(QStringLiteral("insert into pub_factory values ('03', :ip, 'plant')"),
             {{QStringLiteral("ip"), plantSettings.server}});
    // transferOurs finds its work under the key t20. The row carries both the query for the plant
    // and the delete for the target; without the delete, a second transfer would meet ids already
    // present.
    biz.exec(
        QStringLiteral("insert into Sd_ImportSource values ('t20', 't20', 1, 'id', 'select * from t20', "
                       "'delete from t20', 'T20')"));
    auto plant = std::make_unique<Connection>(Database::Business);
    plant->open(plantSettings, true);
    plant->exec(QString::fromStdString(tableDdl("VuzDb.t20")));
    // One transaction covers all 100,000 inserts, which spares a commit per row during the untimed
    // set-up.
    plant->begin();
    QStringList names;
    for (int c = 0; c < kColumns; ++c) names << QStringLiteral(":c%1").arg(c);
    QString insert = QString::fromStdString(insertSql("t20", false));
    // Each pass replaces the first question mark still left, so they become :c0, :c1 and onward
    // from left to right. The names contain no question mark, so a replaced one is never matched
    // again. The values below are added under the same names without the colon.
    for (int c = 0; c < kColumns; ++c) insert.replace(insert.indexOf(QLatin1Char('?')), 1, names[c]);
    for (int r = 1; r <= kRows; ++r) {
        torva::db::Params values;
        for (int c = 0; c < kColumns; ++c)
            values.add(QStringLiteral("c%1").arg(c), QString::fromStdString(cellText(r, c)));
        plant->exec(insert, values);
    }
    plant->commit();
    return plant;
}

// The codec alone, on the rows of the plant's table in memory.
struct CodecData {
    // Names and kinds in the order of the select, parallel to the cells of each row.
    std::vector<std::pair<QString, torva::platform::AdtgKind>> columns;
    std::vector<std::vector<QVariant>> rows;
    // The encoded form of the rows above: the input of codecRead, the content of the FTP upload
    // and the size behind the FTP byte rates.
    QByteArray file;
};

// A loopback FTP server with a throw-away account over a temporary folder.
struct FtpServer {
    // Declared first and so destroyed last: the folder holds the script and the served files, and
    // is removed after the process and the client are gone.
    QTemporaryDir dir;
    QProcess server;
    int port = 0;
    torva::platform::FtpClient client;
    QString file;
    explicit FtpServer(const QByteArray& content);
    // kill only asks for the end of the process. The wait of up to five seconds lets it exit
    // before QProcess and the temporary folder are destroyed.
    ~FtpServer() {
        server.kill();
        server.waitForFinished(5000);
    }
};

// Writes the server script, starts it, learns its port, logs in and lays out the local file to
// upload. A server that does not start or stays silent ends in an exception; the codec content
// must already exist.
FtpServer::FtpServer(const QByteArray& content) {
    QFile script(dir.filePath(QStringLiteral("server.py")));
    script.open(QIODevice::WriteOnly);
    // Binding to port 0 lets the system choose a free port, which the script prints for the
    // parent. The flush matters because Python buffers output to a pipe, and serve_forever would
    // otherwise keep the line back. The arguments are the served folder and then the password.
    script.write(
        "import sys\nfrom pyftpdlib.authorizers import DummyAuthorizer\n"
        "from pyftpdlib.handlers import FTPHandler\nfrom pyftpdlib.servers import FTPServer\n"
        "import logging\nlogging.basicConfig(level=logging.ERROR)\n"
        "a = DummyAuthorizer()\na.add_user('bench', sys.argv[2], sys.argv[1], perm='elradfmwMT')\n"
        "FTPHandler.authorizer = a\ns = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
        "print(s.address[1], flush=True)\ns.serve_forever()\n");
    script.close();
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(root);
    const QString password = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    server.start(QStringLiteral("/usr/bin/python3"), {script.fileName(), root, password});
    // Two separate waits: up to 10 seconds for the process to start and up to 20 for its first
    // output. The port is printed after the socket is bound, so a client that connects after
    // reading it finds a listener.
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(20000))
        throw std::runtime_error("the loopback FTP server did not start");
    port = QString::fromLatin1(server.readLine()).trimmed().toInt();
    client.connectTo(QStringLiteral("127.0.0.1"), port, QStringLiteral("bench"), password);
    // Kept beside the served root folder and not in it, so the file reaches the server only
    // through an upload.
    file = dir.filePath(QStringLiteral("0320261216T20.TXT"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(content);
}

// The business database (our target; the raw handle on it writes the raw side's table) and the
// plant's database the rows come from, through our layer and the raw engine.
struct Env : BenchDb {
    Env(Engine engine, const torva::bench::BenchSetup& setup);
    // Runs before the BenchDb base is torn down. The FTP server, the raw handle and the plant's
    // connection are released here in a fixed order; on PostgreSQL source stays null, and
    // sqlite3_close accepts null as a no-op.
    ~Env() override {
        ftpServer.reset();
        sqlite3_close(source);
        plant.reset();
    }

    std::unique_ptr<Connection> plant;
    sqlite3* source = nullptr;  // SQLite: the plant's file
    std::string rawTable;       // the raw side's target table
    QTemporaryDir files;        // the transfer file
    std::unique_ptr<CodecData> codecData;
    std::unique_ptr<FtpServer> ftpServer;

    // exportOurs writes this path and importOurs reads it, so the import depends on an earlier
    // export in the same Env.
    QString file() const { return files.filePath(QStringLiteral("0320261216T20.TXT")); }
    // Reads and encodes the plant's rows on the first call and keeps the result, so only the codec
    // and FTP benchmarks pay for it. The data is moved into the member once complete; if the
    // select or the encoding throws, the member stays empty and the next call starts again.
    CodecData& codec() {
        if (!codecData) {
            auto data = std::make_unique<CodecData>();
            const torva::db::ResultSet r = plant->select(QStringLiteral("select * from t20"));
            for (const auto& c : r.columns)
                data->columns.emplace_back(c.name, torva::platform::AdtgKind::Unknown);
            data->rows = r.rows;
            data->file = torva::platform::writeTablegram(QStringLiteral("t20"), data->columns, data->rows);
            codecData = std::move(data);
        }
        return *codecData;
    }
    // Starts the server on first use and shares it between upload and download. Callers fetch it
    // before their timed loop, which keeps the start-up out of the figures.
    FtpServer& ftp() {
        if (!ftpServer)
            ftpServer = std::make_unique<FtpServer>(codec().file);
        return *ftpServer;
    }
};

// Zero parameter types with a null list let the server infer each type from the target column. The
// message is copied before PQclear, which frees the text it points to.
void pgPrepare(PGconn* conn, const char* name, const std::string& sql) {
    PGresult* r = PQprepare(conn, name, sql.c_str(), 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok)
        throw std::runtime_error(message);
}

// Places the plant beside the business database the base class has opened: a subfolder with its
// own file on SQLite, a schema named plant in the same database on PostgreSQL. It then fills the
// plant and gives the raw side its own target table.
Env::Env(Engine engine, const torva::bench::BenchSetup& setup) : BenchDb(engine, setup) {
    ConnectionSettings plantSettings = settings;
    if (engine == Engine::SQLite) {
        plantSettings.server = QDir(settings.server).filePath(QStringLiteral("plant"));
        QDir().mkpath(plantSettings.server);
    } else {
        pgExec(pgRaw, "create schema plant");
    }
    plantSettings.sysDb = plantSettings.bizDb = QStringLiteral("plant");
    plantSettings.withOther = false;
    plant = prepareSite(*biz, plantSettings);
    if (engine == Engine::SQLite) {
        sqlite3_open(QString(plantSettings.server + QStringLiteral("/plant.db")).toStdString().c_str(),
                     &source);
        sqliteExec(source, setup.sqlitePragmas);
        rawTable = "r20";
        // The raw target sits in the same database as our t20, which lets transfersAgree compare
        // the two in a single query.
        sqliteExec(sqliteRaw, tableDdl(rawTable));
    } else {
        rawTable = "bench_biz.r20";
        pgExec(pgRaw, tableDdl(rawTable));
        // Named: the simple-protocol select of the transfer would drop an unnamed statement.
        pgPrepare(pgRaw, "transfer_insert", insertSql(rawTable, true));
        // Prepared after the table is created, because the server resolves table and columns while
        // preparing. pgImport refers to the statement by this name.
        pgPrepare(pgRaw, "import_insert", insertSql(rawTable, true));
    }
}

// Each body's loop, with the rows it handles counted.
template <class F>
torva::bench::Body<Env> rows(F f) {
    // Wraps a function handling the whole table once per iteration. A returned byte count goes to
    // DoNotOptimize so the compiler cannot drop the work behind it; a void function is simply
    // called. Ten iterations report 1,000,000 items.
    return torva::bench::Body<Env>([f](benchmark::State& state, Env& env) {
        for (auto _ : state) {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, Env&>>)
                f(env);
            else
                benchmark::DoNotOptimize(f(env));
        }
        state.SetItemsProcessed(state.iterations() * kRows);
    });
}

// Runs the transfer through the procedure. @Factid and @tabName select the two catalogue rows
// prepareSite inserted.
void transferOurs(Env& env) {
    torva::db::StoredProc proc(*env.biz, QStringLiteral("PSd_ImportData"));
    // A null QTime next to a valid date makes QDateTime use midnight. The catalogue query has no
    // date condition, so this day does not narrow the rows.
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
void exportOurs(Env& env) {
    torva::platform::exportQueryToFile(*env.plant, QStringLiteral("select * from t20"), {},
                                       QStringLiteral("t20"), env.file());
}

// Loads the whole file into memory, then empties t20 and appends the rows. Reading the file,
// decoding it and collecting the log all count as timed work.
void importOurs(Env& env) {
    torva::platform::TablegramReader table(torva::platform::loadTablegramBytes(env.file()));
    QStringList log;
    torva::platform::importRowsToTable(
        *env.biz, table, QStringLiteral("t20"), QStringLiteral("select * from t20"), {},
        QStringLiteral("delete from t20"), {}, [&log](const QString& line) {
            // Each line gets its own time stamp and is kept, so the cost of logging is part of the
            // figure.
            log << torva::dispatch::currentFtpLogStamp() + QStringLiteral("  ") + line;
        });
    // Two lines are expected per row, 200,000 in all. A different count stops the benchmark, so an
    // incomplete import is not reported as a fast one.
    if (log.size() != 2 * kRows)
        throw std::runtime_error("import logged the wrong number of lines");
}

void importOursLoop(benchmark::State& state, Env& env) {
    // The export benchmark may be filtered out on the command line. The file is then written here,
    // ahead of the timed loop.
    if (!QFile::exists(env.file()))
        exportOurs(env);
    for (auto _ : state) importOurs(env);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Lays the cells out row after row: zero-based row r and column c are at r * kColumns + c. Index
// 43 is row 2, column 3, which holds cellText(3, 3), or 3.3, because ids start at 1. Both raw
// imports build this before timing and bind pointers into it, so it must stay unchanged while they
// run.
std::vector<std::string> importCells() {
    std::vector<std::string> cells;
    cells.reserve(size_t(kRows) * kColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) cells.push_back(cellText(r, c));
    return cells;
}

// SQLite.

void sqliteTransfer(Env& env) {
    // The delete and the inserts share this transaction, and immediate takes the write lock at
    // once. Emptying the table first lets every iteration insert the same ids again.
    sqliteExec(env.sqliteRaw, "begin immediate");
    sqliteExec(env.sqliteRaw, "delete from " + env.rawTable);
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(env.source, "select * from t20", -1, &select, nullptr);
    sqlite3_prepare_v2(env.sqliteRaw, insertSql(env.rawTable, false).c_str(), -1, &insert, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Passes each value on in its stored type without going through text. Bind positions start
        // at 1 and result columns at 0, hence c + 1.
        for (int c = 0; c < kColumns; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(env.sqliteRaw));
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, but the next row overwrites all 20.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqliteExec(env.sqliteRaw, "commit");
}

// The raw counterpart of the export reads every cell as text and writes no file. The byte total
// gives the loop a result to hand back.
size_t sqliteExport(Env& env) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(env.source, "select * from t20", -1, &select, nullptr);
    size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW)
        for (int c = 0; c < kColumns; ++c) {
            // Called for its effect: it converts the value to UTF-8 text, so the byte count on the
            // next line is the length of that text for numbers as well.
            sqlite3_column_text(select, c);
            bytes += size_t(sqlite3_column_bytes(select, c));
        }
    sqlite3_finalize(select);
    return bytes;
}

void sqliteImport(benchmark::State& state, Env& env) {
    const std::vector<std::string> cells = importCells();
    for (auto _ : state) {
        sqliteExec(env.sqliteRaw, "begin immediate");
        sqliteExec(env.sqliteRaw, "delete from " + env.rawTable);
        sqlite3_stmt* insert = nullptr;
        // Prepared once per iteration inside the timed part, then reused for all rows.
        sqlite3_prepare_v2(env.sqliteRaw, insertSql(env.rawTable, false).c_str(), -1, &insert, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const std::string& v = cells[size_t(r) * kColumns + size_t(c)];
                // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because
                // cells outlives the statement. Everything is bound as text; the column affinity
                // turns the id and the numeric columns back into numbers.
                sqlite3_bind_text(insert, c + 1, v.data(), int(v.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(env.sqliteRaw));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqliteExec(env.sqliteRaw, "commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void codecWrite(benchmark::State& state, Env& env) {
    // Fetched before the loop, so reading the plant and the first encoding are not timed.
    CodecData& data = env.codec();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            torva::platform::writeTablegram(QStringLiteral("t20"), data.columns, data.rows));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void codecRead(benchmark::State& state, Env& env) {
    CodecData& data = env.codec();
    for (auto _ : state) benchmark::DoNotOptimize(torva::platform::readTablegram(data.file));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ftpUpload(benchmark::State& state, Env& env) {
    FtpServer& ftp = env.ftp();
    for (auto _ : state) ftp.client.put(ftp.file, QStringLiteral("0320261216T20.TXT"));
    // Reported as bytes per second from the size of the encoded file, unlike the row counts of the
    // database benchmarks.
    state.SetBytesProcessed(state.iterations() * env.codec().file.size());
}

void ftpDownload(benchmark::State& state, Env& env) {
    FtpServer& ftp = env.ftp();
    // A negative size is taken to mean that the file is not on the server, as when the upload
    // benchmark was filtered out. It is then uploaded once, untimed.
    if (ftp.client.size(QStringLiteral("0320261216T20.TXT")) < 0)
        ftp.client.put(ftp.file, QStringLiteral("0320261216T20.TXT"));
    // A name of its own keeps the download from overwriting the file that uploads are read from.
    const QString local = ftp.dir.filePath(QStringLiteral("down.TXT"));
    for (auto _ : state) ftp.client.get(QStringLiteral("0320261216T20.TXT"), local);
    state.SetBytesProcessed(state.iterations() * env.codec().file.size());
}

// PostgreSQL.

// The plant's rows inserted in pipeline mode, the answers read every kPipelineDepth rows: the way
// our side sends a batch.
constexpr int kPipelineDepth = 512;

// Ends a batch and reads its answers until the sync marker comes back. In pipeline mode each
// statement yields its result and then a null, so a null is skipped and does not end the loop. The
// first status other than success throws with the server's message.
void pgSyncPipeline(PGconn* conn) {
    if (!PQpipelineSync(conn))
        throw std::runtime_error(PQerrorMessage(conn));
    for (;;) {
        PGresult* res = PQgetResult(conn);
        if (!res)
            continue;  // the end of one statement's answer
        const ExecStatusType status = PQresultStatus(res);
        const std::string message = PQresultErrorMessage(res);
        PQclear(res);
        if (status == PGRES_PIPELINE_SYNC)
            return;
        if (status != PGRES_COMMAND_OK)
            throw std::runtime_error(message);
    }
}

void pgTransfer(Env& env) {
    // The whole result is fetched into client memory first, as the inserts go over the same
    // connection.
    PGresult* rows = PQexec(env.pgRaw, "select * from plant.t20");
    pgExec(env.pgRaw, "begin");
    pgExec(env.pgRaw, "delete from " + env.rawTable);
    const int n = PQntuples(rows);
    const char* values[kColumns];
    // Entered only after begin and delete, and left before commit, because libpq refuses
    // synchronous calls such as PQexec while in pipeline mode.
    if (!PQenterPipelineMode(env.pgRaw))
        throw std::runtime_error(PQerrorMessage(env.pgRaw));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < kColumns; ++c)
            values[c] = PQgetisnull(rows, r, c) ? nullptr : PQgetvalue(rows, r, c);
        if (!PQsendQueryPrepared(env.pgRaw, "transfer_insert", kColumns, values, nullptr, nullptr, 0))
            throw std::runtime_error(PQerrorMessage(env.pgRaw));
        // 100,000 rows make 195 full batches, or 99,840 rows; the sync after the loop collects the
        // remaining 160. Reading regularly keeps unread answers from piling up on the connection.
        if ((r + 1) % kPipelineDepth == 0)
            pgSyncPipeline(env.pgRaw);
    }
    pgSyncPipeline(env.pgRaw);
    // Possible only once all answers are read, which the sync just above has seen to.
    PQexitPipelineMode(env.pgRaw);
    pgExec(env.pgRaw, "commit");
    // Freed last, since the pointers in values lead into this result.
    PQclear(rows);
}

// Adds up the lengths of the text values as received; a null counts as 0.
size_t pgExport(Env& env) {
    PGresult* rows = PQexec(env.pgRaw, "select * from plant.t20");
    size_t bytes = 0;
    const int n = PQntuples(rows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < kColumns; ++c) bytes += size_t(PQgetlength(rows, r, c));
    PQclear(rows);
    return bytes;
}

// Sends one prepared insert per row and waits for its answer, with no pipeline as in pgTransfer.
// The null length and format arrays mark every parameter as zero-terminated text.
void pgImport(benchmark::State& state, Env& env) {
    const std::vector<std::string> cells = importCells();
    for (auto _ : state) {
        pgExec(env.pgRaw, "begin");
        pgExec(env.pgRaw, "delete from " + env.rawTable);
        const char* values[kColumns];
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) values[c] = cells[size_t(r) * kColumns + size_t(c)].c_str();
            PGresult* done =
                PQexecPrepared(env.pgRaw, "import_insert", kColumns, values, nullptr, nullptr, 0);
            if (PQresultStatus(done) != PGRES_COMMAND_OK)
                throw std::runtime_error(PQresultErrorMessage(done));
            PQclear(done);
        }
        pgExec(env.pgRaw, "commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Before timing: both sides' transfers leave the same rows, read by the raw engine.
void transfersAgree(Env& env) {
    transferOurs(env);
    const bool postgres = env.engine == Engine::PostgreSQL;
    postgres ? pgTransfer(env) : sqliteTransfer(env);
    const std::string ours = postgres ? "bench_biz.t20" : "t20";
    // Yields the two row counts and the number of rows found on one side only, each way. except
    // drops duplicates, but the primary key rules those out and the counts cover the totals. One
    // differing cell would give 100000, 100000, 1, 1.
    const std::string sql = "select (select count(*) from " + ours + "), (select count(*) from " +
                            env.rawTable + "), (select count(*) from (select * from " + ours +
                            " except select * from " + env.rawTable +
                            ") d), (select count(*) from (select * from " + env.rawTable +
                            " except select * from " + ours + ") d)";
    // Stays empty when the query fails, so a failed query cannot pass the comparison below either.
    std::vector<long long> counts;
    if (postgres) {
        PGresult* res = PQexec(env.pgRaw, sql.c_str());
        if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1)
            for (int c = 0; c < 4; ++c) counts.push_back(std::stoll(PQgetvalue(res, 0, c)));
        PQclear(res);
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(env.sqliteRaw, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c) counts.push_back(sqlite3_column_int64(stmt, c));
        sqlite3_finalize(stmt);
    }
    if (counts != std::vector<long long>{kRows, kRows, 0, 0})
        throw std::runtime_error("the two transfers left different rows");
}

}  // namespace

// Pairs each of our bodies with its raw counterpart per engine. Empty braces in place of the
// counterpart mean the figure stands alone, and only the direct transfer carries a bound.
int main(int argc, char** argv) {
    using torva::bench::atMost;
    using torva::bench::BenchPair;
    using torva::bench::perEngine;
    torva::bench::BenchRun<Env> run;
    run.pgDatabase = "torva_bench_exchange";
    run.schema = false;
    // The comparison of both transfers is hooked in as the settling step; its exception is what
    // reports differing rows.
    run.settle = transfersAgree;
    // The codec and the FTP transfer touch no database: measured once, in the SQLite environment.
    const std::vector<BenchPair<Env>> pairs = {
        {"Transfer100k",
         "direct transfer, 100,000 rows",
         rows(transferOurs),
         perEngine(rows(sqliteTransfer), rows(pgTransfer)),
         {atMost(2)}},
        {"Export100k",
         "file export, 100,000 rows",
         rows(exportOurs),
         perEngine(rows(sqliteExport), rows(pgExport)),
         {}},
        {"Import100k", "file import, 100,000 rows", importOursLoop, perEngine(sqliteImport, pgImport), {}},
        {"CodecWrite100k", "codec write, 100,000 rows", codecWrite, {}, {}, 1, Engine::SQLite},
        {"CodecRead100k", "codec read, 100,000 rows", codecRead, {}, {}, 1, Engine::SQLite},
        {"FtpUpload100k", "FTP upload, 100,000 rows", ftpUpload, {}, {}, 1, Engine::SQLite},
        {"FtpDownload100k", "FTP download, 100,000 rows", ftpDownload, {}, {}, 1, Engine::SQLite},
    };
    return torva::bench::benchMain<QCoreApplication, Env>(argc, argv, run, pairs);
}
