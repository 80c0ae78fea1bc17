#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/BenchHistory.h"

namespace lexmoor::bench {

using SizedBenchmark = void (*)(benchmark::State&, HistorySize);

constexpr std::array kMeasuredSizes{HistorySize::oneYear, HistorySize::fiveYears,
                                    HistorySize::tenYears};

// Registers `name`/1y, /5y and /10y; each generates its history the first time it runs, so
// any --benchmark_filter works on its own.
inline bool registerSized(const std::string& name, SizedBenchmark function,
                          benchmark::TimeUnit unit = benchmark::kMillisecond) {
    for (const HistorySize size : kMeasuredSizes) {
        benchmark::RegisterBenchmark((name + "/" + std::string(historyLabel(size))).c_str(),
                                     function, size)
            ->Unit(unit);
    }
    return true;
}

}  // namespace lexmoor::bench
