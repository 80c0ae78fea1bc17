#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Json.h"

namespace lexmoor {

// One weekday of the writer's plan. The list lives inside the settings record.
struct WritingSchedule {
    std::string id;
    // Gregorian numbering, 1 Sunday to 7 Saturday, whatever day the week starts on.
    std::int64_t weekday = 1;
    bool enabled = true;
    std::optional<std::int64_t> targetMinutes = std::nullopt;
    std::optional<std::int64_t> targetWords = std::nullopt;

    // Seven enabled entries without targets, Sunday to Saturday, each with a new identifier:
    // two calls never give equal lists.
    static std::vector<WritingSchedule> defaultWeek();

    friend bool operator==(const WritingSchedule&, const WritingSchedule&) = default;

    static WritingSchedule decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::WritingSchedule> {
    std::size_t operator()(const lexmoor::WritingSchedule& value) const noexcept;
};
