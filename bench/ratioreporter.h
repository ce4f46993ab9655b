#pragma once
// The console report of a bench, then a table per measured path of ours against the other side:
// the medians of BM_<engine>_<path>_<ours> and BM_<engine>_<path>_<other> for SQLite and
// PostgreSQL, and their ratio. A pair that did not run is left out.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Path {
        std::string title;  // the table's heading
        std::string name;   // the path part of the benchmarks' names
    };
    explicit RatioReporter(std::vector<Path> paths, std::string other = "Raw", int decimals = 1)
        : paths_(std::move(paths)), other_(std::move(other)), decimals_(decimals) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string otherColumn = other_ + " (ms)";  // "Raw" heads its column as "raw (ms)"
        otherColumn[0] = char(std::tolower(static_cast<unsigned char>(otherColumn[0])));
        for (const Path& path : paths_) {
            std::printf("\n%-32s %12s %12s %8s\n", path.title.c_str(), "ours (ms)", otherColumn.c_str(),
                        "ratio");
            for (const char* engine : {"SQLite", "PostgreSQL"}) {
                const std::string base = std::string("BM_") + engine + "_" + path.name + "_";
                if (!medians_.count(base + "Ours") || !medians_.count(base + other_))
                    continue;
                const double ours = medians_[base + "Ours"], other = medians_[base + other_];
                std::printf("%-32s %12.*f %12.*f %7.2fx\n", engine, decimals_, ours, decimals_, other,
                            ours / other);
            }
        }
    }

private:
    std::vector<Path> paths_;
    std::string other_;
    int decimals_;
    std::map<std::string, double> medians_;
};
