#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

class CalendarContext;

// One interval between two points in time. Nothing is enforced: `end` may equal or precede
// `start`, and such a range is kept and written as it is; the derived operations treat it as
// empty.
struct TimeRange {
    // The part of a range that falls within one calendar day (defined below).
    struct DayPiece;

    // splitByDay never makes more pieces than this (about 13.7 years of days).
    static constexpr std::size_t kMaximumPieceCount = 5'000;

    Date start;
    Date end;

    TimeRange(Date start, Date end) : start(start), end(end) {}

    // Seconds from start to end; 0 for a backward range.
    double duration() const;
    // The range itself when it is longer than zero.
    std::optional<TimeRange> clamped() const;
    // The range cut wherever the calendar's date changes, in time order; a day of 23 or 25
    // hours gives a piece of that length. The pieces run forward, lie inside the range and
    // together cover it; every instant of a piece reads the piece's day, so where the date
    // runs back for a while (see CalendarContext::dayIntervals) a day can give two pieces.
    // At most kMaximumPieceCount pieces: the rest of a longer range is left out.
    std::vector<DayPiece> splitByDay(const CalendarContext& calendar) const;

    // Exact comparison of both instants.
    friend bool operator==(const TimeRange&, const TimeRange&) = default;

    static TimeRange decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

struct TimeRange::DayPiece {
    Date day;  // the start of the calendar day the piece's instants read
    TimeRange range;

    friend bool operator==(const DayPiece&, const DayPiece&) = default;
};

namespace json {

// Session rows store two lists of ranges each; their plain stored form skips the JSON document.
template <>
struct TextShortcut<std::vector<TimeRange>> {
    static std::optional<std::vector<TimeRange>> decode(std::string_view text,
                                                        const Options& options);
};

}  // namespace json
}  // namespace lexmoor

template <>
struct std::hash<lexmoor::TimeRange> {
    std::size_t operator()(const lexmoor::TimeRange& range) const {
        std::size_t hash = std::hash<double>{}(range.start.secondsSince1970());
        hash ^= std::hash<double>{}(range.end.secondsSince1970()) + 0x9e3779b97f4a7c15ULL +
                (hash << 6) + (hash >> 2);
        return hash;
    }
};
