#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/Json.h"
#include "model/TimeRange.h"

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

// A session's active ranges as the store holds them: five ranges, written by the app.
std::string storedRanges() {
    std::vector<lexmoor::TimeRange> ranges;
    double start = 1623826560.0;
    for (int i = 0; i < 5; ++i) {
        ranges.emplace_back(lexmoor::Date(start), lexmoor::Date(start + 718.32 + i * 61.25));
        start += 1876.0;
    }
    return lexmoor::json::encodeText(ranges, lexmoor::json::kStoreOptions);
}

// Every row a statistics pass maps decodes two such lists.
void BM_DecodeStoredRanges(benchmark::State& state) {
    const std::string text = storedRanges();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lexmoor::json::decodeText<std::vector<lexmoor::TimeRange>>(text));
    }
}
BENCHMARK(BM_DecodeStoredRanges);

// The same text through the JSON document, as every decode went before the scanner.
void BM_DecodeStoredRangesStrict(benchmark::State& state) {
    const std::string text = storedRanges();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lexmoor::json::decode<std::vector<lexmoor::TimeRange>>(
            lexmoor::json::parse(text), lexmoor::json::kStoreOptions));
    }
}
BENCHMARK(BM_DecodeStoredRangesStrict);

}  // namespace
