#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/EnumTable.h"
#include "model/Json.h"
#include "model/SessionType.h"

namespace lexmoor {

// One timed writing burst, one row of the sprints table. Identified by `id`; equality compares
// every field.
struct Sprint {
    enum class Status {
        running,
        completed,
        cancelled,
    };

    std::string id;
    std::optional<std::string> projectID = std::nullopt;
    std::optional<std::string> sessionID = std::nullopt;
    SessionType sessionType = SessionType::unknown;
    double plannedSeconds = 0;
    std::optional<std::int64_t> targetWords = std::nullopt;
    Date startedAt;
    // Absent while the sprint runs.
    std::optional<Date> endedAt = std::nullopt;
    // May be negative; absent until the sprint ends.
    std::optional<std::int64_t> netWords = std::nullopt;
    // 0 while the sprint runs.
    double activeSeconds = 0;
    Status status = Status::running;
    Date createdAt;

    // Seconds from the start to `endedAt`, or to `now` while no end is set; never negative.
    double elapsed(Date now) const;
    // Follows `status` only, whatever `endedAt` holds.
    bool isRunning() const { return status == Status::running; }
    // Signed: a target of 0 is reached by 0 net words, a negative count never reaches a
    // positive target.
    bool reachedTarget() const;
    // Net words per minute of active time; negative when the net words are.
    std::optional<double> wordsPerMinute() const;

    friend bool operator==(const Sprint&, const Sprint&) = default;

    static Sprint decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

template <>
struct EnumTable<Sprint::Status> {
    using Status = Sprint::Status;
    static constexpr std::array entries{
        EnumEntry<Status>{Status::running, "running", "Running"},
        EnumEntry<Status>{Status::completed, "completed", "Completed"},
        EnumEntry<Status>{Status::cancelled, "cancelled", "Cancelled"},
    };
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::Sprint> {
    std::size_t operator()(const lexmoor::Sprint& value) const noexcept;
};
