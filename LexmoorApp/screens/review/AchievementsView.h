#pragma once

#include "screens/ScreenView.h"

class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandHeader;
}

namespace lexmoor::app::screens {

class AchievementsModel;
class AdaptiveGrid;

// The achievements screen: how many are unlocked, a card per achievement in an adaptive grid
// (locked ones at 75 % opacity), and a note that they judge nothing.
class AchievementsView final : public ScreenView {
    Q_OBJECT

  public:
    explicit AchievementsView(AppState& state, QWidget* parent = nullptr);
    ~AchievementsView() override;

    AchievementsModel& model() const { return *model_; }
    AdaptiveGrid* grid() const { return grid_; }

    static constexpr qreal kLockedOpacity = 0.75;

  protected:
    void render() override;

  private:
    QWidget* card(std::size_t index, QWidget* parent) const;

    AchievementsModel* model_;
    QVBoxLayout* body_;
    AdaptiveGrid* grid_ = nullptr;
};

}  // namespace lexmoor::app::screens
