#include "analytics/SessionProductivity.h"

#include <array>
#include <cstddef>

#include "statistics/StatisticsMath.h"

namespace lexmoor::SessionProductivity {
namespace {

struct LengthBin {
    const char* label;
    double lowerMinutes;
    std::optional<double> upperMinutes;
};

const std::array<LengthBin, 7> kLengthBins{{
    {"<15 min", 0, 15},
    {"15-30 min", 15, 30},
    {"30-60 min", 30, 60},
    {"60-90 min", 60, 90},
    {"90-120 min", 90, 120},
    {"120-180 min", 120, 180},
    {"180+ min", 180, std::nullopt},
}};

// The bin of a length above 0 minutes: the last one whose lower bound it reaches.
std::size_t lengthBinIndex(double minutes) {
    std::size_t index = 0;
    for (std::size_t i = 1; i < kLengthBins.size(); ++i) {
        if (minutes >= kLengthBins[i].lowerMinutes) {
            index = i;
        }
    }
    return index;
}

}  // namespace

std::optional<double> wordsPerHour(const CompletedSession& session) {
    if (!(session.activeSeconds > 0) || !session.netWordChange) {
        return std::nullopt;
    }
    return static_cast<double>(*session.netWordChange) / (session.activeSeconds / 3600);
}

SessionLengthProductivity bySessionLength(const std::vector<CompletedSession>& sessions,
                                          std::int64_t minimumSamples) {
    std::array<std::vector<double>, kLengthBins.size()> rates;
    for (const CompletedSession& session : sessions) {
        const auto rate = wordsPerHour(session);
        const double seconds = session.lengthSeconds();
        if (!rate || !(seconds > 0)) {
            continue;
        }
        rates[lengthBinIndex(seconds / 60)].push_back(*rate);
    }
    SessionLengthProductivity result{.minimumSampleSize = minimumSamples};
    for (std::size_t i = 0; i < kLengthBins.size(); ++i) {
        const auto count = static_cast<std::int64_t>(rates[i].size());
        SessionLengthProductivityBin bin{.label = kLengthBins[i].label,
                                         .lowerMinutes = kLengthBins[i].lowerMinutes,
                                         .upperMinutes = kLengthBins[i].upperMinutes,
                                         .sampleCount = count,
                                         .isSufficient = count >= minimumSamples};
        if (bin.isSufficient) {
            bin.medianWordsPerHour = StatisticsMath::percentile(rates[i], 0.5);
            bin.p25WordsPerHour = StatisticsMath::percentile(rates[i], 0.25);
            bin.p75WordsPerHour = StatisticsMath::percentile(rates[i], 0.75);
        }
        result.bins.push_back(std::move(bin));
    }
    return result;
}

std::vector<WorkTypeProductivity> byWorkType(const std::vector<CompletedSession>& sessions,
                                             std::int64_t minimumSamples) {
    constexpr auto types = allCases<SessionType>();
    std::array<std::vector<double>, types.size()> rates;
    for (const CompletedSession& session : sessions) {
        if (const auto rate = wordsPerHour(session)) {
            for (std::size_t i = 0; i < types.size(); ++i) {
                if (types[i] == session.sessionType) {
                    rates[i].push_back(*rate);
                    break;
                }
            }
        }
    }
    std::vector<WorkTypeProductivity> result;
    result.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const auto count = static_cast<std::int64_t>(rates[i].size());
        WorkTypeProductivity entry{.type = types[i], .sampleCount = count};
        if (count >= minimumSamples) {
            entry.medianWordsPerHour = StatisticsMath::percentile(rates[i], 0.5);
            entry.meanWordsPerHour = StatisticsMath::mean(rates[i]);
            entry.p25WordsPerHour = StatisticsMath::percentile(rates[i], 0.25);
            entry.p75WordsPerHour = StatisticsMath::percentile(rates[i], 0.75);
            entry.isSufficient = true;
        }
        result.push_back(entry);
    }
    return result;
}

}  // namespace lexmoor::SessionProductivity
