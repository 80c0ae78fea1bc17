#include "support/EndOfRun.h"

#include <utility>
#include <vector>

namespace lexmoor::testing {

namespace {

std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> registered;
    return registered;
}

}  // namespace

void atEndOfRun(std::function<void()> step) {
    steps().push_back(std::move(step));
}

void runEndOfRunSteps() {
    while (!steps().empty()) {
        const std::function<void()> step = std::move(steps().back());
        steps().pop_back();
        step();
    }
}

}  // namespace lexmoor::testing
