#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "bench/BenchServices.h"
#include "design/DateRange.h"
#include "model/EnumTable.h"
#include "screens/statistics/StatisticsModel.h"
#include "services/ProjectService.h"

namespace lexmoor::bench {
namespace {

using app::design::DateRangeOption;
using app::screens::StatisticsTab;

// One load of the statistics page's visible tab, as every refresh repeats it while the writer
// types: the tab's reads and the values prepared from them, after a stored change (so the
// figures the statistics service keeps for an unchanged store cannot serve). The page has
// been loaded once before, untimed, as it has when a refresh comes: what the service keeps
// across changes (the rises of ended sessions) serves as it does in the app. All time starts
// at the first tracked day, as on the page once that is read.
void BM_StatisticsTab(benchmark::State& state, HistorySize size, StatisticsTab tab,
                      DateRangeOption range) {
    BenchServices services(openHistory(size));
    ProjectService projects(services.database, services.clock);
    const app::screens::StatisticsServices tabServices{*services.statistics, services.analytics,
                                                       projects, &app::design::interval};
    app::screens::StatisticsViewState view;
    view.tab = tab;
    view.range = range;
    view.earliestDataDate = services.statistics->firstDataDate();
    const Date now = services.clock->now();
    benchmark::DoNotOptimize(app::screens::loadStatisticsTab(tabServices, view, now));
    for (auto _ : state) {
        if (!freshChangeStamp(state, *services.database)) {
            break;
        }
        benchmark::DoNotOptimize(app::screens::loadStatisticsTab(tabServices, view, now));
    }
}

const bool registered = [] {
    for (const StatisticsTab tab : allCases<StatisticsTab>()) {
        for (const DateRangeOption range : {DateRangeOption::allTime, DateRangeOption::thisMonth}) {
            for (const HistorySize size : kMeasuredSizes) {
                const std::string name = "BM_StatisticsTab/" + std::string(rawValue(tab)) + "/" +
                                         std::string(rawValue(range)) + "/" +
                                         std::string(historyLabel(size));
                benchmark::RegisterBenchmark(name.c_str(), BM_StatisticsTab, size, tab, range)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
