#include "screens/community/LeaderboardSlots.h"

#include <QLayout>

#include "screens/community/CommunityModel.h"
#include "screens/community/CommunityView.h"
#include "screens/community/FollowedWritersCard.h"
#include "screens/community/LeaderboardCard.h"

namespace lexmoor::app::screens {

void fillCommunitySlots(CommunityView& hub) {
    CommunityModel& model = hub.model();
    auto* boards = new LeaderboardCard(model.state(), hub.leaderboardsSlot());
    hub.leaderboardsSlot()->layout()->addWidget(boards);
    hub.leaderboardsSlot()->show();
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
