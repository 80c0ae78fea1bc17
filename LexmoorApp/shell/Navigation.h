#pragma once

#include <array>
#include <span>
#include <string_view>

#include "shell/Hub.h"
#include "shell/SidebarSection.h"

// The tables that tie the window's two levels together: each hub's sidebar row, its sections
// in tab order, the sidebar's groups, the hub of each section, and what choosing a hub selects.
// Only the selected section is ever stored; the hub always follows from it.

namespace lexmoor::app {

namespace navigation_detail {
using S = SidebarSection;
// Written out per hub, never filtered from the section list, so a new section has to be
// placed on purpose.
inline constexpr std::array dailySections{S::dashboard, S::calendar};
inline constexpr std::array statisticsSections{S::statistics};
inline constexpr std::array writingSections{S::sessions, S::sprints};
inline constexpr std::array workSections{S::projects, S::goals};
inline constexpr std::array reviewSections{S::reports, S::achievements};
inline constexpr std::array profileSections{S::profile};
inline constexpr std::array communitySections{S::community};
inline constexpr std::array discoverSections{S::discover};
inline constexpr std::array accountSections{S::account, S::settings, S::privacy};

inline constexpr std::array writingGroup{Hub::daily, Hub::statistics, Hub::writing, Hub::work,
                                         Hub::review};
inline constexpr std::array socialGroup{Hub::profile, Hub::community, Hub::discover};
inline constexpr std::array accountGroup{Hub::account};
}  // namespace navigation_detail

// The hub's label in the sidebar, shown verbatim.
constexpr std::string_view title(Hub hub) {
    switch (hub) {
        case Hub::daily:
            return "Daily";
        case Hub::statistics:
            return "Statistics";
        case Hub::writing:
            return "Writing";
        case Hub::work:
            return "Work";
        case Hub::review:
            return "Review";
        case Hub::profile:
            return "Profile";
        case Hub::community:
            return "Community";
        case Hub::discover:
            return "Discover";
        case Hub::account:
            return "Account";
    }
    return "";
}

// The symbol catalogue's name of the hub's sidebar glyph.
constexpr std::string_view symbol(Hub hub) {
    switch (hub) {
        case Hub::daily:
            return "sun.max";
        case Hub::statistics:
            return "chart.bar.xaxis";
        case Hub::writing:
            return "square.and.pencil";
        case Hub::work:
            return "books.vertical";
        case Hub::review:
            return "doc.text.magnifyingglass";
        case Hub::profile:
            return "person.text.rectangle";
        case Hub::community:
            return "person.2";
        case Hub::discover:
            return "sparkles";
        case Hub::account:
            return "person.crop.circle";
    }
    return "";
}

// The hub's sections in the order of its tabs; never empty.
constexpr std::span<const SidebarSection> sections(Hub hub) {
    namespace d = navigation_detail;
    switch (hub) {
        case Hub::daily:
            return d::dailySections;
        case Hub::statistics:
            return d::statisticsSections;
        case Hub::writing:
            return d::writingSections;
        case Hub::work:
            return d::workSections;
        case Hub::review:
            return d::reviewSections;
        case Hub::profile:
            return d::profileSections;
        case Hub::community:
            return d::communitySections;
        case Hub::discover:
            return d::discoverSections;
        case Hub::account:
            return d::accountSections;
    }
    return d::dailySections;
}

// The hub that contains the section: the inverse of `sections`.
constexpr Hub hub(SidebarSection section) {
    using S = SidebarSection;
    switch (section) {
        case S::dashboard:
        case S::calendar:
            return Hub::daily;
        case S::statistics:
            return Hub::statistics;
        case S::sessions:
        case S::sprints:
            return Hub::writing;
        case S::projects:
        case S::goals:
            return Hub::work;
        case S::reports:
        case S::achievements:
            return Hub::review;
        case S::profile:
            return Hub::profile;
        case S::community:
            return Hub::community;
        case S::discover:
            return Hub::discover;
        case S::account:
        case S::settings:
        case S::privacy:
            return Hub::account;
    }
    return Hub::daily;
}

// A titled run of sidebar rows. The group "Writing" and the hub "Writing" are separate texts
// that happen to be equal.
struct SidebarGroup {
    std::string_view title;
    std::span<const Hub> hubs;
};

inline constexpr std::array<SidebarGroup, 3> sidebarGroups{{
    {"Writing", navigation_detail::writingGroup},
    {"Social", navigation_detail::socialGroup},
    {"Account", navigation_detail::accountGroup},
}};

// What choosing `chosen` in the sidebar selects: the current section when it already lies in
// that hub, so the hub keeps its tab; otherwise the hub's first section.
constexpr SidebarSection sectionForChosenHub(SidebarSection current, Hub chosen) {
    if (hub(current) == chosen) {
        return current;
    }
    const std::span<const SidebarSection> list = sections(chosen);
    return list.empty() ? SidebarSection::dashboard : list.front();
}

}  // namespace lexmoor::app
