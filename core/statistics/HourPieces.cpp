#include "statistics/HourPieces.h"

#include <algorithm>

namespace lexmoor {

void HourPieces::cut(Date from, Date to,
                     const std::function<void(int hour, double seconds)>& piece) const {
    Date cursor = from;
    for (std::size_t count = 0; cursor < to && count < kMaximumPieceCount; ++count) {
        // The interval runs from the hour's start to one hour later; without one the piece
        // runs to the span's end.
        const auto interval = calendar_.dateInterval(CalendarUnit::hour, cursor);
        const Date nextHour = interval ? interval->end : to;
        // An end that does not move forward would repeat the same piece for ever.
        const Date pieceEnd = nextHour > cursor ? std::min(nextHour, to) : to;
        piece(calendar_.hour(cursor), pieceEnd - cursor);
        cursor = pieceEnd;
    }
}

}  // namespace lexmoor
