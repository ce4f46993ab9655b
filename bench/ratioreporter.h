#pragma once
// The console report of a bench, then a table per measured path of ours against the other side:
// the medians of BM_<engine>_<path>_<ours> and BM_<engine>_<path>_<other> for SQLite and
// PostgreSQL, and their ratio. A pair that did not run is left out; a path measured on our side
// alone shows our figure only. With a counter named, its medians stand beside the times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Path {
        std::string title;   // the table's heading
        std::string name;    // the path part of the benchmarks' names
        bool alone = false;  // ours only, no other side
    };
    explicit RatioReporter(std::vector<Path> paths, std::string other = "Raw", int decimals = 1,
                           std::string counter = {})
        : paths_(std::move(paths)),
          other_(std::move(other)),
          decimals_(decimals),
          counter_(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                failed_ = true;
                continue;
            }
            const auto counter = run.counters.find(counter_);
            if (run.run_type == Run::RT_Iteration) {
                // Kept for a bench of one repetition, which reports no aggregates.
                times_[name].push_back(run.GetAdjustedRealTime());
                if (counter != run.counters.end())
                    counters_[name].push_back(counter->second.value);
            } else if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedRealTime();
                if (counter != run.counters.end())
                    counterMedians_[name] = counter->second.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string otherColumn = other_ + " (ms)";  // "Raw" heads its column as "raw (ms)"
        otherColumn[0] = char(std::tolower(static_cast<unsigned char>(otherColumn[0])));
        for (const Path& path : paths_) {
            if (path.alone)
                std::printf("\n%-32s %12s\n", path.title.c_str(), "ours (ms)");
            else
                std::printf("\n%-32s %12s %12s %8s\n", path.title.c_str(), "ours (ms)", otherColumn.c_str(),
                            "ratio");
            for (const char* engine : {"SQLite", "PostgreSQL"}) {
                const std::string base = std::string("BM_") + engine + "_" + path.name + "_";
                const std::optional<double> ours = median(base + "Ours");
                if (path.alone) {
                    if (ours)
                        std::printf("%-32s %12.*f\n", engine, decimals_, *ours);
                    continue;
                }
                const std::optional<double> other = median(base + other_);
                if (!ours || !other)
                    continue;
                std::printf("%-32s %12.*f %12.*f %7.2fx", engine, decimals_, *ours, decimals_, *other,
                            *ours / *other);
                const std::optional<double> oursCounter = counter(base + "Ours"),
                                            otherCounter = counter(base + other_);
                if (oursCounter && otherCounter)
                    std::printf("   %s %8.1f %8.1f %6.2fx", counter_.c_str(), *oursCounter, *otherCounter,
                                *oursCounter / *otherCounter);
                std::printf("\n");
            }
        }
    }

    // The median wall time of a benchmark in its unit: its median aggregate, or the median of its
    // runs where it ran once.
    std::optional<double> median(const std::string& name) const { return medianOf(name, medians_, times_); }
    std::optional<double> counter(const std::string& name) const {
        return medianOf(name, counterMedians_, counters_);
    }
    const std::string& other() const { return other_; }
    const std::vector<Path>& paths() const { return paths_; }
    // A benchmark stopped with an error.
    bool failed() const { return failed_; }

private:
    static std::optional<double> medianOf(const std::string& name,
                                          const std::map<std::string, double>& medians,
                                          const std::map<std::string, std::vector<double>>& all) {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        const auto runs = all.find(name);
        if (runs == all.end() || runs->second.empty())
            return std::nullopt;
        std::vector<double> v = runs->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    std::vector<Path> paths_;
    std::string other_;
    int decimals_;
    std::string counter_;
    std::map<std::string, double> medians_, counterMedians_;
    std::map<std::string, std::vector<double>> times_, counters_;
    bool failed_ = false;
};
