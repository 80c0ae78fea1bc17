#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor::app {

// The sections of the dashboard window, in the order the sidebar lists them. The raw value
// (the case name) is also the identifier; `rawValue`, `enumFromRaw` and `allCases` come with
// the table.
enum class SidebarSection {
    dashboard,
    statistics,
    calendar,
    sessions,
    sprints,
    projects,
    goals,
    reports,
    achievements,
    profile,
    community,
    discover,
    account,
    settings,
    privacy,
};

}  // namespace lexmoor::app

template <>
struct lexmoor::EnumTable<lexmoor::app::SidebarSection> {
    using S = lexmoor::app::SidebarSection;
    static constexpr std::array entries{
        EnumEntry<S>{S::dashboard, "dashboard", "Dashboard"},
        EnumEntry<S>{S::statistics, "statistics", "Statistics"},
        EnumEntry<S>{S::calendar, "calendar", "Calendar"},
        EnumEntry<S>{S::sessions, "sessions", "Sessions"},
        EnumEntry<S>{S::sprints, "sprints", "Sprints"},
        EnumEntry<S>{S::projects, "projects", "Projects"},
        EnumEntry<S>{S::goals, "goals", "Goals"},
        EnumEntry<S>{S::reports, "reports", "Reports"},
        EnumEntry<S>{S::achievements, "achievements", "Achievements"},
        EnumEntry<S>{S::profile, "profile", "Profile"},
        EnumEntry<S>{S::community, "community", "Community"},
        EnumEntry<S>{S::discover, "discover", "Discover"},
        EnumEntry<S>{S::account, "account", "Account"},
        EnumEntry<S>{S::settings, "settings", "Settings"},
        EnumEntry<S>{S::privacy, "privacy", "Privacy"},
    };
};

namespace lexmoor::app {

constexpr std::string_view id(SidebarSection section) {
    return rawValue(section);
}

// The section's heading in the sidebar.
constexpr std::string_view title(SidebarSection section) {
    return displayName(section);
}

}  // namespace lexmoor::app
