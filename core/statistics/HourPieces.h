#pragma once

#include <algorithm>
#include <cstddef>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "statistics/WallClock.h"

namespace lexmoor {

// Cuts spans of time at the calendar's hour boundaries: the hour of a piece is the wall-clock
// hour (0 to 23) of its start in the calendar's zone, so an hour that starts at :30 UTC
// (Asia/Kolkata) stays one hour, a repeated hour on the day clocks go back lands twice on the
// same number, and a skipped hour gets nothing.
//
// Built for one computation (its clock remembers the zone's stretches), never shared between
// threads.
class HourPieces {
  public:
    // At most this many pieces per span (about 13.7 years of hours, as TimeRange::splitByDay
    // cuts days): the rest of a longer span, which only corrupt data can give, is left out.
    static constexpr std::size_t kMaximumPieceCount = 120'000;

    // The calendar must outlive the pieces.
    explicit HourPieces(const CalendarContext& calendar) : clock_(calendar) {}

    // Calls `piece(hour, seconds)` for each piece of [from, to), in time order; nothing when
    // the span is empty or backward.
    template <class Piece>
    void cut(Date from, Date to, Piece&& piece) const {
        Date cursor = from;
        for (std::size_t count = 0; cursor < to && count < kMaximumPieceCount; ++count) {
            // The hour runs from its start to one hour later; without one the piece runs to
            // the span's end.
            const WallClock::Hour hour = clock_.hourAt(cursor);
            const Date nextHour = hour.end.value_or(to);
            // An end that does not move forward would repeat the same piece for ever.
            const Date pieceEnd = nextHour > cursor ? std::min(nextHour, to) : to;
            piece(hour.hour, pieceEnd - cursor);
            cursor = pieceEnd;
        }
    }

    // The calendar's hours and weekdays, read through the same clock.
    const WallClock& clock() const { return clock_; }

  private:
    WallClock clock_;
};

}  // namespace lexmoor
