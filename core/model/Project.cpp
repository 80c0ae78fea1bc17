#include "model/Project.h"

#include <algorithm>

#include "model/Numeric.h"

namespace lexmoor {

std::int64_t Project::netWordChange() const {
    return saturatingSubtract(currentWordCount, startingWordCount);
}

std::optional<double> Project::progressFraction() const {
    if (!targetWordCount || *targetWordCount <= 0) {
        return std::nullopt;
    }
    const double fraction =
        static_cast<double>(currentWordCount) / static_cast<double>(*targetWordCount);
    return std::clamp(fraction, 0.0, 1.0);
}

Project Project::decodeJson(const json::Reader& reader) {
    return Project{
        .id = reader.required<std::string>("id"),
        .title = reader.required<std::string>("title"),
        .type = reader.required<ProjectType>("type"),
        .description = reader.optional<std::string>("description"),
        .status = reader.required<ProjectStatus>("status"),
        .targetWordCount = reader.optional<std::int64_t>("targetWordCount"),
        .startingWordCount = reader.required<std::int64_t>("startingWordCount"),
        .currentWordCount = reader.required<std::int64_t>("currentWordCount"),
        .deadline = reader.optional<Date>("deadline"),
        .createdAt = reader.required<Date>("createdAt"),
        .startedAt = reader.optional<Date>("startedAt"),
        .completedAt = reader.optional<Date>("completedAt"),
        .archivedAt = reader.optional<Date>("archivedAt"),
    };
}

void Project::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("title", title);
    writer.required("type", type);
    writer.optional("description", description);
    writer.required("status", status);
    writer.optional("targetWordCount", targetWordCount);
    writer.required("startingWordCount", startingWordCount);
    writer.required("currentWordCount", currentWordCount);
    writer.optional("deadline", deadline);
    writer.required("createdAt", createdAt);
    writer.optional("startedAt", startedAt);
    writer.optional("completedAt", completedAt);
    writer.optional("archivedAt", archivedAt);
}

}  // namespace lexmoor
