#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The kind of a writing project. Stored as the case name.
enum class ProjectType {
    novel,
    novella,
    shortStory,
    collection,
    screenplay,
    nonfiction,
    article,
    academic,
    other,
};

template <>
struct EnumTable<ProjectType> {
    static constexpr std::array entries{
        EnumEntry<ProjectType>{ProjectType::novel, "novel", "Novel"},
        EnumEntry<ProjectType>{ProjectType::novella, "novella", "Novella"},
        EnumEntry<ProjectType>{ProjectType::shortStory, "shortStory", "Short Story"},
        EnumEntry<ProjectType>{ProjectType::collection, "collection", "Collection"},
        EnumEntry<ProjectType>{ProjectType::screenplay, "screenplay", "Screenplay"},
        EnumEntry<ProjectType>{ProjectType::nonfiction, "nonfiction", "Nonfiction"},
        EnumEntry<ProjectType>{ProjectType::article, "article", "Article"},
        EnumEntry<ProjectType>{ProjectType::academic, "academic", "Academic"},
        EnumEntry<ProjectType>{ProjectType::other, "other", "Other"},
    };
};

}  // namespace lexmoor
