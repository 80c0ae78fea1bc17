#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/AppState.h"
#include "shell/DashboardHost.h"

namespace lexmoor::app {

// The dashboard window "dashboard": the content rule (loading, welcome or signed-in content)
// in a main window that also carries the menu bar. Closing it only hides it; the state hears
// of it through dashboardDidClose.
class DashboardWindow final : public QMainWindow {
    Q_OBJECT

  public:
    // The content's size: the window adds its menu bar around it.
    static constexpr QSize kContentSize{1160, 760};
    static constexpr QSize kMinimumContentSize{960, 640};

    // The preferences key of the window's place and size, kept across restarts.
    static constexpr std::string_view kFrameKey = "QuorvaneDashboardWindow";

    explicit DashboardWindow(AppState& state, QWidget* parent = nullptr);

    // Puts the window back where it was last closed (or where the last run left it), as long
    // as a screen still shows that place, held inside that screen's free area. False when
    // no kept place was used.
    bool restoreFrame();
    void saveFrame();

    // With no tray to bring it back from, the window says how to reopen it.
    void setTrayMissing(bool missing);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shrinks the window to the free area of `screen` and, with `move`, moves it inside.
    void fitInto(const QScreen& screen, bool move);
    // The window manager's title bar and borders: as the desktop drew them once the window
    // was shown, a likely guess before.
    QMargins decorations() const;

    QPointer<AppState> state_;
    // Known once the window was shown: before that the frame is a guess.
    std::optional<QMargins> shownDecorations_;
    // Set on every show: the first exposure checks the real frame against the screen.
    bool checkFrameOnExpose_ = false;
};

// Brings a window forward for a launch forwarded by a later start, on the desktop's terms (the
// X11 form is linux/X11WindowActivation), and ends the launcher's busy cursor.
class WindowActivating {
  public:
    virtual ~WindowActivating() = default;
    // Shows and raises `window` for the launch named `startupID` (absent: none was given).
    virtual void activate(QWidget* window, const std::optional<std::string>& startupID) = 0;
    // The launch is handled, whether or not a window came forward.
    virtual void completeStartup(const std::string& startupID) = 0;
};

// The state's way to the dashboard window: made on first open, then shown again and again.
class DashboardWindowHost final : public DashboardHost {
  public:
    DashboardWindowHost() = default;
    explicit DashboardWindowHost(std::unique_ptr<WindowActivating> activation)
        : activation_(std::move(activation)) {}
    ~DashboardWindowHost() override { delete window_.data(); }
    DashboardWindowHost(const DashboardWindowHost&) = delete;
    DashboardWindowHost& operator=(const DashboardWindowHost&) = delete;

    // The state is made after its environment, so it is given here once it exists.
    void setState(AppState* state) { state_ = state; }
    DashboardWindow* window() const { return window_.data(); }
    // Kept for a window made later.
    void setTrayMissing(bool missing);
    // Run once the window is made, before it first shows (the flame in its icon).
    void setOnWindowMade(std::function<void(QWidget&)> action) {
        onWindowMade_ = std::move(action);
    }

    // Brackets the handling of a forwarded launch: a raise in between activates the window for
    // that launch; the end completes the launch when nothing was raised.
    void beginForwardedLaunch(std::optional<std::string> startupID);
    void endForwardedLaunch();

    void open() override;
    void close() override;
    void raise() override;

  private:
    std::unique_ptr<WindowActivating> activation_;  // absent: Qt's own raise
    bool inForwardedLaunch_ = false;
    std::optional<std::string> pendingStartupID_;  // until the launch is raised or completed
    QPointer<AppState> state_;
    QPointer<DashboardWindow> window_;
    bool trayMissing_ = false;
    std::function<void(QWidget&)> onWindowMade_;
};

}  // namespace lexmoor::app
