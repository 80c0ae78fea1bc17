#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"
#include "model/ProjectStatus.h"
#include "model/ProjectType.h"

namespace lexmoor {

// One piece of writing the user works on. `status` and the dates are deliberately not kept
// in step: any status may hold any combination of dates. A project lists neither its
// documents nor its milestones; they name it by `projectID`. Build with designated
// initializers; optional fields left out are absent, and callers give every other field.
struct Project {
    std::string id{};
    std::string title{};
    ProjectType type = ProjectType::novel;
    std::optional<std::string> description{};
    ProjectStatus status = ProjectStatus::idea;
    std::optional<std::int64_t> targetWordCount{};
    // Words in the manuscript before tracking began.
    std::int64_t startingWordCount = 0;
    // The latest known whole word count of the manuscript.
    std::int64_t currentWordCount = 0;
    std::optional<Date> deadline{};
    Date createdAt{};
    std::optional<Date> startedAt{};
    std::optional<Date> completedAt{};
    // Any project with this date counts as archived when listing, whatever its status.
    std::optional<Date> archivedAt{};

    // currentWordCount - startingWordCount, negative when the manuscript shrank. The counts may
    // come from outside, so the difference saturates instead of overflowing.
    std::int64_t netWordChange() const;
    // currentWordCount / targetWordCount clamped to [0, 1]; absent without a positive target.
    // Uses the whole current count: words written before tracking count toward the target.
    std::optional<double> progressFraction() const;

    friend bool operator==(const Project&, const Project&) = default;

    static Project decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
