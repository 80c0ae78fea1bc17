#include "community/CommunityBoard.h"

#include "model/DurationFormatter.h"

namespace lexmoor::community_board {

std::string_view title(CommunityBoard board) {
    return displayName(board);
}

std::string_view metric(CommunityBoard board) {
    switch (board) {
        case CommunityBoard::activeWeek:
            return "active_seconds";
        case CommunityBoard::sessionsWeek:
            return "session_count";
        case CommunityBoard::wordsWeek:
        case CommunityBoard::wordsMonth:
        case CommunityBoard::wordsAllTime:
            break;
    }
    return "net_words";
}

std::string_view period(CommunityBoard board) {
    switch (board) {
        case CommunityBoard::wordsMonth:
            return "month";
        case CommunityBoard::wordsAllTime:
            return "all_time";
        case CommunityBoard::wordsWeek:
        case CommunityBoard::activeWeek:
        case CommunityBoard::sessionsWeek:
            break;
    }
    return "week";
}

bool isTime(CommunityBoard board) {
    return board == CommunityBoard::activeWeek;
}

std::string formatted(CommunityBoard board, std::int64_t value,
                      const GroupedNumberFormatter& numbers) {
    if (isTime(board)) {
        return DurationFormatter::short_(static_cast<double>(value));
    }
    return numbers.format(value);
}

}  // namespace lexmoor::community_board
