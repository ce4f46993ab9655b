// The grid over 100,000 rows, measured beside Qt's plain QTableView over a plain QSqlQueryModel
// reading the same SQLite file in the same run:
//
//   Open      Dataset::open + the grid's columns + the first page painted
//             vs  QSqlQueryModel fetching every row + a QTableView's first page painted
//   Scroll    every page from the first row to the last, each painted
//   Sort*     one sort by a column (text with repeats, unique codes, numbers), direction alternating
//             vs  QSortFilterProxyModel::sort over the plain model, shown by a QTableView
//   Group*    grouping by one column (groups collapsed; and expanded), beside the plain sort of
//             that column, the nearest work a plain view does
//
// Memory: the heap each side holds once opened (counter "heap_MB"), from mallinfo2.
// Widgets paint on the offscreen platform; at the end a table gives ours/plain ratios, heap beside.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"
#include "framework/ui/gridview.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::db::Connection;
using torva::db::Database;
using torva::db::Dataset;
using torva::ui::GridTableView;

constexpr int kRows = 100000;
constexpr int kWidth = 1200;
constexpr int kHeight = 800;
// Columns as the select returns them.
enum Column { kId, kCode, kName, kGrade, kQty, kPrice, kFlag, kUpdtime };

constexpr char16_t kCreate[] =
    uR"(create table VuzDb.t (id integer primary key, code varchar(20), name varchar(50), grade varchar(10),
  qty numeric(18,4), price numeric(18,4), flag varchar(1), updtime datetime))";
constexpr char16_t kFill[] =
    uR"(with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)
insert into VuzDb.t (id, code, name, grade, qty, price, flag, updtime)
select i, 'P' || substr('00000' || i, -6),
  case i % 5 when 0 then '普通混凝土' when 1 then '泵送混凝土' when 2 then '细石混凝土' when 3 then '抗渗混凝土P6'
    else '早强混凝土' end || ' 第' || (i % 300 + 1) || '车',
  case i % 7 when 0 then 'C15' when 1 then 'C20' when 2 then 'C25' when 3 then 'C30' when 4 then 'C35'
    when 5 then 'C40' else 'C50' end,
  0.5 + (i % 24) * 0.25, 280 + (i % 97) * 2.5,
  case when i % 10 = 0 then null when i % 3 = 0 then '0' else '1' end,
  datetime('2024-01-01 00:00:00', '+' || (i * 37) || ' seconds')
from n)";
constexpr char16_t kSelect[] = u"select id, code, name, grade, qty, price, flag, updtime from t";

size_t heapInUse() {
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double megabytes(size_t after, size_t before) {
    return after > before ? double(after - before) / 1e6 : 0.0;
}

void fill(Connection& ours) {
    ours.execScript(QString::fromUtf16(kCreate));
    ours.execScript(QString::fromUtf16(kFill));
    if (ours.scalar(QStringLiteral("select count(*) from t")).toInt() != kRows)
        throw std::runtime_error("the table was not filled");
}

// Our connection on the filled file, and Qt's plain connection on the same file.
struct Env : torva::bench::BenchDb {
    QSqlDatabase plain;

    Env(torva::bench::Engine engine, const torva::bench::BenchSetup& setup) : BenchDb(engine, setup) {
        plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(settings.sqliteFile(Database::Business));
        if (!plain.open())
            throw std::runtime_error(plain.lastError().text().toStdString());
    }
    ~Env() override {
        plain.close();
        plain = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    }
};

struct Ours {
    Dataset data;
    GridTableView view;
    explicit Ours(Connection& c) : data(nullptr, &c) {
        view.resize(kWidth, kHeight);
        data.setSQL(QString::fromUtf16(kSelect));
        data.open();
        view.setDataset(&data);
        view.createColumnsFromFields();
        view.show();
        QApplication::processEvents();  // lays the view out: headers, scroll range
        view.viewport()->repaint();
        if (view.viewRowCount() != kRows)
            throw std::runtime_error("the grid does not show every row");
    }
};

struct Plain {
    QSqlQueryModel model;
    QSortFilterProxyModel proxy;
    QTableView view;
    explicit Plain(QSqlDatabase& db, bool sorting = false) {
        view.resize(kWidth, kHeight);
        model.setQuery(QString::fromUtf16(kSelect), db);
        while (model.canFetchMore()) model.fetchMore();
        if (sorting) {
            proxy.setSourceModel(&model);
            view.setModel(&proxy);
        } else {
            view.setModel(&model);
        }
        view.show();
        QApplication::processEvents();
        view.viewport()->repaint();
        if (view.model()->rowCount() != kRows)
            throw std::runtime_error("the plain model does not hold every row");
    }
};

void openOurs(benchmark::State& state, Env& env) {
    double heap = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto side = std::make_unique<Ours>(*env.biz);
        state.PauseTiming();
        heap += megabytes(heapInUse(), before);
        side.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / double(state.iterations());
}

void openPlain(benchmark::State& state, Env& env) {
    double heap = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto side = std::make_unique<Plain>(env.plain);
        state.PauseTiming();
        heap += megabytes(heapInUse(), before);
        side.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / double(state.iterations());
}

// Every page from the top to the bottom, each painted before the next.
void scrollThrough(QTableView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    const int step = qMax(1, bar->pageStep());
    int pages = 0;
    for (int v = 0;; v += step) {
        bar->setValue(qMin(v, bar->maximum()));
        view.viewport()->repaint();
        ++pages;
        if (v >= bar->maximum())
            break;
    }
    if (pages < kRows / 100 || view.rowAt(view.viewport()->height() - 2) < kRows - 2)
        throw std::runtime_error("the scroll did not reach the last row");
    bar->setValue(0);
}

void scrollOurs(benchmark::State& state, Env& env) {
    Ours side(*env.biz);
    for (auto _ : state) scrollThrough(side.view);
}

void scrollPlain(benchmark::State& state, Env& env) {
    Plain side(env.plain);
    for (auto _ : state) scrollThrough(side.view);
}

// One sort by a column, the direction alternating.
template <int column>
void oursSort(benchmark::State& state, Env& env) {
    Ours side(*env.biz);
    bool descending = false;
    for (auto _ : state) {
        side.view.sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        side.view.viewport()->repaint();
        descending = !descending;
    }
}

template <int column>
void plainSort(benchmark::State& state, Env& env) {
    Plain side(env.plain, true);
    bool descending = false;
    for (auto _ : state) {
        side.proxy.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        side.view.viewport()->repaint();
        descending = !descending;
    }
}

// Grouping by a column, collapsed or expanded; beside it the plain sort of that column.
template <int column, bool expand>
void oursGroup(benchmark::State& state, Env& env) {
    Ours side(*env.biz);
    for (auto _ : state) {
        side.view.groupBy(column);
        if (expand)
            side.view.fullExpand();
        side.view.viewport()->repaint();
        state.PauseTiming();
        side.view.clearGrouping();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    run.schema = false;
    run.fill = fill;
    run.other = "Plain";
    run.decimals = 2;
    run.repetitions = 3;
    run.counter = "heap_MB";
    run.interleave = true;
    return benchMain<QApplication>(
        argc, argv, run,
        {{"Open", "open, 100,000 rows", openOurs, openPlain, {atMost(1.5)}, 3},
         {"Scroll", "scroll end to end", scrollOurs, scrollPlain, {atMost(1.5)}, 1},
         {"SortName", "sort by name (repeats)", oursSort<kName>, plainSort<kName>, {underMs(300)}, 6},
         {"SortCode", "sort by code (unique)", oursSort<kCode>, plainSort<kCode>, {underMs(300)}, 6},
         {"SortQty", "sort by quantity", oursSort<kQty>, plainSort<kQty>, {underMs(300)}, 6},
         {"GroupGrade", "group by grade", oursGroup<kGrade, false>, plainSort<kGrade>, {underMs(300)}, 6},
         {"GroupGradeExpanded",
          "group by grade, expanded",
          oursGroup<kGrade, true>,
          plainSort<kGrade>,
          {underMs(300)},
          6},
         {"GroupName", "group by name", oursGroup<kName, false>, plainSort<kName>, {underMs(300)}, 6}});
}
