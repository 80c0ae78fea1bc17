#include "community/LeaderboardKind.h"

#include "analytics/RoundedInteger.h"
#include "model/DurationFormatter.h"
#include "model/NumberText.h"

namespace lexmoor::leaderboardkind {

bool isTime(LeaderboardKind kind) {
    return kind == LeaderboardKind::activeTime;
}

double value(LeaderboardKind kind, const PublicStats& stats) {
    switch (kind) {
        case LeaderboardKind::wordsThisWeek:
            return static_cast<double>(stats.wordsThisWeek);
        case LeaderboardKind::wordsThisMonth:
            return static_cast<double>(stats.wordsThisMonth);
        case LeaderboardKind::allTimeWords:
            return static_cast<double>(stats.allTimeWords);
        case LeaderboardKind::activeTime:
            return stats.activeSeconds;
        case LeaderboardKind::currentStreak:
            return static_cast<double>(stats.currentStreak);
        case LeaderboardKind::longestStreak:
            return static_cast<double>(stats.longestStreak);
    }
    return 0;
}

std::string formatted(LeaderboardKind kind, double value, const GroupedNumberFormatter& numbers) {
    switch (kind) {
        case LeaderboardKind::activeTime:
            return DurationFormatter::short_(value);
        case LeaderboardKind::currentStreak:
        case LeaderboardKind::longestStreak:
            return text::counted(roundedInteger(value), "day", "days");
        case LeaderboardKind::wordsThisWeek:
        case LeaderboardKind::wordsThisMonth:
        case LeaderboardKind::allTimeWords:
            break;
    }
    return numbers.format(roundedInteger(value));
}

}  // namespace lexmoor::leaderboardkind
