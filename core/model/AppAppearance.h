#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The interface's colour appearance; `system` leaves the choice to the desktop. Stored as the case
// name.
enum class AppAppearance {
    system,
    light,
    dark,
};

template <>
struct EnumTable<AppAppearance> {
    static constexpr std::array entries{
        EnumEntry<AppAppearance>{AppAppearance::system, "system", "System"},
        EnumEntry<AppAppearance>{AppAppearance::light, "light", "Light"},
        EnumEntry<AppAppearance>{AppAppearance::dark, "dark", "Dark"},
    };
};

}  // namespace lexmoor
