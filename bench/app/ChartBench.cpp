#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchHistory.h"
#include "bench/BenchServices.h"
#include "charts/GoalPerformanceChart.h"
#include "charts/OutputOverTimeCharts.h"
#include "design/Fonts.h"
#include "model/EndingThreads.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "store/ProjectRepository.h"

namespace lexmoor::bench {
namespace {

using app::charts::AnalyticsCard;

// The frame the dashboard draws into.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 900;

class ErrorsOnlySink final : public LogSink {
  public:
    void write(const LogRecord& record) override {
        if (record.level >= LogLevel::error) {
            std::cerr << record.category << ": " << record.message << '\n';
        }
    }
};

// A card laid out at the frame's width, as a data change leaves it: the fill rebuilds the
// content, the layout gives the chart its size and the chart lays its geometry out.
void layOut(AnalyticsCard& card) {
    card.resize(kFrameWidth, card.sizeHint().height());
    if (QLayout* layout = card.layout()) {
        layout->activate();
    }
}

// One measured pair per chart: the fill (the series into geometry) and one frame drawn.
template <class Fill>
void measureFill(benchmark::State& state, AnalyticsCard& card, Fill&& fill) {
    for (auto _ : state) {
        fill();
        layOut(card);
    }
    if (card.fields().isEmpty) {
        state.SkipWithError("the series was too short to draw");
    }
}

void measureFrame(benchmark::State& state, AnalyticsCard& card) {
    layOut(card);
    if (card.fields().isEmpty) {
        state.SkipWithError("the series was too short to draw");
        return;
    }
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        card.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

std::vector<CumulativeOutputPoint> cumulative(BenchServices& services) {
    return services.analytics.cumulativeLifetimeOutput(CumulativeOutputMetric::netWords);
}

ProjectVelocity velocity(BenchServices& services) {
    const std::vector<Project> projects = ProjectRepository(services.database).all(false);
    return projects.empty() ? ProjectVelocity{}
                            : services.analytics.projectVelocity(
                                  projects.front().id, VelocityGranularity::daily, std::nullopt);
}

void BM_CumulativeOutputChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto points = cumulative(services);
    app::charts::CumulativeOutputChart card(historyCalendar());
    measureFill(state, card, [&] { card.setPoints(points, CumulativeOutputMetric::netWords); });
    state.counters["points"] = static_cast<double>(points.size());
}

void BM_CumulativeOutputChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::CumulativeOutputChart card(historyCalendar());
    card.setPoints(cumulative(services), CumulativeOutputMetric::netWords);
    measureFrame(state, card);
}

void BM_GoalPerformanceChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const GoalPerformanceHistory history = services.analytics.goalPerformance(GoalPeriod::daily);
    app::charts::GoalPerformanceChart card(historyCalendar());
    measureFill(state, card, [&] { card.setHistory(history); });
    state.counters["points"] = static_cast<double>(history.results.size());
}

void BM_GoalPerformanceChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::GoalPerformanceChart card(historyCalendar());
    card.setHistory(services.analytics.goalPerformance(GoalPeriod::daily));
    measureFrame(state, card);
}

void BM_ProjectVelocityChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const ProjectVelocity series = velocity(services);
    app::charts::ProjectVelocityChart card(historyCalendar());
    measureFill(state, card, [&] { card.setVelocity(series); });
    state.counters["points"] = static_cast<double>(series.points.size());
}

void BM_ProjectVelocityChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::ProjectVelocityChart card(historyCalendar());
    card.setVelocity(velocity(services));
    measureFrame(state, card);
}

// The ten-year history is the one the charts must keep up with; --smoke serves the tiny one.
const bool registered = [] {
    const auto add = [](const char* name, void (*function)(benchmark::State&, HistorySize)) {
        benchmark::RegisterBenchmark(name, function, HistorySize::tenYears)
            ->Unit(benchmark::kMillisecond);
    };
    add("BM_CumulativeOutputChartSetData/10y", BM_CumulativeOutputChartSetData);
    add("BM_CumulativeOutputChartFrame/10y", BM_CumulativeOutputChartFrame);
    add("BM_GoalPerformanceChartSetData/10y", BM_GoalPerformanceChartSetData);
    add("BM_GoalPerformanceChartFrame/10y", BM_GoalPerformanceChartFrame);
    add("BM_ProjectVelocityChartSetData/10y", BM_ProjectVelocityChartSetData);
    add("BM_ProjectVelocityChartFrame/10y", BM_ProjectVelocityChartFrame);
    return true;
}();

// The console output, then each frame against the 16 ms of a 60 Hz display; a benchmark that
// could not run fails the process, so the smoke run notices.
class FrameReporter final : public benchmark::ConsoleReporter {
  public:
    explicit FrameReporter(bool judge) : judge_(judge) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                errors_.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            const std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Iteration && name.find("Frame") != std::string::npos) {
                frames_.emplace_back(name, run.GetAdjustedRealTime() /
                                               benchmark::GetTimeUnitMultiplier(run.time_unit));
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (!judge_) {
            return;
        }
        std::ostream& out = GetOutputStream();
        out << '\n';
        for (const auto& [name, seconds] : frames_) {
            out << name << ": " << text::fromDouble(seconds * 1e3, 2) << " ms, "
                << (seconds < 0.016 ? "ok" : "MISSED") << " (under 16 ms a frame)\n";
        }
    }

    const std::vector<std::string>& errors() const { return errors_; }

  private:
    bool judge_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::string, double>> frames_;
};

}  // namespace
}  // namespace lexmoor::bench

int main(int argc, char** argv) {
    lexmoor::waitForDetachedThreadsAtExit();
    // Drawn into memory: no display is needed, and none is used when one is there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    // --smoke: every series over a fortnight's history, for CI; no bar is judged.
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
    int qtCount = 1;
    QApplication application(qtCount, argv);
    lexmoor::app::design::installApplicationFonts();
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    lexmoor::Log::setSink(std::make_shared<lexmoor::bench::ErrorsOnlySink>());
    lexmoor::bench::FrameReporter reporter(!smoke);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& error : reporter.errors()) {
        std::cerr << "Benchmark failed: " << error << '\n';
    }
    return reporter.errors().empty() ? 0 : 1;
}
