#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"
#include "model/SessionType.h"
#include "model/TimeRange.h"

namespace lexmoor {

// One stretch of writing in one application. A plain value: code that changes a session
// changes a copy and stores it again. Nothing ties the fields together (an end may precede the
// start, the seconds need not match the ranges); keeping them consistent is the business of
// whoever builds or edits the session. Identified by `id`; equality compares every field.
struct Session {
    std::string id;
    std::optional<std::string> projectID = std::nullopt;
    std::optional<std::string> documentID = std::nullopt;
    std::optional<std::string> applicationID = std::nullopt;
    Date startedAt;
    // Absent while the session is open.
    std::optional<Date> endedAt = std::nullopt;
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::optional<std::int64_t> startingWordCount = std::nullopt;
    std::optional<std::int64_t> endingWordCount = std::nullopt;
    std::optional<std::int64_t> wordsAdded = std::nullopt;
    // A positive count of words removed.
    std::optional<std::int64_t> wordsRemoved = std::nullopt;
    std::optional<std::int64_t> netWordChange = std::nullopt;
    SessionType sessionType = SessionType::unknown;
    std::optional<std::string> notes = std::nullopt;
    // In time order.
    std::vector<TimeRange> activeRanges;
    std::vector<TimeRange> focusRanges;
    // Found still open when the engine started, and closed then.
    bool isRecovered = false;

    bool isOpen() const { return !endedAt.has_value(); }
    // Wall-clock seconds from start to end; 0 while open or when the end precedes the start.
    double duration() const;
    // Ending minus starting word count when both are known (and the difference fits);
    // the stored netWordChange is not consulted.
    std::optional<std::int64_t> computedNetWordChange() const;
    // The stored netWordChange per minute of active time; absent without active time or
    // without a net change.
    std::optional<double> wordsPerMinute() const;

    friend bool operator==(const Session&, const Session&) = default;

    // One failing range fails the whole session. Writing fails for non-finite seconds.
    static Session decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::Session> {
    std::size_t operator()(const lexmoor::Session& value) const noexcept;
};
