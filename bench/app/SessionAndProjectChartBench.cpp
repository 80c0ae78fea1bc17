#include <benchmark/benchmark.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "bench/BenchHistory.h"
#include "bench/BenchServices.h"
#include "charts/DailyTrendCharts.h"
#include "charts/DocumentWordCountChart.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/SessionTypeCharts.h"
#include "store/ProjectRepository.h"
#include "store/SessionFilter.h"

namespace lexmoor::bench {
namespace {

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 900;

// The bare charts at the dashboard's width and the height their screens give them: every
// iteration stores the series and lays its geometry out at that size.
template <class Chart, class Fill>
void measureSetData(benchmark::State& state, Chart& chart, int height, Fill&& fill) {
    chart.setHeight(height);
    chart.resize(kFrameWidth, height);
    for (auto _ : state) {
        fill();
    }
}

template <class Chart>
void measureFrame(benchmark::State& state, Chart& chart, int height) {
    chart.setHeight(height);
    chart.resize(kFrameWidth, height);
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        chart.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

Date historyStart(BenchServices& services) {
    return services.statistics->firstDataDate().value_or(services.clock->now());
}

std::vector<DailyStatistics> allDays(BenchServices& services) {
    return services.statistics->dailyStatistics(historyStart(services), services.clock->now());
}

std::vector<SessionPoint> allSessions(BenchServices& services) {
    return services.statistics->sessionPoints(SessionFilter{});
}

std::vector<SessionTypeDay> allTypes(BenchServices& services) {
    return services.statistics->sessionTypeBreakdown(historyStart(services), services.clock->now());
}

std::vector<ProjectDayWords> allMix(BenchServices& services) {
    return services.statistics->dailyWordsByProject(historyStart(services), services.clock->now());
}

std::map<std::string, std::string> projectNames(BenchServices& services) {
    std::map<std::string, std::string> names;
    for (const Project& project : ProjectRepository(services.database).all(true)) {
        names.emplace(project.id, project.title);
    }
    return names;
}

// The documents of the project with the most word-count samples.
std::vector<DocumentWordSeries> largestProjectDocuments(BenchServices& services) {
    std::vector<DocumentWordSeries> largest;
    std::size_t most = 0;
    for (const Project& project : ProjectRepository(services.database).all(true)) {
        std::vector<DocumentWordSeries> series =
            services.statistics->documentWordCountSeries(project.id);
        std::size_t points = 0;
        for (const DocumentWordSeries& document : series) {
            points += document.points.size();
        }
        if (points >= most) {
            most = points;
            largest = std::move(series);
        }
    }
    return largest;
}

void BM_RollingAverageChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto days = allDays(services);
    app::charts::RollingAverageChart chart;
    measureSetData(state, chart, 200, [&] { chart.setData(days, historyCalendar()); });
    state.counters["days"] = static_cast<double>(days.size());
}

void BM_RollingAverageChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::RollingAverageChart chart;
    chart.setData(allDays(services), historyCalendar());
    measureFrame(state, chart, 200);
}

void BM_SessionScatterChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto points = allSessions(services);
    app::charts::SessionScatterChart chart;
    measureSetData(state, chart, 240, [&] { chart.setData(points); });
    state.counters["sessions"] = static_cast<double>(points.size());
}

void BM_SessionScatterChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::SessionScatterChart chart;
    chart.setData(allSessions(services));
    measureFrame(state, chart, 240);
}

void BM_SessionTypeStackChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto days = allTypes(services);
    app::charts::SessionTypeStackChart chart;
    measureSetData(state, chart, 220, [&] { chart.setData(days, historyCalendar()); });
    state.counters["bars"] = static_cast<double>(days.size());
}

void BM_SessionTypeStackChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::SessionTypeStackChart chart;
    chart.setData(allTypes(services), historyCalendar());
    measureFrame(state, chart, 220);
}

void BM_ProjectMixChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto points = allMix(services);
    const auto names = projectNames(services);
    app::charts::ProjectMixChart chart;
    measureSetData(state, chart, 220, [&] { chart.setData(points, names, historyCalendar()); });
    state.counters["points"] = static_cast<double>(points.size());
}

void BM_ProjectMixChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::ProjectMixChart chart;
    chart.setData(allMix(services), projectNames(services), historyCalendar());
    measureFrame(state, chart, 220);
}

void BM_DocumentWordCountChartSetData(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const auto series = largestProjectDocuments(services);
    app::charts::DocumentWordCountChart chart;
    measureSetData(state, chart, 220, [&] { chart.setData(series, historyCalendar()); });
    std::size_t points = 0;
    for (const DocumentWordSeries& document : series) {
        points += document.points.size();
    }
    state.counters["points"] = static_cast<double>(points);
}

void BM_DocumentWordCountChartFrame(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    app::charts::DocumentWordCountChart chart;
    chart.setData(largestProjectDocuments(services), historyCalendar());
    measureFrame(state, chart, 220);
}

const bool registered = [] {
    const auto add = [](const char* name, void (*function)(benchmark::State&, HistorySize)) {
        benchmark::RegisterBenchmark(name, function, HistorySize::tenYears)
            ->Unit(benchmark::kMillisecond);
    };
    add("BM_RollingAverageChartSetData/10y", BM_RollingAverageChartSetData);
    add("BM_RollingAverageChartFrame/10y", BM_RollingAverageChartFrame);
    add("BM_SessionScatterChartSetData/10y", BM_SessionScatterChartSetData);
    add("BM_SessionScatterChartFrame/10y", BM_SessionScatterChartFrame);
    add("BM_SessionTypeStackChartSetData/10y", BM_SessionTypeStackChartSetData);
    add("BM_SessionTypeStackChartFrame/10y", BM_SessionTypeStackChartFrame);
    add("BM_ProjectMixChartSetData/10y", BM_ProjectMixChartSetData);
    add("BM_ProjectMixChartFrame/10y", BM_ProjectMixChartFrame);
    add("BM_DocumentWordCountChartSetData/10y", BM_DocumentWordCountChartSetData);
    add("BM_DocumentWordCountChartFrame/10y", BM_DocumentWordCountChartFrame);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
