#pragma once

#include <cstddef>
#include <functional>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// Cuts spans of time at the calendar's hour boundaries: the hour of a piece is the wall-clock
// hour (0 to 23) of its start in the calendar's zone, so an hour that starts at :30 UTC
// (Asia/Kolkata) stays one hour, a repeated hour on the day clocks go back lands twice on the
// same number, and a skipped hour gets nothing.
class HourPieces {
  public:
    // At most this many pieces per span (about 13.7 years of hours, as TimeRange::splitByDay
    // cuts days): the rest of a longer span, which only corrupt data can give, is left out.
    static constexpr std::size_t kMaximumPieceCount = 120'000;

    explicit HourPieces(const CalendarContext& calendar) : calendar_(calendar) {}

    // Calls `piece(hour, seconds)` for each piece of [from, to), in time order; nothing when
    // the span is empty or backward.
    void cut(Date from, Date to, const std::function<void(int hour, double seconds)>& piece) const;

  private:
    const CalendarContext& calendar_;
};

}  // namespace lexmoor
