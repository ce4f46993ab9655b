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
// Widgets paint on the offscreen platform; at the end a table gives ours/plain ratios.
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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;
using torva::db::Dataset;
using torva::db::DbError;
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

// ---------------------------------------------------------------- the file, read by both sides

struct Env {
    QTemporaryDir dir;
    std::unique_ptr<Connection> ours;
    QSqlDatabase plain;

    Env() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        ConnectionSettings s;
        s.sysDb = QStringLiteral("bench_sys");
        s.bizDb = QStringLiteral("bench_biz");
        s.server = dir.path();
        ours = std::make_unique<Connection>(Database::Business);
        ours->open(s, true);
        ours->execScript(QString::fromUtf16(kCreate));
        ours->execScript(QString::fromUtf16(kFill));
        if (ours->scalar(QStringLiteral("select count(*) from t")).toInt() != kRows)
            throw std::runtime_error("the table was not filled");
        plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(s.sqliteFile(Database::Business));
        if (!plain.open())
            throw std::runtime_error(plain.lastError().text().toStdString());
    }
    ~Env() {
        plain.close();
        plain = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    }
};

std::unique_ptr<Env> env;
std::string envFailure;

Env& environment() {
    if (!envFailure.empty())
        throw std::runtime_error(envFailure);
    if (!env) {
        try {
            env = std::make_unique<Env>();
        } catch (const DbError& e) {
            envFailure = e.details().toStdString();
            throw;
        } catch (const std::exception& e) {
            envFailure = e.what();
            throw;
        }
    }
    return *env;
}

template <class Body>
void guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const DbError& e) {
        state.SkipWithError(e.details().toStdString().c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// ---------------------------------------------------------------- the two sides, opened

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

void BM_Open_Ours(benchmark::State& state) {
    guarded(state, [&] {
        Connection& c = *environment().ours;
        double heap = 0;
        for (auto _ : state) {
            const size_t before = heapInUse();
            auto side = std::make_unique<Ours>(c);
            state.PauseTiming();
            heap += megabytes(heapInUse(), before);
            side.reset();
            state.ResumeTiming();
        }
        state.counters["heap_MB"] = heap / double(state.iterations());
    });
}

void BM_Open_Plain(benchmark::State& state) {
    guarded(state, [&] {
        QSqlDatabase& db = environment().plain;
        double heap = 0;
        for (auto _ : state) {
            const size_t before = heapInUse();
            auto side = std::make_unique<Plain>(db);
            state.PauseTiming();
            heap += megabytes(heapInUse(), before);
            side.reset();
            state.ResumeTiming();
        }
        state.counters["heap_MB"] = heap / double(state.iterations());
    });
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

void BM_Scroll_Ours(benchmark::State& state) {
    guarded(state, [&] {
        Ours side(*environment().ours);
        for (auto _ : state) scrollThrough(side.view);
    });
}

void BM_Scroll_Plain(benchmark::State& state) {
    guarded(state, [&] {
        Plain side(environment().plain);
        for (auto _ : state) scrollThrough(side.view);
    });
}

void oursSort(benchmark::State& state, int column) {
    guarded(state, [&] {
        Ours side(*environment().ours);
        bool descending = false;
        for (auto _ : state) {
            side.view.sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            side.view.viewport()->repaint();
            descending = !descending;
        }
    });
}

void plainSort(benchmark::State& state, int column) {
    guarded(state, [&] {
        Plain side(environment().plain, true);
        bool descending = false;
        for (auto _ : state) {
            side.proxy.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            side.view.viewport()->repaint();
            descending = !descending;
        }
    });
}

void BM_SortName_Ours(benchmark::State& state) {
    oursSort(state, kName);
}
void BM_SortName_Plain(benchmark::State& state) {
    plainSort(state, kName);
}
void BM_SortCode_Ours(benchmark::State& state) {
    oursSort(state, kCode);
}
void BM_SortCode_Plain(benchmark::State& state) {
    plainSort(state, kCode);
}
void BM_SortQty_Ours(benchmark::State& state) {
    oursSort(state, kQty);
}
void BM_SortQty_Plain(benchmark::State& state) {
    plainSort(state, kQty);
}

void oursGroup(benchmark::State& state, int column, bool expand) {
    guarded(state, [&] {
        Ours side(*environment().ours);
        for (auto _ : state) {
            side.view.groupBy(column);
            if (expand)
                side.view.fullExpand();
            side.view.viewport()->repaint();
            state.PauseTiming();
            side.view.clearGrouping();
            state.ResumeTiming();
        }
    });
}

void BM_GroupGrade_Ours(benchmark::State& state) {
    oursGroup(state, kGrade, false);
}
void BM_GroupGrade_Plain(benchmark::State& state) {
    plainSort(state, kGrade);
}
void BM_GroupGradeExpanded_Ours(benchmark::State& state) {
    oursGroup(state, kGrade, true);
}
void BM_GroupGradeExpanded_Plain(benchmark::State& state) {
    plainSort(state, kGrade);
}
void BM_GroupName_Ours(benchmark::State& state) {
    oursGroup(state, kName, false);
}
void BM_GroupName_Plain(benchmark::State& state) {
    plainSort(state, kName);
}

// ---------------------------------------------------------------- registration and the ratio table

// Repetitions interleave at random with the other benchmarks (see main), so a slow spell of the
// machine does not fall on one side of a pair only; the table uses their median.
void add(const char* name, void (*fn)(benchmark::State&), benchmark::IterationCount iterations) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->UseRealTime();
}

void registerBenchmarks() {
    add("BM_Open_Ours", BM_Open_Ours, 3);
    add("BM_Open_Plain", BM_Open_Plain, 3);
    add("BM_Scroll_Ours", BM_Scroll_Ours, 1);
    add("BM_Scroll_Plain", BM_Scroll_Plain, 1);
    add("BM_SortName_Ours", BM_SortName_Ours, 6);
    add("BM_SortName_Plain", BM_SortName_Plain, 6);
    add("BM_SortCode_Ours", BM_SortCode_Ours, 6);
    add("BM_SortCode_Plain", BM_SortCode_Plain, 6);
    add("BM_SortQty_Ours", BM_SortQty_Ours, 6);
    add("BM_SortQty_Plain", BM_SortQty_Plain, 6);
    add("BM_GroupGrade_Ours", BM_GroupGrade_Ours, 6);
    add("BM_GroupGrade_Plain", BM_GroupGrade_Plain, 6);
    add("BM_GroupGradeExpanded_Ours", BM_GroupGradeExpanded_Ours, 6);
    add("BM_GroupGradeExpanded_Plain", BM_GroupGradeExpanded_Plain, 6);
    add("BM_GroupName_Ours", BM_GroupName_Ours, 6);
    add("BM_GroupName_Plain", BM_GroupName_Plain, 6);
}

// The console output, followed by ours/plain for every pair that ran (median over repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                times_[name].push_back(run.GetAdjustedRealTime());
                if (const auto heap = run.counters.find("heap_MB"); heap != run.counters.end())
                    heaps_[name].push_back(heap->second.value);
            } else if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedRealTime();
                if (const auto heap = run.counters.find("heap_MB"); heap != run.counters.end())
                    heapMedians_[name] = heap->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::set<std::string> names;
        for (const auto& entry : times_) names.insert(entry.first);
        for (const auto& entry : medians_) names.insert(entry.first);
        const std::string suffix = "_Ours";
        bool header = false;
        for (const std::string& name : names) {
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string work = name.substr(0, name.size() - suffix.size());
            const std::string plain = work + "_Plain";
            if (!medians_.count(plain) && !times_.count(plain))
                continue;
            if (!header) {
                GetOutputStream() << "\nours / plain (median wall time)\n";
                header = true;
            }
            char line[200];
            const double o = median(name, medians_, times_), p = median(plain, medians_, times_);
            std::snprintf(line, sizeof line, "%-22s %10.2f ms %10.2f ms %7.2fx", work.c_str() + 3, o, p,
                          o / p);
            GetOutputStream() << line;
            const auto hasHeap = [this](const std::string& n) {
                return heaps_.count(n) || heapMedians_.count(n);
            };
            if (hasHeap(name) && hasHeap(plain)) {
                const double ho = median(name, heapMedians_, heaps_),
                             hp = median(plain, heapMedians_, heaps_);
                std::snprintf(line, sizeof line, "   heap %8.1f MB %8.1f MB %6.2fx", ho, hp, ho / hp);
                GetOutputStream() << line;
            }
            GetOutputStream() << "\n";
        }
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    static double median(const std::string& name, const std::map<std::string, double>& medians,
                         const std::map<std::string, std::vector<double>>& all) {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        return median(all.at(name));
    }

    std::map<std::string, std::vector<double>> times_, heaps_;
    std::map<std::string, double> medians_, heapMedians_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    env.reset();  // the connections close before the application object goes
    benchmark::Shutdown();
    return 0;
}
