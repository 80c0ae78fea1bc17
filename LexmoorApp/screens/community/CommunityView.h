#pragma once

#include <QPointer>
#include <QToolButton>

#include "design/Glass.h"
#include "screens/ScreenView.h"
#include "screens/community/ChallengesCard.h"
#include "screens/community/DuoCard.h"
#include "screens/community/NotificationsView.h"
#include "screens/community/TogetherCard.h"
#include "shell/AppState.h"

class QVBoxLayout;

namespace lexmoor::app::screens {

class CommunityModel;

// The community hub: one column, at most 820 px wide and leading, of the header, the global
// goal ("Together"), the sharing card, the leaderboards, the challenges and duos (signed in
// only) and the followed writers. Each card follows the AppState signals it reads. The bell for
// the window's toolbar strip opens the notifications sheet.
class CommunityView final : public ScreenView {
    Q_OBJECT

  public:
    static constexpr int kColumnWidth = 820;

    explicit CommunityView(AppState& state, QWidget* parent = nullptr);
    ~CommunityView() override;

    CommunityModel& model() const { return *model_; }

    // "Notifications" with "bell.badge" while notifications are unread, else "bell". Made
    // without a parent for the window's strip, which takes it; deleted with the view when no
    // one did.
    QToolButton* bell() const { return bell_; }
    // The open notifications sheet, or null.
    NotificationsView* notificationsSheet() const { return sheet_; }

    // Places kept in the column for the leaderboards card (after the sharing card) and the
    // followed writers (last). Each is an empty box, hidden until something is put in its
    // layout and it is shown; the cards that fill them reload on the model's
    // localCommunityChanged().
    QWidget* leaderboardsSlot() const { return leaderboardsSlot_; }
    QWidget* followingSlot() const { return followingSlot_; }

    TogetherCard* togetherCard() const { return together_; }
    design::GlassSurface* sharingCard() const { return sharing_; }
    // Null while signed out.
    ChallengesCard* challengesCard() const { return challenges_; }
    DuoCard* duoCard() const { return duo_; }

  protected:
    // Everything follows the state's signals; loads need no redraw here.
    void render() override {}
    void showEvent(QShowEvent* event) override;

  private:
    void renderTogether();
    void renderSharing();
    void followAccount();
    void followBell();
    void followSheet();

    CommunityModel* model_;
    QPointer<QToolButton> bell_;
    QPointer<NotificationsView> sheet_;
    QVBoxLayout* page_;
    TogetherCard* together_;
    design::GlassSurface* sharing_;
    QWidget* leaderboardsSlot_;
    QPointer<ChallengesCard> challenges_;
    QPointer<DuoCard> duo_;
    QWidget* followingSlot_;
};

}  // namespace lexmoor::app::screens
