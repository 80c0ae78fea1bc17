#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The stage a project is in. Stored as the case name.
enum class ProjectStatus {
    idea,
    planning,
    drafting,
    revising,
    editing,
    proofreading,
    complete,
    published,
    abandoned,
    archived,
};

template <>
struct EnumTable<ProjectStatus> {
    static constexpr std::array entries{
        EnumEntry<ProjectStatus>{ProjectStatus::idea, "idea", "Idea"},
        EnumEntry<ProjectStatus>{ProjectStatus::planning, "planning", "Planning"},
        EnumEntry<ProjectStatus>{ProjectStatus::drafting, "drafting", "Drafting"},
        EnumEntry<ProjectStatus>{ProjectStatus::revising, "revising", "Revising"},
        EnumEntry<ProjectStatus>{ProjectStatus::editing, "editing", "Editing"},
        EnumEntry<ProjectStatus>{ProjectStatus::proofreading, "proofreading", "Proofreading"},
        EnumEntry<ProjectStatus>{ProjectStatus::complete, "complete", "Complete"},
        EnumEntry<ProjectStatus>{ProjectStatus::published, "published", "Published"},
        EnumEntry<ProjectStatus>{ProjectStatus::abandoned, "abandoned", "Abandoned"},
        EnumEntry<ProjectStatus>{ProjectStatus::archived, "archived", "Archived"},
    };
};

// A project is active in the first six stages.
constexpr bool isActive(ProjectStatus status) {
    switch (status) {
        case ProjectStatus::idea:
        case ProjectStatus::planning:
        case ProjectStatus::drafting:
        case ProjectStatus::revising:
        case ProjectStatus::editing:
        case ProjectStatus::proofreading:
            return true;
        case ProjectStatus::complete:
        case ProjectStatus::published:
        case ProjectStatus::abandoned:
        case ProjectStatus::archived:
            return false;
    }
    return false;
}

// Only a complete or published project counts as completed; abandoned and archived ones are
// neither active nor completed.
constexpr bool isCompleted(ProjectStatus status) {
    return status == ProjectStatus::complete || status == ProjectStatus::published;
}

}  // namespace lexmoor
