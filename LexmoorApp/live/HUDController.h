#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>
#include <string_view>

#include "live/HUDView.h"
#include "live/PanelDesktopHints.h"
#include "live/ScreenProviding.h"
#include "shell/HudPanel.h"
#include "shell/Scheduler.h"

namespace lexmoor {
class PreferencesStore;
}

namespace lexmoor::app {

class AppState;

// The heads-up panel's window: made on the first show and kept while hidden. A floating,
// non-activating tool window on every desktop and out of the taskbar, dragged by its
// background. First shown 24 px inside the top-right corner of the primary screen's free area;
// its frame is saved half a second after the last move and restored on later shows, but only
// when it still meets a screen's free area: a window manager on Linux does not pull a restored
// frame back onto the screens, so one saved on a screen since unplugged falls back to the
// corner. Main thread only.
class HUDController final : public QObject, public HudPanel {
    Q_OBJECT

  public:
    static constexpr std::string_view kFrameKey = "QuorvaneWritingHUD";
    static constexpr int kCornerInset = 24;
    static constexpr double kSaveDelay = 0.5;

    HUDController(std::shared_ptr<ScreenProviding> screens,
                  std::shared_ptr<PanelDesktopHints> hints,
                  std::shared_ptr<PreferencesStore> preferences,
                  std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    ~HUDController() override;

    // The state is made after its environment, so it is given here once it exists; until then
    // showing does nothing.
    void setState(AppState* state);

    void update(bool visible) override;
    bool isVisible() const override { return isVisible_; }
    void hide() override { update(false); }

    HUDView* panel() const { return panel_.data(); }

    // "x y width height" in whole pixels; absent when the text is anything else.
    static std::optional<QRect> parseFrame(std::string_view text);
    static std::string frameText(const QRect& frame);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void makePanel();
    void positionIfNeeded();
    void scheduleSave();
    void saveFrame();

    QPointer<AppState> state_;
    std::shared_ptr<ScreenProviding> screens_;
    std::shared_ptr<PanelDesktopHints> hints_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Scheduler> scheduler_;
    QPointer<HUDView> panel_;
    bool isVisible_ = false;
    Scheduler::Handle pendingSave_ = 0;
};

}  // namespace lexmoor::app
