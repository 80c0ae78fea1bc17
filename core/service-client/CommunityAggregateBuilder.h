#pragma once

#include <vector>

#include "model/Date.h"
#include "service-client/StatisticAggregate.h"

namespace lexmoor {

class StatisticsService;

// The twelve figures shared with the service: net words, active seconds and sessions, each
// for today, this week (always Monday to Sunday), this month and all time, in that order.
struct CommunityAggregateBuilder {
    // Reads the store only through `statistics`, with a copy of its calendar; never throws.
    static std::vector<StatisticAggregate> aggregates(StatisticsService& statistics, Date now);
};

}  // namespace lexmoor
