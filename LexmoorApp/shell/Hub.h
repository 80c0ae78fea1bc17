#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor::app {

// The navigation hubs of the dashboard window, in the order it shows them. The raw value (the
// case name) is also the identifier. Their titles and symbols belong to the window, which
// draws them, so the table carries none.
enum class Hub {
    daily,
    statistics,
    writing,
    work,
    review,
    profile,
    community,
    discover,
    account,
};

}  // namespace lexmoor::app

template <>
struct lexmoor::EnumTable<lexmoor::app::Hub> {
    using H = lexmoor::app::Hub;
    static constexpr std::array entries{
        EnumEntry<H>{H::daily, "daily", ""},         EnumEntry<H>{H::statistics, "statistics", ""},
        EnumEntry<H>{H::writing, "writing", ""},     EnumEntry<H>{H::work, "work", ""},
        EnumEntry<H>{H::review, "review", ""},       EnumEntry<H>{H::profile, "profile", ""},
        EnumEntry<H>{H::community, "community", ""}, EnumEntry<H>{H::discover, "discover", ""},
        EnumEntry<H>{H::account, "account", ""},
    };
};

namespace lexmoor::app {

constexpr std::string_view id(Hub hub) {
    return rawValue(hub);
}

}  // namespace lexmoor::app
