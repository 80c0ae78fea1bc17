#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The kind of work a session or sprint was. Stored as the case name.
enum class SessionType {
    drafting,
    editing,
    revising,
    proofreading,
    research,
    planning,
    other,
    unknown,
};

template <>
struct EnumTable<SessionType> {
    static constexpr std::array entries{
        EnumEntry<SessionType>{SessionType::drafting, "drafting", "Drafting"},
        EnumEntry<SessionType>{SessionType::editing, "editing", "Editing"},
        EnumEntry<SessionType>{SessionType::revising, "revising", "Revising"},
        EnumEntry<SessionType>{SessionType::proofreading, "proofreading", "Proofreading"},
        EnumEntry<SessionType>{SessionType::research, "research", "Research"},
        EnumEntry<SessionType>{SessionType::planning, "planning", "Planning"},
        EnumEntry<SessionType>{SessionType::other, "other", "Other"},
        EnumEntry<SessionType>{SessionType::unknown, "unknown", "Unknown"},
    };
};

}  // namespace lexmoor
