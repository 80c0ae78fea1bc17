#pragma once

// The statistics service's failure rule for its reads, shared by the files that define its
// operations.

#include <string_view>
#include <utility>

#include "statistics/StatisticsService.h"

namespace lexmoor {

template <class Read, class Result>
Result StatisticsService::tryRead(std::string_view what, Read&& read, Result fallback) {
    return storeFailures_.attempt(what, std::forward<Read>(read), std::move(fallback));
}

}  // namespace lexmoor
