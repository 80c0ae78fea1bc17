#include "screens/community/LocalBoardModel.h"

#include <QLocale>
#include <exception>

#include "analytics/GroupedNumberFormatter.h"
#include "community/SocialService.h"
#include "services/AppContainer.h"

namespace lexmoor::app::screens {

void toggleLocalFollow(SocialService& social, const std::string& id) {
    try {
        if (social.isFollowing(id)) {
            social.unfollow(id);
        } else {
            social.follow(id);
        }
    } catch (const std::exception&) {
        // Nothing to say to the writer: the redraw shows what the file holds.
    }
}

LocalBoardModel::LocalBoardModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void LocalBoardModel::setKind(LeaderboardKind kind) {
    if (kind == kind_) {
        return;
    }
    kind_ = kind;
    requestLoad();
}

void LocalBoardModel::toggleFollow(const std::string& id) {
    toggleLocalFollow(*state().container().social(), id);
    Q_EMIT localCommunityChanged();
}

void LocalBoardModel::load() {
    const SocialService& social = *state().container().social();
    const GroupedNumberFormatter numbers(QLocale().name().toStdString());
    std::vector<LocalBoardRow> rows;
    try {
        const auto entries = social.leaderboard(kind_);
        // One read of the follows for the whole board, not one per row.
        const auto followed = social.followedProfiles();
        rows.reserve(entries.size());
        for (const LeaderboardEntry& entry : entries) {
            LocalBoardRow row;
            row.id = entry.profile.id;
            row.rank = entry.rank;
            row.displayName = QString::fromStdString(entry.profile.displayName);
            row.initials = QString::fromStdString(entry.profile.initials());
            if (entry.profile.identity && entry.profile.identity->title) {
                row.title = QString::fromStdString(*entry.profile.identity->title);
            }
            row.value =
                QString::fromStdString(leaderboardkind::formatted(kind_, entry.value, numbers));
            row.isCurrentUser = entry.profile.isCurrentUser;
            row.isSample = entry.profile.isSample;
            for (const CommunityProfile& profile : followed) {
                if (profile.id == entry.profile.id) {
                    row.isFollowing = true;
                    break;
                }
            }
            rows.push_back(std::move(row));
        }
    } catch (const std::exception&) {
        // The service reads an unreadable file as empty; anything else shows the empty board.
        rows.clear();
    }
    rows_ = std::move(rows);
}

}  // namespace lexmoor::app::screens
