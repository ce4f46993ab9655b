#pragma once
// Our side of the benchmarks: a fresh pair of databases made by the schema builder, on SQLite in a
// temporary folder or on the server TORVA_TEST_PG names (its database dropped first and again when
// the bench ends), opened through our layer and filled once.
#include "bench/benchraw.h"
#include "framework/db/connection.h"
#include "server/server.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

namespace torva::bench {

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

class BenchDb {
public:
    // pgDatabase empty: SQLite.
    BenchDb(const std::string& pgDatabase, const std::function<void(db::Connection&)>& fill)
        : pgDatabase_(pgDatabase) {
        if (pgDatabase.empty()) {
            dir_ = std::make_unique<QTemporaryDir>();
            settings.server = dir_->path();
        } else {
            pgAdmin("drop database if exists " + pgDatabase);
            settings.server = qEnvironmentVariable("TORVA_TEST_PG");
            settings.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres"));
            settings.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD");
            settings.pgDatabase = QString::fromStdString(pgDatabase);
        }
        settings.sysDb = QStringLiteral("bench_sys");
        settings.bizDb = QStringLiteral("bench_biz");
        server::BuildOptions options;
        options.versionText = QStringLiteral("bench");
        server::createDatabases(settings, options);
        biz = std::make_unique<db::Connection>(db::Database::Business);
        biz->open(settings);
        fill(*biz);
    }
    ~BenchDb() {
        biz.reset();
        if (!pgDatabase_.empty())
            pgAdmin("drop database if exists " + pgDatabase_);
    }
    BenchDb(const BenchDb&) = delete;
    BenchDb& operator=(const BenchDb&) = delete;

    db::ConnectionSettings settings;
    std::unique_ptr<db::Connection> biz;

private:
    std::string pgDatabase_;
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace torva::bench
