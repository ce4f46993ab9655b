#pragma once
// Our side of the benchmarks: a fresh pair of databases made by the schema builder, on SQLite in a
// temporary folder or on the server TORVA_TEST_PG names (its database dropped first and again when
// the bench ends), opened through our layer and filled once; beside it the raw engine's own handle
// on the same file or database.
#include "bench/benchraw.h"
#include "framework/db/connection.h"
#include "server/server.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace torva::bench {

enum class Engine { SQLite, PostgreSQL };

inline const char* engineName(Engine engine) {
    return engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// A statement on the server's own database (creating and dropping the bench's database).
inline void pgAdmin(const std::string& sql) {
    PGconn* conn = pgConnect("postgres");
    try {
        pgExec(conn, sql);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
}

// How a bench's databases are made.
struct BenchSetup {
    std::string pgDatabase;  // the bench's database on the server; empty: the bench runs on SQLite only
    std::function<void(db::Connection&)> fill;
    // False: bare databases without the schema (a bench over tables of its own): empty files on
    // SQLite, an empty database with the two schemas on PostgreSQL.
    bool schema = true;
    // Run on the raw SQLite handle once it is open. The default is the durability our connection
    // layer opens its files with, so neither side syncs the disk more often than the other.
    std::string sqlitePragmas = "pragma journal_mode=wal; pragma synchronous=normal";
};

class BenchDb {
public:
    // pgDatabase empty: SQLite. No raw handle.
    BenchDb(const std::string& pgDatabase, const std::function<void(db::Connection&)>& fill)
        : BenchDb(pgDatabase.empty() ? Engine::SQLite : Engine::PostgreSQL, {pgDatabase, fill, true, {}},
                  false) {}
    // Our databases on the engine, filled, and the raw handle on them.
    BenchDb(Engine engine, const BenchSetup& setup) : BenchDb(engine, setup, true) {}
    virtual ~BenchDb() {
        if (sqliteRaw)
            sqlite3_close(sqliteRaw);
        if (pgRaw)
            PQfinish(pgRaw);
        biz.reset();
        if (!pgDatabase_.empty())
            pgAdmin("drop database if exists " + pgDatabase_);
    }
    BenchDb(const BenchDb&) = delete;
    BenchDb& operator=(const BenchDb&) = delete;

    const Engine engine;
    db::ConnectionSettings settings;
    std::unique_ptr<db::Connection> biz;
    sqlite3* sqliteRaw = nullptr;  // on SQLite
    PGconn* pgRaw = nullptr;       // on PostgreSQL

private:
    BenchDb(Engine e, const BenchSetup& setup, bool raw) : engine(e) {
        if (engine == Engine::SQLite) {
            dir_ = std::make_unique<QTemporaryDir>();
            if (!dir_->isValid())
                throw std::runtime_error("no temporary folder");
            settings.server = dir_->path();
        } else {
            pgAdmin("drop database if exists " + setup.pgDatabase);
            pgDatabase_ = setup.pgDatabase;
            settings.server = qEnvironmentVariable("TORVA_TEST_PG");
            settings.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres"));
            settings.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD");
            settings.pgDatabase = QString::fromStdString(setup.pgDatabase);
        }
        settings.sysDb = QStringLiteral("bench_sys");
        settings.bizDb = QStringLiteral("bench_biz");
        try {
            biz = std::make_unique<db::Connection>(db::Database::Business);
            if (setup.schema) {
                server::BuildOptions options;
                options.versionText = QStringLiteral("bench");
                server::createDatabases(settings, options);
                biz->open(settings);
            } else {
                if (engine == Engine::PostgreSQL) {
                    // Bare: the database and its two schemas, empty.
                    pgAdmin("create database " + setup.pgDatabase);
                    PGconn* conn = pgConnect(setup.pgDatabase);
                    try {
                        pgExec(conn, "create schema bench_sys; create schema bench_biz");
                    } catch (...) {
                        PQfinish(conn);
                        throw;
                    }
                    PQfinish(conn);
                }
                biz->open(settings, true);
            }
            if (setup.fill)
                setup.fill(*biz);
            if (raw && engine == Engine::SQLite) {
                const std::string file = settings.sqliteFile(db::Database::Business).toStdString();
                if (sqlite3_open_v2(file.c_str(), &sqliteRaw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                    throw std::runtime_error(std::string("sqlite3_open_v2: ") + sqlite3_errmsg(sqliteRaw));
                sqlite3_busy_timeout(sqliteRaw, 15000);
                if (!setup.sqlitePragmas.empty())
                    sqliteExec(sqliteRaw, setup.sqlitePragmas);
            } else if (raw) {
                pgRaw = pgConnect(setup.pgDatabase);
            }
        } catch (...) {
            // The destructor does not run for a half-made object: the server's database goes here.
            if (sqliteRaw)
                sqlite3_close(sqliteRaw);
            biz.reset();
            if (!pgDatabase_.empty())
                pgAdmin("drop database if exists " + pgDatabase_);
            throw;
        }
    }

    std::string pgDatabase_;
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace torva::bench
