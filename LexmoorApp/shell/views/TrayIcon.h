#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

#include "shell/linux/TrayHostWatcher.h"

class QAction;
class QMenu;

namespace lexmoor::app {

class AppState;

// The tray icon: every command in its context menu ("Open Dashboard", "Start Session" or "Stop
// Session" as the tracking model says, "Quit Quorvane"), and a click opens the dashboard too.
// A tray never activates the application, so opening the menu counts as becoming active.
// "Quit Quorvane" quits the application; AppState::shutdown runs on its aboutToQuit.
//
// The icon is made again whenever the watcher reports a tray host appearing or changing, for
// the whole run. Main thread only.
class TrayIcon final : public QObject {
    Q_OBJECT

  public:
    // `watcher` may be null: the icon is then made once.
    TrayIcon(AppState& state, std::unique_ptr<TrayHostWatcher> watcher, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether a tray shows the icon now; without one the dashboard says how to come back.
    bool isTrayAvailable() const { return available_; }

    QMenu& menu() const { return *menu_; }
    QAction& openDashboardAction() const { return *openDashboard_; }
    QAction& sessionAction() const { return *session_; }
    QAction& quitAction() const { return *quit_; }
    QSystemTrayIcon* icon() const { return icon_; }
    int iconsMadeForTesting() const { return iconsMade_; }

  public Q_SLOTS:
    void recreateIcon();

  Q_SIGNALS:
    void trayAvailabilityChanged(bool available);

  private:
    void updateSessionAction();

    AppState& state_;
    std::unique_ptr<TrayHostWatcher> watcher_;
    std::unique_ptr<QMenu> menu_;  // outlives every icon made over it
    QAction* openDashboard_ = nullptr;
    QAction* session_ = nullptr;
    QAction* quit_ = nullptr;
    QPointer<QSystemTrayIcon> icon_;
    bool available_ = false;
    int iconsMade_ = 0;
};

}  // namespace lexmoor::app
