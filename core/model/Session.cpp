#include "model/Session.h"

#include "model/HashCombine.h"

namespace lexmoor {

double Session::duration() const {
    if (!endedAt) {
        return 0;
    }
    const double seconds = *endedAt - startedAt;
    // Also catches NaN.
    return seconds >= 0 ? seconds : 0;
}

std::optional<std::int64_t> Session::computedNetWordChange() const {
    if (!startingWordCount || !endingWordCount) {
        return std::nullopt;
    }
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(*endingWordCount, *startingWordCount, &difference)) {
        return std::nullopt;
    }
    return difference;
}

std::optional<double> Session::wordsPerMinute() const {
    if (!(activeSeconds > 0) || !netWordChange) {
        return std::nullopt;
    }
    const double minutes = activeSeconds / 60.0;
    if (!(minutes > 0)) {
        return std::nullopt;
    }
    return static_cast<double>(*netWordChange) / minutes;
}

Session Session::decodeJson(const json::Reader& reader) {
    Session result;
    result.id = reader.required<std::string>("id");
    result.projectID = reader.optional<std::string>("projectID");
    result.documentID = reader.optional<std::string>("documentID");
    result.applicationID = reader.optional<std::string>("applicationID");
    result.startedAt = reader.required<Date>("startedAt");
    result.endedAt = reader.optional<Date>("endedAt");
    result.activeSeconds = reader.required<double>("activeSeconds");
    result.focusSeconds = reader.required<double>("focusSeconds");
    result.startingWordCount = reader.optional<std::int64_t>("startingWordCount");
    result.endingWordCount = reader.optional<std::int64_t>("endingWordCount");
    result.wordsAdded = reader.optional<std::int64_t>("wordsAdded");
    result.wordsRemoved = reader.optional<std::int64_t>("wordsRemoved");
    result.netWordChange = reader.optional<std::int64_t>("netWordChange");
    result.sessionType = reader.required<SessionType>("sessionType");
    result.notes = reader.optional<std::string>("notes");
    result.activeRanges = reader.required<std::vector<TimeRange>>("activeRanges");
    result.focusRanges = reader.required<std::vector<TimeRange>>("focusRanges");
    result.isRecovered = reader.required<bool>("isRecovered");
    return result;
}

void Session::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.optional("projectID", projectID);
    writer.optional("documentID", documentID);
    writer.optional("applicationID", applicationID);
    writer.required("startedAt", startedAt);
    writer.optional("endedAt", endedAt);
    writer.required("activeSeconds", activeSeconds);
    writer.required("focusSeconds", focusSeconds);
    writer.optional("startingWordCount", startingWordCount);
    writer.optional("endingWordCount", endingWordCount);
    writer.optional("wordsAdded", wordsAdded);
    writer.optional("wordsRemoved", wordsRemoved);
    writer.optional("netWordChange", netWordChange);
    writer.required("sessionType", sessionType);
    writer.optional("notes", notes);
    writer.required("activeRanges", activeRanges);
    writer.required("focusRanges", focusRanges);
    writer.required("isRecovered", isRecovered);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::Session>::operator()(const lexmoor::Session& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.projectID)
        .add(value.documentID)
        .add(value.applicationID)
        .add(value.startedAt)
        .add(value.endedAt)
        .add(value.activeSeconds)
        .add(value.focusSeconds)
        .add(value.startingWordCount)
        .add(value.endingWordCount)
        .add(value.wordsAdded)
        .add(value.wordsRemoved)
        .add(value.netWordChange)
        .add(value.sessionType)
        .add(value.notes)
        .add(value.activeRanges)
        .add(value.focusRanges)
        .add(value.isRecovered)
        .value();
}
