#include <benchmark/benchmark.h>

#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "bench/BenchServices.h"

namespace lexmoor::bench {
namespace {

// The publication that ends every refresh: the community file read, the user's figures
// computed over the whole history (after a stored change, as in a refresh), the file written.
void BM_PublishSelf(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    BenchCommunity community(services, size);
    for (auto _ : state) {
        if (!freshChangeStamp(state, *services.database)) {
            break;
        }
        community.publish();
    }
}

const bool registered = [] {
    registerSized("BM_PublishSelf", BM_PublishSelf);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
