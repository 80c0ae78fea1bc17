#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "bench/BenchServices.h"
#include "store/ProjectRepository.h"

namespace lexmoor::bench {
namespace {

// Every analysis over the whole history, as the statistics page and the identity ask.
void BM_SessionDurationDistribution(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.sessionDurationDistribution({}));
    }
}

void BM_WritingCadence(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.writingCadence({}));
    }
}

void BM_LongestSession(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.longestCompletedSessionMinutes());
    }
}

// The plan of the history's first project, given a deadline three months ahead.
void BM_DeadlinePlan(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    std::vector<Project> projects = ProjectRepository(services.database).all(false);
    if (projects.empty()) {
        state.SkipWithError("the history holds no project");
        return;
    }
    Project project = projects.front();
    project.deadline = historyNow() + 90.0 * 86'400.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.deadlinePlan(project));
    }
}

// The effort of every project of the history, over all time.
void BM_EffortByPhase(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    std::vector<std::string> projectIDs;
    for (const Project& project : ProjectRepository(services.database).all(false)) {
        projectIDs.push_back(project.id);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.effortByPhase(projectIDs, std::nullopt));
    }
}

void BM_GoalPerformanceDaily(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.analytics.goalPerformance(GoalPeriod::daily));
    }
}

const bool registered = [] {
    registerSized("BM_SessionDurationDistribution", BM_SessionDurationDistribution);
    registerSized("BM_WritingCadence", BM_WritingCadence);
    registerSized("BM_LongestSession", BM_LongestSession, benchmark::kMicrosecond);
    registerSized("BM_DeadlinePlan", BM_DeadlinePlan, benchmark::kMicrosecond);
    registerSized("BM_EffortByPhase", BM_EffortByPhase);
    registerSized("BM_GoalPerformanceDaily", BM_GoalPerformanceDaily);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
