#pragma once
// A bench of one of our procedures against one raw statement that sums the same movements by key,
// on the harness (benchmain.h): both sides checked to give the same figure per key before either
// is timed, then BM_<engine>_<path>_Ours and _Raw, the ratio table and the bound lines.
#include "bench/benchmain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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
    std::vector<Bound> bounds;
};

// The fill's row sources: rows numbered from 0 to n - 1 in the recursive sequence n(i), and the
// silo 'S01'... of row i round `silos` silos.
inline QString numbers(int n) {
    return QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ")
        .arg(n - 1);
}
inline QString silo(const QString& i, int silos) {
    return QStringLiteral("'S' || right('0' || (1 + (%1) % %2), 2)").arg(i).arg(silos);
}

// A statement's rows as key (first column) and figure (second).
inline std::map<std::string, double> figuresByKey(db::Connection& biz, const QString& sql,
                                                  const db::Params& params = {}) {
    std::map<std::string, double> figures;
    for (const auto& row : biz.select(sql, params).rows)
        figures[row[0].toString().toStdString()] = row[1].toDouble();
    return figures;
}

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

// Our databases and the raw statement, ready on the engine's own handle.
struct KeyedEnv : BenchDb {
    using BenchDb::BenchDb;
    ~KeyedEnv() override { sqlite3_finalize(sums); }

    // Analysed, the statement prepared, and both sides checked to agree.
    void settle(const KeyedSumBench& b) {
        biz->exec(QStringLiteral("analyze"));
        std::map<std::string, double> figures;
        if (engine == Engine::SQLite) {
            const std::string text = withSchema(b.rawSql, "");
            if (sqlite3_prepare_v2(sqliteRaw, text.c_str(), -1, &sums, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(sqliteRaw));
            while (sqlite3_step(sums) == SQLITE_ROW)
                figures[reinterpret_cast<const char*>(sqlite3_column_text(sums, 0))] =
                    sqlite3_column_double(sums, 1);
            sqlite3_reset(sums);
        } else {
            sql = withSchema(b.rawSql, "bench_biz.");
            PGresult* r = PQexec(pgRaw, sql.c_str());
            for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
                figures[PQgetvalue(r, i, 0)] = std::strtod(PQgetvalue(r, i, 1), nullptr);
            PQclear(r);
        }
        checkSame(b, *biz, figures);
    }

    size_t runRaw() { return engine == Engine::SQLite ? runSqlite() : runPg(); }

    sqlite3_stmt* sums = nullptr;  // on SQLite
    std::string sql;               // on PostgreSQL

private:
    size_t runSqlite() {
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
    size_t runPg() {
        PGresult* r = PQexec(pgRaw, sql.c_str());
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
};

}  // namespace keyedsum

// The whole of such a bench's main.
inline int runKeyedSum(int argc, char** argv, const KeyedSumBench& b) {
    using keyedsum::KeyedEnv;
    BenchRun<KeyedEnv> run;
    run.pgDatabase = b.pgDatabase;
    run.fill = b.fill;
    run.settle = [&b](KeyedEnv& env) { env.settle(b); };
    return benchMain(argc, argv, run,
                     {{b.path, b.title, [&b](KeyedEnv& env) { b.ours(*env.biz); },
                       [](KeyedEnv& env) { return env.runRaw(); }, b.bounds, 5}});
}

}  // namespace torva::bench
