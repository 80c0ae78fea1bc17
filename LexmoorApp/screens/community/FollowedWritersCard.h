#pragma once

#include "design/Glass.h"
#include "screens/community/FollowedWritersModel.h"

class QVBoxLayout;

namespace lexmoor::app::screens {

// The hub's last card: the writers followed in the local community, each in a comparison card
// of the user's published figures against theirs. Shown whether or not the writer is signed in.
// Draws the model's prepared rows; the hub connects reload() to its localCommunityChanged() and
// this card's localCommunityChanged() (after a follow button) back to it.
class FollowedWritersCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    static constexpr const char* kEmptyText =
        "Follow a writer from a leaderboard to compare stats.";

    explicit FollowedWritersCard(AppState& state, QWidget* parent = nullptr);

    FollowedWritersModel& model() const { return *model_; }

  public Q_SLOTS:
    // The local community file may have changed: read it again (in the next turn).
    void reload();

  Q_SIGNALS:
    void localCommunityChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void render();
    QWidget* comparisonCard(const FollowedWriter& writer, QWidget* parent);

    FollowedWritersModel* model_;
    QVBoxLayout* list_;
};

// A comparison card's background: the text colour at 3 % in a rounded rectangle of radius 10.
class ComparisonCardFrame final : public QWidget {
    Q_OBJECT

  public:
    explicit ComparisonCardFrame(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexmoor::app::screens
