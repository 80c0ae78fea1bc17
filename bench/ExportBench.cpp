#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "model/DateProviding.h"
#include "services/ExportService.h"

namespace lexmoor::bench {
namespace {

ExportService exportService(HistorySize size) {
    return ExportService(openHistory(size), std::make_shared<MutableDateProvider>(historyNow()));
}

// The settings screen's JSON export: every table read in one transaction, then encoded.
void BM_ExportJSON(benchmark::State& state, HistorySize size) {
    const ExportService service = exportService(size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.export_(ExportScope::all, ExportFormat::json));
    }
}

// The export of the scope all as CSV: the sessions table.
void BM_ExportCSVSessions(benchmark::State& state, HistorySize size) {
    const ExportService service = exportService(size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.export_(ExportScope::all, ExportFormat::csv));
    }
}

const bool registered = [] {
    registerSized("BM_ExportJSON", BM_ExportJSON);
    registerSized("BM_ExportCSVSessions", BM_ExportCSVSessions);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
