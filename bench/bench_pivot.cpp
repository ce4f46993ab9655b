// The pivot grid over 100,000 rows of an open dataset, pivoted on two fields (200 departments on
// the rows, 12 months on the columns) with one summed field and every total, beside SQLite's own
// grouping of the same rows in the same file:
//
//   Pivot   the grid takes the re-opened dataset: values read and interned, grouped, totalled,
//           laid out, the table's model and spans set
//   Move    the departments moved to the column axis outside the months, and back, alternating
//   both vs select a, b, sum(q) from t group by a, b, every row stepped through
//
// Widgets lay out on the offscreen platform; a table of ours/raw ratios (median wall time) ends
// the output.
#include "bench/benchraw.h"
#include "bench/ratioreporter.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"
#include "framework/pivot/pivotgrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;
using torva::pivot::Area;

constexpr int kRows = 100000;

constexpr char16_t kCreate[] =
    u"create table VuzDb.t (id integer primary key, a varchar(20), b varchar(7), q numeric(18,4))";
constexpr char16_t kFill[] =
    uR"(with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)
insert into VuzDb.t (id, a, b, q)
select i, '部门' || substr('000' || ((i / 12) % 200), -3), '2026-' || substr('0' || (i % 12 + 1), -2),
  (i % 97) * 0.25 + 1
from n)";
constexpr char kGroup[] = "select a, b, sum(q) from t group by a, b";

struct Env {
    QTemporaryDir dir;
    ConnectionSettings settings;
    std::unique_ptr<Connection> ours;
    std::unique_ptr<torva::db::Dataset> data;
    std::unique_ptr<torva::pivot::PivotGrid> grid;
    sqlite3* raw = nullptr;

    Env() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        settings.sysDb = QStringLiteral("bench_sys");
        settings.bizDb = QStringLiteral("bench_biz");
        settings.server = dir.path();
        ours = std::make_unique<Connection>(Database::Business);
        ours->open(settings, true);
        ours->execScript(QString::fromUtf16(kCreate));
        ours->execScript(QString::fromUtf16(kFill));
        data = std::make_unique<torva::db::Dataset>(nullptr, ours.get());
        data->setSQL(QStringLiteral("select a, b, q from t"));
        data->setReadOnly(true);
        data->open();
        if (data->recordCount() != kRows)
            throw std::runtime_error("the table was not filled");
        grid = std::make_unique<torva::pivot::PivotGrid>();
        grid->resize(1200, 800);
        grid->show();
        grid->setDataset(data.get());
        grid->moveField(QStringLiteral("a"), Area::Row, 0);
        grid->moveField(QStringLiteral("b"), Area::Column, 0);
        grid->moveField(QStringLiteral("q"), Area::Data, 0);
        if (grid->engine().rowItems().size() != 201 || grid->engine().columnItems().size() != 13)
            throw std::runtime_error("unexpected grouping");
        if (sqlite3_open_v2(settings.sqliteFile(Database::Business).toUtf8().constData(), &raw,
                            SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(raw));
    }
    ~Env() {
        sqlite3_close(raw);
        grid.reset();
        data.reset();
        ours.reset();
    }
};

std::unique_ptr<Env> env;

Env& environment() {
    if (!env)
        env = std::make_unique<Env>();
    return *env;
}

size_t rawGroup(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, kGroup, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    size_t rows = 0;
    double total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
        total += sqlite3_column_double(statement, 2);
        ++rows;
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(total);
    return rows;
}

void BM_SQLite_Pivot_Ours(benchmark::State& state) {
    Env& e = environment();
    for (auto _ : state) {
        e.grid->setDataset(e.data.get());
        benchmark::DoNotOptimize(e.grid->engine().rowCount());
    }
    if (e.grid->engine().rowItems().size() != 201)
        state.SkipWithError("the arrangement was lost");
}

void BM_SQLite_Pivot_Raw(benchmark::State& state) {
    Env& e = environment();
    for (auto _ : state) benchmark::DoNotOptimize(rawGroup(e.raw));
}

void BM_SQLite_Move_Ours(benchmark::State& state) {
    Env& e = environment();
    static bool toColumns = true;  // across repetitions too
    for (auto _ : state) {
        // The departments go to the columns, outside the months (2,600 columns on one row), then back.
        e.grid->moveField(QStringLiteral("a"), toColumns ? Area::Column : Area::Row, 0);
        toColumns = !toColumns;
        benchmark::DoNotOptimize(e.grid->engine().rowCount());
    }
    // Departments outside the months on the columns: 200 x 12, the 200 subtotals and the grand total;
    // back on the rows: 200 rows and the total.
    const auto& engine = e.grid->engine();
    const bool onColumns = !toColumns;
    if (onColumns ? engine.columnItems().size() != 2601 : engine.rowItems().size() != 201)
        state.SkipWithError(("the field did not move: " + std::to_string(engine.rowItems().size()) + " x " +
                             std::to_string(engine.columnItems().size()))
                                .c_str());
}

void BM_SQLite_Move_Raw(benchmark::State& state) {
    Env& e = environment();
    for (auto _ : state) benchmark::DoNotOptimize(rawGroup(e.raw));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto add = [](const char* name, void (*fn)(benchmark::State&), int iterations) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    };
    add("BM_SQLite_Pivot_Ours", BM_SQLite_Pivot_Ours, 1);
    add("BM_SQLite_Pivot_Raw", BM_SQLite_Pivot_Raw, 1);
    add("BM_SQLite_Move_Ours", BM_SQLite_Move_Ours, 1);
    add("BM_SQLite_Move_Raw", BM_SQLite_Move_Raw, 1);
    RatioReporter reporter(std::vector<RatioReporter::Path>{{"pivot of an open dataset", "Pivot"},
                                                            {"field moved to the other axis", "Move"}});
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    env.reset();
    benchmark::Shutdown();
    return 0;
}
