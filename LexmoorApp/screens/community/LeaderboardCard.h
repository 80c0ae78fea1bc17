#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <functional>
#include <optional>

#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "screens/community/LeaderboardModel.h"
#include "screens/community/LocalBoardView.h"

class QVBoxLayout;
class QStackedLayout;

namespace lexmoor::app::screens {

// The hub's leaderboards card: the online boards while signed in (a board picker, Friends only,
// the writer's standing and the rows), the local boards otherwise. The online board loads when
// the card comes on screen and when the board changes; the Friends only switch and the followed
// usernames only filter what was loaded.
class LeaderboardCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    static constexpr const char* kLoading = "Loading…";
    static constexpr const char* kNoFriends = "None of the writers you follow are on this board.";
    static constexpr const char* kNoOne =
        "No one is on this board yet. Record a session to appear here.";
    static constexpr const char* kNotListed =
        "You're not on public leaderboards yet. Enable leaderboard sharing in your community "
        "profile.";

    // What a row opens: another writer's profile with the board, the writer's own value on it
    // and the row's value. The hub sets the profile sheet here; until then the author page
    // opens (AppState::openProfile).
    using ProfileOpener =
        std::function<void(const RemoteLeaderboardEntry& entry, CommunityBoard board,
                           std::optional<std::int64_t> yourValue)>;

    explicit LeaderboardCard(AppState& state, QWidget* parent = nullptr);

    void setProfileOpener(ProfileOpener opener);

    LeaderboardModel& onlineModel() const { return *online_; }
    LocalBoardView& localBoards() const { return *local_; }
    QComboBox& boardPicker() const { return *picker_; }
    design::GlassToggle& friendsOnly() const { return *friendsOnly_; }
    // The online rows as drawn now (one chromeless button per row, "onlineRow").
    QList<QAbstractButton*> onlineRows() const;

  public Q_SLOTS:
    // The local community file may have changed: the local boards read it again.
    void reload();

  Q_SIGNALS:
    // A local follow button changed the file.
    void localCommunityChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void followAccount();
    void renderOnline();
    QWidget* onlineRow(const RemoteLeaderboardEntry& entry, QWidget* parent);

    AppState& state_;
    LeaderboardModel* online_;
    ProfileOpener opener_;
    QWidget* onlineBox_;
    QComboBox* picker_;
    design::GlassToggle* friendsOnly_;
    QVBoxLayout* onlineBody_;
    LocalBoardView* local_;
};

}  // namespace lexmoor::app::screens
