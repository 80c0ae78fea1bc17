#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "model/SessionType.h"

namespace lexmoor {

// Words per hour of the sessions of one kind of work. The figures are absent while the
// sample is insufficient.
struct WorkTypeProductivity {
    SessionType type = SessionType::unknown;
    std::optional<double> medianWordsPerHour{};
    std::optional<double> meanWordsPerHour{};
    std::optional<double> p25WordsPerHour{};
    std::optional<double> p75WordsPerHour{};
    std::int64_t sampleCount = 0;
    bool isSufficient = false;

    std::string_view id() const { return rawValue(type); }

    friend bool operator==(const WorkTypeProductivity&, const WorkTypeProductivity&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::WorkTypeProductivity> {
    std::size_t operator()(const lexmoor::WorkTypeProductivity& value) const noexcept;
};
