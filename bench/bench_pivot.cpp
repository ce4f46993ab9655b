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
// the output. TORVA_BENCH_SCALE multiplies the rows.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"
#include "framework/pivot/pivotgrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::db::Connection;
using torva::pivot::Area;

// 100,000 rows, times the bench's scale.
qsizetype rows() {
    return 100000 * torva::bench::scale();
}

constexpr char16_t kCreate[] =
    u"create table VuzDb.t (id integer primary key, a varchar(20), b varchar(7), q numeric(18,4))";
constexpr char16_t kFill[] =
    uR"(with recursive n(i) as (select 1 union all select i + 1 from n where i < %1)
insert into VuzDb.t (id, a, b, q)
select i, '部门' || substr('000' || ((i / 12) % 200), -3), '2026-' || substr('0' || (i % 12 + 1), -2),
  (i % 97) * 0.25 + 1
from n)";
constexpr char kGroup[] = "select a, b, sum(q) from t group by a, b";

// The table filled on our connection, the dataset open and the grid arranged on it; the raw
// engine's handle on the same file.
struct Env : torva::bench::BenchDb {
    Env(torva::bench::Engine engine, const torva::bench::BenchSetup& setup) : BenchDb(engine, setup) {
        data = std::make_unique<torva::db::Dataset>(nullptr, biz.get());
        data->setSQL(QStringLiteral("select a, b, q from t"));
        data->setReadOnly(true);
        data->open();
        if (data->recordCount() != rows())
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
    }
    ~Env() override {
        grid.reset();
        data.reset();
    }

    std::unique_ptr<torva::db::Dataset> data;
    std::unique_ptr<torva::pivot::PivotGrid> grid;
};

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

void pivotOurs(benchmark::State& state, Env& e) {
    for (auto _ : state) {
        e.grid->setDataset(e.data.get());
        benchmark::DoNotOptimize(e.grid->engine().rowCount());
    }
    if (e.grid->engine().rowItems().size() != 201)
        state.SkipWithError("the arrangement was lost");
}

void moveOurs(benchmark::State& state, Env& e) {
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

size_t groupRaw(Env& e) {
    return rawGroup(e.sqliteRaw);
}

void fill(Connection& biz) {
    biz.execScript(QString::fromUtf16(kCreate));
    biz.execScript(QString::fromUtf16(kFill).arg(rows()));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    run.schema = false;
    run.fill = fill;
    run.repetitions = 7;
    return benchMain<QApplication>(
        argc, argv, run,
        {{"Pivot", "pivot of an open dataset", pivotOurs, groupRaw, {underMs(300), atMost(2)}},
         {"Move", "field moved to the other axis", moveOurs, groupRaw, {underMs(300), atMost(2)}}});
}
