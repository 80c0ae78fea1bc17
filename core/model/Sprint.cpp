#include "model/Sprint.h"

#include "model/HashCombine.h"

namespace lexmoor {

double Sprint::elapsed(Date now) const {
    const double seconds = endedAt.value_or(now) - startedAt;
    // Also catches NaN.
    return seconds >= 0 ? seconds : 0;
}

bool Sprint::reachedTarget() const {
    return targetWords && netWords && *netWords >= *targetWords;
}

std::optional<double> Sprint::wordsPerMinute() const {
    if (!(activeSeconds > 0) || !netWords) {
        return std::nullopt;
    }
    const double minutes = activeSeconds / 60.0;
    // A denormal active time underflows to 0 minutes; no rate rather than an infinite one.
    if (!(minutes > 0)) {
        return std::nullopt;
    }
    return static_cast<double>(*netWords) / minutes;
}

Sprint Sprint::decodeJson(const json::Reader& reader) {
    Sprint result;
    result.id = reader.required<std::string>("id");
    result.projectID = reader.optional<std::string>("projectID");
    result.sessionID = reader.optional<std::string>("sessionID");
    result.sessionType = reader.required<SessionType>("sessionType");
    result.plannedSeconds = reader.required<double>("plannedSeconds");
    result.targetWords = reader.optional<std::int64_t>("targetWords");
    result.startedAt = reader.required<Date>("startedAt");
    result.endedAt = reader.optional<Date>("endedAt");
    result.netWords = reader.optional<std::int64_t>("netWords");
    result.activeSeconds = reader.required<double>("activeSeconds");
    result.status = reader.required<Status>("status");
    result.createdAt = reader.required<Date>("createdAt");
    return result;
}

void Sprint::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.optional("projectID", projectID);
    writer.optional("sessionID", sessionID);
    writer.required("sessionType", sessionType);
    writer.required("plannedSeconds", plannedSeconds);
    writer.optional("targetWords", targetWords);
    writer.required("startedAt", startedAt);
    writer.optional("endedAt", endedAt);
    writer.optional("netWords", netWords);
    writer.required("activeSeconds", activeSeconds);
    writer.required("status", status);
    writer.required("createdAt", createdAt);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::Sprint>::operator()(const lexmoor::Sprint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.projectID)
        .add(value.sessionID)
        .add(value.sessionType)
        .add(value.plannedSeconds)
        .add(value.targetWords)
        .add(value.startedAt)
        .add(value.endedAt)
        .add(value.netWords)
        .add(value.activeSeconds)
        .add(value.status)
        .add(value.createdAt)
        .value();
}
