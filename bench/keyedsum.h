#pragma once
// A bench of one of our procedures against one raw statement that sums the same movements by key:
// our databases filled once (benchenv.h), the raw engine on the same file or database, both sides
// checked to give the same figure per key before either is timed, then BM_<engine>_<path>_Ours and
// _Raw for SQLite and (when TORVA_TEST_PG names a server) PostgreSQL, ending with the ratio table.
#include "bench/benchenv.h"
#include "bench/benchraw.h"
#include "bench/ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace torva::bench {

struct KeyedSumBench {
    std::string title;       // the ratio table's heading
    std::string path;        // the path part of the benchmarks' names
    std::string pgDatabase;  // the bench's database on the server
    std::function<void(db::Connection&)> fill;
    std::function<void(db::Connection&)> ours;  // the timed work of ours
    // Our figure per key, read after one run of ours.
    std::function<std::map<std::string, double>(db::Connection&)> oursByKey;
    // The raw statement: key first, the compared figure second; %s stands for the schema prefix.
    std::string rawSql;
    size_t keys = 0;  // how many keys both sides must give
};

namespace keyedsum {

inline std::string withSchema(const std::string& text, const std::string& schema) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            out += schema;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline void checkSame(const KeyedSumBench& b, db::Connection& biz, const std::map<std::string, double>& raw) {
    b.ours(biz);
    const std::map<std::string, double> ours = b.oursByKey(biz);
    if (ours.size() != b.keys || raw.size() != ours.size())
        throw std::runtime_error(b.path + ": our rows and the raw figures differ in number");
    for (const auto& [key, value] : raw)
        if (!ours.count(key) || std::abs(ours.at(key) - value) > 1e-6)
            throw std::runtime_error(b.path + ": the figure of " + key + " differs from the raw one");
}

struct SqliteEnv : BenchDb {
    explicit SqliteEnv(const KeyedSumBench& b) : BenchDb(std::string(), b.fill) {
        biz->exec(QStringLiteral("analyze"));
        sqlite3_open(QString(settings.server + QStringLiteral("/bench_biz.db")).toStdString().c_str(), &raw);
        sqlite3_busy_timeout(raw, 15000);
        const std::string sql = withSchema(b.rawSql, "");
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &sums, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(raw));
        std::map<std::string, double> figures;
        while (sqlite3_step(sums) == SQLITE_ROW)
            figures[reinterpret_cast<const char*>(sqlite3_column_text(sums, 0))] =
                sqlite3_column_double(sums, 1);
        sqlite3_reset(sums);
        checkSame(b, *biz, figures);
    }
    ~SqliteEnv() {
        sqlite3_finalize(sums);
        sqlite3_close(raw);
    }
    size_t runRaw() {
        size_t rows = 0;
        double total = 0;
        while (sqlite3_step(sums) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(sums, 0));
            total += sqlite3_column_double(sums, 1);
            ++rows;
        }
        sqlite3_reset(sums);
        benchmark::DoNotOptimize(total);
        return rows;
    }
    sqlite3* raw = nullptr;
    sqlite3_stmt* sums = nullptr;
};

struct PgEnv : BenchDb {
    explicit PgEnv(const KeyedSumBench& b)
        : BenchDb(b.pgDatabase, b.fill), sql(withSchema(b.rawSql, "bench_biz.")) {
        biz->exec(QStringLiteral("analyze"));
        raw = pgConnect(b.pgDatabase);
        PGresult* r = PQexec(raw, sql.c_str());
        std::map<std::string, double> figures;
        for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
            figures[PQgetvalue(r, i, 0)] = std::strtod(PQgetvalue(r, i, 1), nullptr);
        PQclear(r);
        checkSame(b, *biz, figures);
    }
    ~PgEnv() { PQfinish(raw); }
    size_t runRaw() {
        PGresult* r = PQexec(raw, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(message);
        }
        double total = 0;
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            benchmark::DoNotOptimize(PQgetvalue(r, i, 0));
            total += std::strtod(PQgetvalue(r, i, 1), nullptr);
        }
        PQclear(r);
        benchmark::DoNotOptimize(total);
        return size_t(rows);
    }
    std::string sql;
    PGconn* raw = nullptr;
};

// Both environments are made on their first benchmark and dropped before the bench ends.
template <class Env>
struct Lazy {
    const KeyedSumBench* bench = nullptr;
    std::unique_ptr<Env> env;
    Env& get() {
        if (!env)
            env = std::make_unique<Env>(*bench);
        return *env;
    }
};

template <class Env>
void registerPair(Lazy<Env>& lazy, const std::string& engine, const KeyedSumBench& b) {
    auto add = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    const std::string base = "BM_" + engine + "_" + b.path + "_";
    add(base + "Ours", [&lazy](benchmark::State& state) {
        Env& env = lazy.get();
        for (auto _ : state) lazy.bench->ours(*env.biz);
    });
    add(base + "Raw", [&lazy](benchmark::State& state) {
        Env& env = lazy.get();
        for (auto _ : state) benchmark::DoNotOptimize(env.runRaw());
    });
}

}  // namespace keyedsum

// The whole of such a bench's main.
inline int runKeyedSum(int argc, char** argv, const KeyedSumBench& b) {
    QCoreApplication app(argc, argv);
    server::registerProcedures();
    benchmark::Initialize(&argc, argv);
    keyedsum::Lazy<keyedsum::SqliteEnv> sqlite{&b, nullptr};
    keyedsum::Lazy<keyedsum::PgEnv> pg{&b, nullptr};
    keyedsum::registerPair(sqlite, "SQLite", b);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG"))
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
    else
        keyedsum::registerPair(pg, "PostgreSQL", b);
    RatioReporter reporter(std::vector<RatioReporter::Path>{{b.title, b.path}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sqlite.env.reset();
    pg.env.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace torva::bench
