#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// How a writing application is classed. Stored as the case name.
enum class ApplicationCategory {
    writing,
    research,
    other,
};

template <>
struct EnumTable<ApplicationCategory> {
    static constexpr std::array entries{
        EnumEntry<ApplicationCategory>{ApplicationCategory::writing, "writing", "Writing"},
        EnumEntry<ApplicationCategory>{ApplicationCategory::research, "research", "Research"},
        EnumEntry<ApplicationCategory>{ApplicationCategory::other, "other", "Other"},
    };
};

}  // namespace lexmoor
