#include "model/TimeRange.h"

#include <algorithm>

#include "model/CalendarContext.h"
#include "model/TimeRangeScanner.h"

namespace lexmoor {

double TimeRange::duration() const {
    const double difference = end - start;
    return difference >= 0.0 ? difference : 0.0;
}

std::optional<TimeRange> TimeRange::clamped() const {
    if (end - start > 0.0) {
        return *this;
    }
    return std::nullopt;
}

std::vector<TimeRange::DayPiece> TimeRange::splitByDay(const CalendarContext& calendar) const {
    std::vector<DayPiece> pieces;
    if (!(end - start > 0.0)) {
        return pieces;
    }
    Date cursor = start;
    while (cursor < end && pieces.size() < kMaximumPieceCount) {
        // The calendar's day, not 86,400 seconds, so daylight-saving days keep their length;
        // and the stretch of it that holds the cursor, so that a date that runs back for a
        // while (clocks back over midnight) books that while to the day it reads.
        const std::vector<DateInterval> stretches = calendar.dayIntervals(cursor);
        const auto holding = std::find_if(
            stretches.begin(), stretches.end(),
            [cursor](const DateInterval& s) { return s.start <= cursor && cursor < s.end; });
        Date day = cursor;
        Date nextChange = end;
        if (holding != stretches.end()) {
            day = stretches.front().start;
            nextChange = holding->end;
        } else if (const auto interval = calendar.dateInterval(CalendarUnit::day, cursor)) {
            day = interval->start;
            nextChange = interval->end;
        } else {
            day = calendar.startOfDay(cursor);
        }
        const Date pieceEnd = nextChange < end ? nextChange : end;
        pieces.push_back(DayPiece{day, TimeRange(cursor, pieceEnd)});
        cursor = pieceEnd;
    }
    return pieces;
}

TimeRange TimeRange::decodeJson(const json::Reader& reader) {
    return TimeRange(reader.required<Date>("start"), reader.required<Date>("end"));
}

void TimeRange::encodeJson(json::Writer& writer) const {
    writer.required("start", start);
    writer.required("end", end);
}

std::optional<std::vector<TimeRange>> json::TextShortcut<std::vector<TimeRange>>::decode(
    std::string_view text, const Options& options) {
    if (options.dates != DateForm::secondsSince1970) {
        return std::nullopt;
    }
    return scanStoredTimeRanges(text);
}

}  // namespace lexmoor
