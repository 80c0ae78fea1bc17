#include "screens/community/LeaderboardSlots.h"

#include <QLayout>
#include <QPointer>
#include <memory>

#include "screens/community/CommunityModel.h"
#include "screens/community/CommunityView.h"
#include "screens/community/FollowedWritersCard.h"
#include "screens/community/LeaderboardCard.h"
#include "screens/profiles/CommunityProfileView.h"

namespace lexmoor::app::screens {

void fillCommunitySlots(CommunityView& hub) {
    CommunityModel& model = hub.model();
    auto* boards = new LeaderboardCard(model.state(), hub.leaderboardsSlot());
    hub.leaderboardsSlot()->layout()->addWidget(boards);
    hub.leaderboardsSlot()->show();
    // A row opens the writer's profile in a sheet over the hub, with the board on show, the
    // writer's own value on it as last received and the row's value. One sheet at a time: it
    // is window-modal, and a second click while it opens changes nothing.
    auto sheet = std::make_shared<QPointer<CommunityProfileView>>();
    boards->setProfileOpener([owner = &hub, sheet](const RemoteLeaderboardEntry& entry,
                                                   CommunityBoard board,
                                                   std::optional<std::int64_t> yourValue) {
        if (!entry.username || !sheet->isNull()) {
            return;
        }
        auto* view = new CommunityProfileView(owner->model().state(), *entry.username, board,
                                              yourValue, entry.value, false, owner);
        *sheet = view;
        QObject::connect(view, &QDialog::finished, view, &QObject::deleteLater);
        view->open();
    });
    auto* following = new FollowedWritersCard(model.state(), hub.followingSlot());
    hub.followingSlot()->layout()->addWidget(following);
    hub.followingSlot()->show();

    QObject::connect(&model, &CommunityModel::localCommunityChanged, boards,
                     &LeaderboardCard::reload);
    QObject::connect(&model, &CommunityModel::localCommunityChanged, following,
                     &FollowedWritersCard::reload);
    QObject::connect(boards, &LeaderboardCard::localCommunityChanged, &model,
                     &CommunityModel::localCommunityChanged);
    QObject::connect(following, &FollowedWritersCard::localCommunityChanged, &model,
                     &CommunityModel::localCommunityChanged);
}

}  // namespace lexmoor::app::screens
