#pragma once

// The statistics service's failure rule for its reads, shared by the files that define its
// operations.

#include <string_view>

#include "model/LexmoorError.h"
#include "statistics/StatisticsService.h"

namespace lexmoor {

template <class Read, class Result>
Result StatisticsService::tryRead(std::string_view what, Read&& read, Result fallback) {
    try {
        return read();
    } catch (const LexmoorError& error) {
        if (error.errorCase() != LexmoorError::Case::databaseUnavailable) {
            throw;
        }
        logFailure(what, error);
        return fallback;
    }
}

}  // namespace lexmoor
