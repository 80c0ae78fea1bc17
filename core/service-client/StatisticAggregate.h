#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/EnumTable.h"
#include "model/Json.h"

namespace lexmoor {

// One shared writing figure: a metric over a period, keyed by the day key of the period's
// first day (none for all time).
struct StatisticAggregate {
    enum class Metric { netWords, activeSeconds, sessionCount };
    enum class Period { day, week, month, allTime };

    Metric metric = Metric::netWords;
    Period period = Period::day;
    // "%04d-%02d-%02d" in the statistics calendar; absent for all time.
    std::optional<std::string> periodStart = std::nullopt;
    std::int64_t value = 0;

    // {"metric", "period", "value"} and "period_start" only when there is one (never null).
    json::Value jsonObject() const;

    friend bool operator==(const StatisticAggregate&, const StatisticAggregate&) = default;
};

template <>
struct EnumTable<StatisticAggregate::Metric> {
    using Metric = StatisticAggregate::Metric;
    static constexpr std::array entries{
        EnumEntry<Metric>{Metric::netWords, "net_words", "Net words"},
        EnumEntry<Metric>{Metric::activeSeconds, "active_seconds", "Active seconds"},
        EnumEntry<Metric>{Metric::sessionCount, "session_count", "Sessions"},
    };
};

template <>
struct EnumTable<StatisticAggregate::Period> {
    using Period = StatisticAggregate::Period;
    static constexpr std::array entries{
        EnumEntry<Period>{Period::day, "day", "Day"},
        EnumEntry<Period>{Period::week, "week", "Week"},
        EnumEntry<Period>{Period::month, "month", "Month"},
        EnumEntry<Period>{Period::allTime, "all_time", "All time"},
    };
};

}  // namespace lexmoor
