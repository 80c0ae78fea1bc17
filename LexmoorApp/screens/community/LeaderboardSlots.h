#pragma once

namespace lexmoor::app::screens {

class CommunityView;

// Puts the leaderboards card and the followed writers into the hub's slots and ties them to
// the hub: both read the local community file again on the hub's localCommunityChanged(), and
// a follow button on either tells the hub, so every card over the file follows.
void fillCommunitySlots(CommunityView& hub);

}  // namespace lexmoor::app::screens
