#pragma once
// The one harness of the benchmarks. A bench gives its fill, its measured bodies and a table of
// pairs; benchMain makes the databases on first use (SQLite always, PostgreSQL when the bench names
// a database and TORVA_TEST_PG a server, said loudly when it does not), registers
// BM_<engine>_<path>_Ours and BM_<engine>_<path>_<other> for each pair, prints the ratio tables and
// after them one line per bound,
//   bound <bench> <path> <engine> <ours ms> <reference ms> <bound>
// (the reference empty for a time bound, whose bound is in milliseconds), drops the databases and
// returns non-zero when a benchmark failed. TORVA_BENCH_SCALE (1 by default) multiplies the data of
// the benches that read it through scale().
#include "bench/benchenv.h"
#include "bench/ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace torva::bench {

// How many times its usual data a bench fills: TORVA_BENCH_SCALE, at least 1.
inline int scale() {
    const int value = qEnvironmentVariableIntValue("TORVA_BENCH_SCALE");
    return value > 1 ? value : 1;
}

// Rows written `perStatement` to a statement: head followed by row(0), row(1), ... joined.
template <class Row>
void insertRows(db::Connection& biz, int count, const QString& head, Row row, int perStatement = 500) {
    for (int i = 0; i < count; i += perStatement) {
        QStringList rows;
        for (int k = i; k < i + perStatement && k < count; ++k) rows << row(k);
        biz.exec(head + rows.join(QStringLiteral(", ")));
    }
}

struct Bound {
    enum Kind { Ratio, Time };
    Kind kind = Ratio;
    double value = 0;              // ours over the other side, or milliseconds of ours
    std::optional<Engine> engine;  // held on this engine only; on both when empty
};
// Ours at most `ratio` times the other side.
inline Bound atMost(double ratio, std::optional<Engine> engine = std::nullopt) {
    return {Bound::Ratio, ratio, engine};
}
// Ours under `ms` milliseconds.
inline Bound underMs(double ms, std::optional<Engine> engine = std::nullopt) {
    return {Bound::Time, ms, engine};
}

// One measured side: a body run once per iteration (its result kept from the optimiser), or a body
// that drives the benchmark's loop itself (work outside the timing, counters, state kept across
// iterations).
template <class Env>
struct Body {
    Body() = default;
    template <class F>
    requires std::invocable<F&, Env&> Body(
        F f)  // NOLINT(google-explicit-constructor): the pair tables name bare functions
        : loop([f](benchmark::State& state, Env& env) mutable {
              for (auto _ : state) {
                  if constexpr (std::is_void_v<std::invoke_result_t<F&, Env&>>)
                      f(env);
                  else
                      benchmark::DoNotOptimize(f(env));
              }
          }) {}
    template <class F>
    requires std::invocable<F&, benchmark::State&, Env&> Body(F f)  // NOLINT(google-explicit-constructor)
        : loop(std::move(f)) {}
    explicit operator bool() const { return bool(loop); }

    std::function<void(benchmark::State&, Env&)> loop;
};

// A side whose work differs by engine.
template <class Env>
Body<Env> perEngine(Body<Env> sqlite, Body<Env> pg) {
    return Body<Env>([sqlite, pg](benchmark::State& state, Env& env) {
        (env.engine == Engine::SQLite ? sqlite : pg).loop(state, env);
    });
}
template <class Env, class R>
Body<Env> perEngine(R (*sqlite)(Env&), R (*pg)(Env&)) {
    return perEngine(Body<Env>(sqlite), Body<Env>(pg));
}
template <class Env>
Body<Env> perEngine(void (*sqlite)(benchmark::State&, Env&), void (*pg)(benchmark::State&, Env&)) {
    return perEngine(Body<Env>(sqlite), Body<Env>(pg));
}

template <class Env = BenchDb>
struct BenchPair {
    BenchPair(std::string path_, std::string title_, Body<Env> ours_, Body<Env> other_,
              std::vector<Bound> bounds_, int iterations_ = 1, std::optional<Engine> engine_ = std::nullopt)
        : path(std::move(path_)),
          title(std::move(title_)),
          ours(std::move(ours_)),
          other(std::move(other_)),
          bounds(std::move(bounds_)),
          iterations(iterations_),
          engine(engine_) {}

    std::string path;   // BM_<engine>_<path>_...
    std::string title;  // the heading of its ratio table
    Body<Env> ours;
    Body<Env> other;  // empty: ours alone, held to a time bound
    std::vector<Bound> bounds;
    int iterations = 1;
    std::optional<Engine> engine;  // measured on this engine only; on every engine of the run when empty
};

template <class Env = BenchDb>
struct BenchRun : BenchSetup {
    // After the fill and before any timing: statistics, both sides checked to agree.
    std::function<void(Env&)> settle;
    int repetitions = 5;
    std::string other = "Raw";  // the other side's part of the names
    int decimals = 1;           // of the ratio tables
    std::string counter;        // a counter the ratio tables show beside the times (e.g. heap_MB)
    // Repetitions interleaved at random, so a slow spell of the machine does not fall on one side.
    bool interleave = false;
};

namespace harness {

template <class Env>
class Lazy {
public:
    Lazy(Engine engine, const BenchRun<Env>& run) : engine_(engine), run_(run) {}
    // The environment, made on first use; a failure is kept and given to every later benchmark.
    Env& get() {
        if (!failure_.empty())
            throw std::runtime_error(failure_);
        if (!env_) {
            try {
                auto env = std::make_unique<Env>(engine_, static_cast<const BenchSetup&>(run_));
                if (run_.settle)
                    run_.settle(*env);
                env_ = std::move(env);
            } catch (const db::DbError& e) {
                failure_ = e.details().toStdString();
                throw;
            } catch (const std::exception& e) {
                failure_ = e.what();
                throw;
            }
        }
        return *env_;
    }
    void reset() { env_.reset(); }

private:
    Engine engine_;
    const BenchRun<Env>& run_;
    std::unique_ptr<Env> env_;
    std::string failure_;
};

inline std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        return e.details().toStdString();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

template <class Env>
void add(const std::string& name, Lazy<Env>& lazy, const Body<Env>& body, int iterations,
         const BenchRun<Env>& run) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&lazy, body](benchmark::State& state) {
                                     try {
                                         body.loop(state, lazy.get());
                                     } catch (...) {
                                         state.SkipWithError(errorText(std::current_exception()).c_str());
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(run.repetitions)
        ->ReportAggregatesOnly(true);
}

// The ratio tables, then the bound lines.
template <class Env>
class Reporter : public RatioReporter {
public:
    Reporter(std::string bench, const BenchRun<Env>& run, const std::vector<BenchPair<Env>>& pairs)
        : RatioReporter(pathsOf(pairs), run.other, run.decimals, run.counter),
          bench_(std::move(bench)),
          pairs_(pairs) {}
    void Finalize() override {
        RatioReporter::Finalize();
        std::printf("\n");
        for (const BenchPair<Env>& pair : pairs_)
            for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
                const std::string base = std::string("BM_") + engineName(engine) + "_" + pair.path + "_";
                const std::optional<double> ours = median(base + "Ours");
                const std::optional<double> reference =
                    pair.other ? median(base + other()) : std::optional<double>();
                for (const Bound& bound : pair.bounds) {
                    if ((bound.engine && *bound.engine != engine) || !ours)
                        continue;
                    if (bound.kind == Bound::Time)
                        std::printf("bound %s %s %s %.3f  %g\n", bench_.c_str(), pair.path.c_str(),
                                    engineName(engine), *ours, bound.value);
                    else if (reference)
                        std::printf("bound %s %s %s %.3f %.3f %g\n", bench_.c_str(), pair.path.c_str(),
                                    engineName(engine), *ours, *reference, bound.value);
                }
            }
        std::fflush(stdout);
    }

private:
    static std::vector<Path> pathsOf(const std::vector<BenchPair<Env>>& pairs) {
        std::vector<Path> paths;
        for (const BenchPair<Env>& pair : pairs) paths.push_back({pair.title, pair.path, !pair.other});
        return paths;
    }
    std::string bench_;
    const std::vector<BenchPair<Env>>& pairs_;
};

}  // namespace harness

// The whole of a bench's main. App is the application object the bench needs (QApplication for
// widgets, which then paint on the offscreen platform unless QT_QPA_PLATFORM says otherwise).
template <class App = QCoreApplication, class Env = BenchDb>
int benchMain(int argc, char** argv, const BenchRun<Env>& run, const std::vector<BenchPair<Env>>& pairs) {
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    server::registerProcedures();
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0]};
    if (run.interleave)
        args.push_back(interleave.data());  // a later --benchmark_enable_random_interleaving=false wins
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    harness::Lazy<Env> sqlite(Engine::SQLite, run), pg(Engine::PostgreSQL, run);
    std::vector<std::pair<Engine, harness::Lazy<Env>*>> engines{{Engine::SQLite, &sqlite}};
    if (!run.pgDatabase.empty()) {
        if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG"))
            std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
        else
            engines.push_back({Engine::PostgreSQL, &pg});
    }
    for (const auto& [engine, lazy] : engines)
        for (const BenchPair<Env>& pair : pairs) {
            if (pair.engine && *pair.engine != engine)
                continue;
            const std::string base = std::string("BM_") + engineName(engine) + "_" + pair.path + "_";
            harness::add(base + "Ours", *lazy, pair.ours, pair.iterations, run);
            if (pair.other)
                harness::add(base + run.other, *lazy, pair.other, pair.iterations, run);
        }

    std::string bench = argv[0];
    bench = bench.substr(bench.find_last_of('/') + 1);
    harness::Reporter<Env> reporter(bench, run, pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Our connections close and the server's database goes before the application object.
    sqlite.reset();
    pg.reset();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

}  // namespace torva::bench
