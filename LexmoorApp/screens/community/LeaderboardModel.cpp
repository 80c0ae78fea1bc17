#include "screens/community/LeaderboardModel.h"

#include <QLocale>
#include <utility>

#include "shell/ServiceCall.h"

namespace lexmoor::app::screens {

LeaderboardModel::LeaderboardModel(AppState& state, QObject* parent)
    : QObject(parent), state_(state), numbers_(QLocale().name().toStdString()) {}

void LeaderboardModel::setBoard(CommunityBoard board) {
    if (board == board_) {
        return;
    }
    board_ = board;
    load();
}

void LeaderboardModel::load() {
    const std::uint64_t generation = ++generation_;
    if (!state_.accountState().isSignedIn()) {
        // Rank, value, eligibility and error stay; a load in flight no longer writes.
        entries_.clear();
        loading_ = false;
        Q_EMIT changed();
        return;
    }
    loading_ = true;
    error_.reset();
    Q_EMIT changed();
    callService(
        state_, this,
        [board = board_](AccountService& service, std::stop_token stop) {
            return service.communityLeaderboard(board, kLimit, stop);
        },
        [this, generation](ServiceReply<RemoteLeaderboard> reply) {
            if (generation != generation_) {
                return;
            }
            if (reply.value) {
                entries_ = std::move(reply.value->entries);
                rank_ = reply.value->yourRank;
                value_ = reply.value->yourValue;
                eligible_ = reply.value->eligible;
            } else {
                error_ = QString::fromLatin1(kFailure);
                entries_.clear();
                rank_.reset();
                value_.reset();
            }
            loading_ = false;
            Q_EMIT changed();
        });
}

std::vector<RemoteLeaderboardEntry> LeaderboardModel::visibleEntries(
    const std::vector<RemoteLeaderboardEntry>& entries, bool friendsOnly,
    const std::set<std::string>& following) {
    if (!friendsOnly) {
        return entries;
    }
    std::vector<RemoteLeaderboardEntry> visible;
    for (const RemoteLeaderboardEntry& entry : entries) {
        if (entry.username && following.contains(*entry.username)) {
            visible.push_back(entry);
        }
    }
    return visible;
}

std::vector<RemoteLeaderboardEntry> LeaderboardModel::visibleEntries() const {
    return visibleEntries(entries_, state_.friendsOnlyLeaderboard(), state_.followingUsernames());
}

QString LeaderboardModel::formatted(std::int64_t value) const {
    if (community_board::isTime(board_)) {
        return QString::fromStdString(community_board::formatted(board_, value));
    }
    // Grouped as the interface's locale groups, like every other figure on screen.
    return QString::fromStdString(numbers_.format(value));
}

}  // namespace lexmoor::app::screens
