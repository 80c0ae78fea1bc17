#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "community/CommunityBoard.h"
#include "community/RemoteLeaderboard.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// The online boards while signed in: the chosen board, its rows and the writer's standing,
// loaded from the service when the card is shown and each time the board changes. Friends only
// filters the loaded rows without a request.
//
// Main thread only. Each load takes a new generation: a reply of a superseded load writes
// nothing, so an older board's rows never show under the newer board's formatter.
class LeaderboardModel final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::int64_t kLimit = 50;
    static constexpr const char* kFailure =
        "Couldn't reach the leaderboard. Check your connection and try again.";

    explicit LeaderboardModel(AppState& state, QObject* parent = nullptr);

    AppState& state() const { return state_; }

    CommunityBoard board() const { return board_; }
    // A change loads the new board.
    void setBoard(CommunityBoard board);
    // Loads the current board; signed out, only empties the rows.
    void load();

    const std::vector<RemoteLeaderboardEntry>& entries() const { return entries_; }
    std::optional<std::int64_t> rank() const { return rank_; }
    std::optional<std::int64_t> value() const { return value_; }
    bool eligible() const { return eligible_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    std::uint64_t generation() const { return generation_; }

    // The rows Friends only leaves: all, or those whose username is an exact, case-sensitive
    // member of `following`, in their order; ranks stay the service's.
    static std::vector<RemoteLeaderboardEntry> visibleEntries(
        const std::vector<RemoteLeaderboardEntry>& entries, bool friendsOnly,
        const std::set<std::string>& following);
    std::vector<RemoteLeaderboardEntry> visibleEntries() const;

    // A figure written for the selected board.
    QString formatted(std::int64_t value) const;

  Q_SIGNALS:
    void changed();

  private:
    AppState& state_;
    const GroupedNumberFormatter numbers_;
    CommunityBoard board_ = CommunityBoard::wordsWeek;
    std::vector<RemoteLeaderboardEntry> entries_;
    std::optional<std::int64_t> rank_;
    std::optional<std::int64_t> value_;
    bool eligible_ = false;
    bool loading_ = false;
    std::optional<QString> error_;
    std::uint64_t generation_ = 0;
};

}  // namespace lexmoor::app::screens
