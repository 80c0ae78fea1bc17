#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The first day of the week for weekly figures and week keys. Stored as the case name.
enum class WeekStart {
    sunday,
    monday,
};

template <>
struct EnumTable<WeekStart> {
    static constexpr std::array entries{
        EnumEntry<WeekStart>{WeekStart::sunday, "sunday", "Sunday"},
        EnumEntry<WeekStart>{WeekStart::monday, "monday", "Monday"},
    };
};

// The weekday number of the first day, in the Gregorian numbering (1 Sunday to 7 Saturday).
constexpr int firstWeekday(WeekStart start) {
    return start == WeekStart::monday ? 2 : 1;
}

}  // namespace lexmoor
