#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexmoor {

// Words per hour of the sessions whose wall-clock length falls in one length bin.
struct SessionLengthProductivityBin {
    std::string label{};
    // Minutes; the lower bound included, the upper excluded and absent for the open last bin.
    double lowerMinutes = 0;
    std::optional<double> upperMinutes{};
    // 0 while the bin is not sufficient.
    double medianWordsPerHour = 0;
    double p25WordsPerHour = 0;
    double p75WordsPerHour = 0;
    std::int64_t sampleCount = 0;
    bool isSufficient = false;

    const std::string& id() const { return label; }

    friend bool operator==(const SessionLengthProductivityBin&,
                           const SessionLengthProductivityBin&) = default;
};

struct SessionLengthProductivity {
    // The seven fixed length bins, shortest first.
    std::vector<SessionLengthProductivityBin> bins{};
    std::int64_t minimumSampleSize = 0;

    bool hasSufficientBins() const {
        for (const auto& bin : bins) {
            if (bin.isSufficient) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::SessionLengthProductivityBin> {
    std::size_t operator()(const lexmoor::SessionLengthProductivityBin& value) const noexcept;
};
