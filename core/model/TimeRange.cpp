#include "model/TimeRange.h"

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
        // The calendar's day, not 86,400 seconds, so daylight-saving days keep their length.
        const auto interval = calendar.dateInterval(CalendarUnit::day, cursor);
        const Date day = interval ? interval->start : calendar.startOfDay(cursor);
        const Date nextDay = interval ? interval->end : end;
        const Date pieceEnd = nextDay < end ? nextDay : end;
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
