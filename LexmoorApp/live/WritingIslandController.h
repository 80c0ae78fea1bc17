#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <functional>
#include <memory>
#include <optional>

#include "live/PanelDesktopHints.h"
#include "live/ScreenProviding.h"
#include "live/WritingIslandModel.h"
#include "live/WritingIslandView.h"
#include "shell/WritingIsland.h"

namespace lexmoor::app {

class AppState;

// The writing island's window: made on the first show and kept while hidden, placed at the top
// centre of the primary screen's free area (below any top panel; there is no notch here, so
// the gap in the middle is 190 wide and the band 32 high), widened or narrowed as its texts
// change and grown by the sprint bar's 3 px while a sprint runs. Changes while on screen
// animate over 0.2 s. A floating, non-activating tool window on every desktop, out of the
// taskbar; with no compositor it is opaque and shaped to its outline. Main thread only.
class WritingIslandController final : public QObject, public WritingIsland {
    Q_OBJECT

  public:
    static constexpr qreal kBarThickness = 3;
    static constexpr qreal kSidePadding = 18;
    static constexpr qreal kMinimumSide = 30;
    static constexpr qreal kMaximumSide = 96;
    static constexpr int kResizeMilliseconds = 200;
    static constexpr qreal kNotchWidthFallback = 190;
    static constexpr qreal kNotchHeightFallback = 32;

    WritingIslandController(std::shared_ptr<ScreenProviding> screens,
                            std::shared_ptr<PanelDesktopHints> hints, QObject* parent = nullptr);
    ~WritingIslandController() override;

    // The state is made after its environment, so it is given here once it exists; until then
    // show() does nothing.
    void setState(AppState* state);

    void setSprintActive(bool active) override { sprintActive_ = active; }
    void show() override;
    void hide() override;
    bool isVisible() const override { return isVisible_; }
    void setOnOpenDashboard(std::function<void()> action) override {
        onOpenDashboard_ = std::move(action);
    }

    // The view's report of its texts' natural widths: the wings follow changes over half a
    // pixel, animated while on screen.
    void applyMetrics(IslandMetrics metrics);

    const WritingIslandModel& model() const { return model_; }
    WritingIslandView* panel() const { return panel_.data(); }
    std::optional<QRectF> lastRequestedFrame() const { return lastRequestedFrame_; }

  private:
    void screenChanged();
    void updateMetrics(const ScreenArea& screen);
    void makePanel();
    void applyFrame(bool animated);
    void applyCompositing();
    qreal collapsedHeight() const;

    QPointer<AppState> state_;
    std::shared_ptr<ScreenProviding> screens_;
    std::shared_ptr<PanelDesktopHints> hints_;
    WritingIslandModel model_;
    QPointer<WritingIslandView> panel_;
    bool isVisible_ = false;
    bool sprintActive_ = false;
    bool composited_ = true;  // asked at each show
    std::optional<ScreenArea> screen_;
    std::optional<QRectF> lastRequestedFrame_;
    QVariantAnimation resize_;
    std::function<void()> onOpenDashboard_;
};

}  // namespace lexmoor::app
