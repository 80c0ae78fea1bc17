#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchHistory.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "model/ProcessSignals.h"

namespace lexmoor::bench {
namespace {

// Only errors reach standard error: the info lines of every rebuild would bury the figures.
class ErrorsOnlySink final : public LogSink {
  public:
    void write(const LogRecord& record) override {
        if (record.level >= LogLevel::error) {
            std::cerr << record.category << ": " << record.message << '\n';
        }
    }
};

// Which baseline scan reads the table a statistic reads; the ratio is what the statistic costs
// beyond one plain pass over it.
const std::map<std::string, std::string, std::less<>> kBaselines{
    {"BM_FullAggregateRebuild", "BM_Baseline_ReadSessions"},
    {"BM_DayAggregateRebuild", "BM_Baseline_ReadSessions"},
    {"BM_LifetimeStatistics", "BM_Baseline_ReadSessions"},
    {"BM_HourlyPatterns", "BM_Baseline_ReadSessions"},
    {"BM_SessionDurationDistribution", "BM_Baseline_ReadSessions"},
    {"BM_WritingCadence", "BM_Baseline_ReadSessions"},
    {"BM_LongestSession", "BM_Baseline_ScanSessions"},
    {"BM_EffortByPhase", "BM_Baseline_ReadSessions"},
    {"BM_PublishSelf", "BM_Baseline_ReadSessions"},
    {"BM_RefreshSet", "BM_Baseline_ReadSessions"},
};

constexpr std::string_view kSizes[] = {"1y", "5y", "10y"};

// Seconds per iteration, by full benchmark name.
using Figures = std::map<std::string, double, std::less<>>;

std::optional<double> figure(const Figures& figures, const std::string& name) {
    const auto found = figures.find(name);
    return found == figures.end() ? std::nullopt : std::optional<double>(found->second);
}

std::optional<double> growth(const Figures& figures, const std::string& base) {
    const auto small = figure(figures, base + "/1y");
    const auto large = figure(figures, base + "/10y");
    if (!small || !large || *small <= 0) {
        return std::nullopt;
    }
    return *large / *small;
}

std::optional<double> ratio(const Figures& figures, const std::string& base,
                            std::string_view size) {
    const auto baseline = kBaselines.find(base);
    if (baseline == kBaselines.end()) {
        return std::nullopt;
    }
    const auto value = figure(figures, base + "/" + std::string(size));
    const auto reference = figure(figures, baseline->second + "/" + std::string(size));
    if (!value || !reference || *reference <= 0) {
        return std::nullopt;
    }
    return *value / *reference;
}

// The speed each benchmark must reach: the text shown and the check, absent when a figure it
// needs did not run.
struct Bar {
    std::string text;
    std::function<std::optional<bool>(const Figures&, const std::string&)> met;
};

std::function<std::optional<bool>(const Figures&, const std::string&)> atMost(std::string_view size,
                                                                              double seconds) {
    return [size = std::string(size), seconds](const Figures& figures, const std::string& base) {
        const auto value = figure(figures, size.empty() ? base : base + "/" + size);
        return value ? std::optional<bool>(*value <= seconds) : std::nullopt;
    };
}

std::optional<bool> growthBelow(const Figures& figures, const std::string& base) {
    const auto value = growth(figures, base);
    return value ? std::optional<bool>(*value < 1.5) : std::nullopt;
}

const std::map<std::string, Bar, std::less<>>& bars() {
    static const std::map<std::string, Bar, std::less<>> table{
        {"BM_RefreshSet",
         {"5y <= 20 ms, <= 3x ReadSessions",
          [](const Figures& figures, const std::string& base) -> std::optional<bool> {
              const auto time = atMost("5y", 0.020)(figures, base);
              const auto scaled = ratio(figures, base, "5y");
              if (!time || !scaled) {
                  return std::nullopt;
              }
              return *time && *scaled <= 3;
          }}},
        {"BM_LongestSession",
         {"5y <= ScanSessions 5y",
          [](const Figures& figures, const std::string& base) -> std::optional<bool> {
              const auto scaled = ratio(figures, base, "5y");
              return scaled ? std::optional<bool>(*scaled <= 1) : std::nullopt;
          }}},
        {"BM_ReloadToday", {"10y/1y < 1.5", growthBelow}},
        {"BM_GoalProgress", {"10y/1y < 1.5", growthBelow}},
        {"BM_DailyStatisticsRange60", {"10y/1y < 1.5", growthBelow}},
        {"BM_FullAggregateRebuild", {"5y <= 150 ms", atMost("5y", 0.150)}},
        {"BM_DayAggregateRebuild",
         {"< 2 ms at every size",
          [](const Figures& figures, const std::string& base) -> std::optional<bool> {
              bool all = true;
              for (const std::string_view size : kSizes) {
                  const auto value = figure(figures, base + "/" + std::string(size));
                  if (!value) {
                      return std::nullopt;
                  }
                  all = all && *value < 0.002;
              }
              return all;
          }}},
        {"BM_EngineTickIdle", {"< 20 us", atMost("", 20e-6)}},
        {"BM_EngineTickSample", {"< 1 ms", atMost("", 1e-3)}},
        {"BM_Checkpoint", {"< 1 ms", atMost("", 1e-3)}},
    };
    return table;
}

std::string seconds(std::optional<double> value) {
    if (!value) {
        return "-";
    }
    if (*value < 1e-6) {
        return text::fromDouble(*value * 1e9, 1) + " ns";
    }
    if (*value < 1e-3) {
        return text::fromDouble(*value * 1e6, 1) + " us";
    }
    return text::fromDouble(*value * 1e3, 2) + " ms";
}

std::string times(std::optional<double> value) {
    return value ? text::fromDouble(*value, 2) + "x" : "-";
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// The console output as usual, then one table of every figure by history size, with the
// growth from 1 to 10 years, the ratio to the baseline scan and the bar.
class TableReporter final : public benchmark::ConsoleReporter {
  public:
    // Bars hold for the Release build over the real histories; a smoke run shows none.
    explicit TableReporter(bool judge) : judge_(judge) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                errors_.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            // Of repeated runs the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) {
                continue;
            }
            const std::string name = run.run_name.str();
            const double value =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median || !medians_.contains(name)) {
                figures_[name] = value;
            }
            if (median) {
                medians_.insert(name);
                figures_[name] = value;
            }
            const std::string base = name.substr(0, name.find('/'));
            if (std::find(order_.begin(), order_.end(), base) == order_.end()) {
                order_.push_back(base);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        // The longest name and two blanks, so no name runs into its figures.
        std::size_t nameWidth = 0;
        for (const std::string& base : order_) {
            nameWidth = std::max(nameWidth, base.size() + 2);
        }
        out << '\n'
            << padded("benchmark", nameWidth) << padded("1y", 12) << padded("5y", 12)
            << padded("10y", 12) << padded("10y/1y", 9) << padded("xbase 5y", 10) << "bar\n";
        for (const std::string& base : order_) {
            const bool sized = !figures_.contains(base);
            out << padded(base, nameWidth);
            for (const std::string_view size : kSizes) {
                const auto value = sized ? figure(figures_, base + "/" + std::string(size))
                                         : (size == "5y" ? figure(figures_, base) : std::nullopt);
                out << padded(seconds(value), 12);
            }
            out << padded(times(growth(figures_, base)), 9)
                << padded(times(ratio(figures_, base, "5y")), 10);
            if (const auto bar = bars().find(base); judge_ && bar != bars().end()) {
                const auto met = bar->second.met(figures_, base);
                out << (met ? (*met ? "ok    " : "MISSED") : "?     ") << "  " << bar->second.text;
            }
            out << '\n';
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        out << "\nPeak resident memory of the run: "
            << text::fromDouble(static_cast<double>(usage.ru_maxrss) / 1024.0, 1) << " MiB\n";
    }

    const std::vector<std::string>& errors() const { return errors_; }

  private:
    bool judge_;
    std::vector<std::string> errors_;
    Figures figures_;
    std::set<std::string> medians_;
    std::vector<std::string> order_;
};

}  // namespace
}  // namespace lexmoor::bench

int main(int argc, char** argv) {
    lexmoor::ignoreBrokenPipeSignals();
    // --smoke: every size runs over a fortnight's history, for CI.
    std::vector<char*> arguments;
    bool smoke = false;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--smoke") {
            smoke = true;
            lexmoor::bench::useTinyHistories(true);
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    lexmoor::Log::setSink(std::make_shared<lexmoor::bench::ErrorsOnlySink>());
    lexmoor::bench::TableReporter reporter(!smoke);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that could not run fails the run, so the CI smoke run notices.
    for (const std::string& error : reporter.errors()) {
        std::cerr << "Benchmark failed: " << error << '\n';
    }
    return reporter.errors().empty() ? 0 : 1;
}
