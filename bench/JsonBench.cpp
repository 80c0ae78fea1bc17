#include <benchmark/benchmark.h>

#include "model/Json.h"

namespace {

// Placeholder workload until the engine benchmarks arrive: the strict layer sits on
// every stored JSON column, so its cost is worth watching from the start.
void BM_ParseAndDumpObject(benchmark::State& state) {
    const std::string text = R"({"b":[1,2,3],"a":{"y":1.5,"x":"text"},"c":true})";
    for (auto _ : state) {
        auto value = lexmoor::json::parse(text);
        benchmark::DoNotOptimize(lexmoor::json::dump(value, lexmoor::json::Style::compact));
    }
}
BENCHMARK(BM_ParseAndDumpObject);

}  // namespace
