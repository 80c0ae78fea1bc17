#include "screens/community/FollowedWritersModel.h"

#include <QLocale>
#include <exception>

#include "analytics/GroupedNumberFormatter.h"
#include "community/SocialService.h"
#include "screens/community/LocalBoardModel.h"
#include "services/AppContainer.h"

namespace lexmoor::app::screens {

FollowedWritersModel::FollowedWritersModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent) {}

void FollowedWritersModel::toggleFollow(const std::string& id) {
    toggleLocalFollow(*state().container().social(), id);
    Q_EMIT localCommunityChanged();
}

void FollowedWritersModel::load() {
    const SocialService& social = *state().container().social();
    const GroupedNumberFormatter numbers(QLocale().name().toStdString());
    std::vector<FollowedWriter> writers;
    try {
        for (const CommunityProfile& profile : social.followedProfiles()) {
            FollowedWriter writer;
            writer.id = profile.id;
            writer.displayName = QString::fromStdString(profile.displayName);
            writer.initials = QString::fromStdString(profile.initials());
            writer.isFollowing = social.isFollowing(profile.id);
            for (const WriterComparison& row : social.comparison(profile)) {
                writer.lines.push_back(
                    ComparisonLine{QString::fromStdString(row.label),
                                   QString::fromStdString(row.formattedYou(numbers)),
                                   QString::fromStdString(row.formattedThem(numbers)),
                                   QString::fromStdString(row.formattedDelta(numbers)),
                                   // NaN reads as 0 in the texts, and so as level here.
                                   !(row.delta() < 0)});
            }
            writers.push_back(std::move(writer));
        }
    } catch (const std::exception&) {
        writers.clear();
    }
    writers_ = std::move(writers);
}

}  // namespace lexmoor::app::screens
