#pragma once

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "shell/WindowIconFlame.h"

namespace lexmoor::app {

// The live flame in the dashboard window's icon (_NET_WM_ICON, what taskbars and window
// switchers show): while the writer is writing, a still flame tile whose brightness follows the
// intensity; otherwise no icon of its own, so the application's icon shows. It draws only while
// the dashboard is open (the state's `dashboardOpen`, set before the window maps), and keeps
// the icon for a window made later. Main thread only.
class DockFlameController final : public WindowIconFlame {
  public:
    // Where a new icon goes; a null icon means the application's. The default sets it on the
    // attached window.
    using Sink = std::function<void(const QIcon&)>;

    static constexpr double kNothingRendered = -10;
    // Changes smaller than this keep the image: not worth a new one.
    static constexpr double kMinimumChange = 0.03;
    static constexpr int kImageSide = 512;
    // 82 % of the side, leaving a transparent margin of 46.08 on each side.
    static constexpr double kTileSide = 419.84;

    DockFlameController();
    explicit DockFlameController(Sink sink);

    void update(const FlameState& state, bool dashboardOpen) override;
    void reset() override;

    // The dashboard window, given when it is made; it gets the icon kept so far.
    void attach(QWidget* window);

    double lastIntensity() const { return lastIntensity_; }
    bool showingFlame() const { return showingFlame_; }
    const QIcon& icon() const { return icon_; }

    // The tile at `side` pixels: the flame tile centred at 82 % of the side, transparent around.
    static QImage render(double intensity, int side = kImageSide);
    // Every size a taskbar may pick, 16 to 512 pixels.
    static QIcon renderIcon(double intensity);

  private:
    void apply(const QIcon& icon);

    Sink sink_;
    QPointer<QWidget> window_;
    QIcon icon_;  // null while no flame shows
    double lastIntensity_ = kNothingRendered;
    bool showingFlame_ = false;
};

}  // namespace lexmoor::app
