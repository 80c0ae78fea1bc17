#pragma once

#include <QAction>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "shell/linux/StatusNotifierItem.h"
#include "shell/linux/TrayHostWatcher.h"

class QMenu;

namespace lexmoor::app {

class AppState;

// The tray icon: every command in its context menu ("Open Dashboard", "Start Session" or "Stop
// Session" as the tracking model says, "Quit Quorvane"), and a click opens the dashboard too.
// A tray never activates the application, so opening the menu counts as becoming active.
// "Quit Quorvane" quits the application; AppState::shutdown runs on its aboutToQuit.
//
// It follows the watcher's hosts for the whole run, with one icon at a time: a
// StatusNotifierItem of our own while a StatusNotifier host is registered (whenever it came),
// else the toolkit's icon on an XEmbed tray, else none. The toolkit settles on a protocol the
// first time it makes an icon, so its icon is only ever made while no StatusNotifier host is
// registered: it then stays on XEmbed for good. Main thread only.
class TrayIcon final : public QObject {
    Q_OBJECT

  public:
    enum class Protocol { none, statusNotifier, xembed };

    // `watcher` may be null: the toolkit's icon is then made once, over whatever it finds.
    TrayIcon(AppState& state, std::unique_ptr<TrayHostWatcher> watcher, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether a tray shows the icon now; without one the dashboard says how to come back.
    bool isTrayAvailable() const { return available_; }
    Protocol protocol() const { return protocol_; }

    QMenu& menu() const { return *menu_; }
    QAction& openDashboardAction() const { return *openDashboard_; }
    QAction& sessionAction() const { return *session_; }
    QAction& quitAction() const { return *quit_; }
    // The toolkit's icon while it is the live one.
    QSystemTrayIcon* icon() const { return icon_; }
    // Our StatusNotifierItem while it is the live one.
    StatusNotifierItem* statusNotifierItem() const { return item_.get(); }

    // The live surfaces take over the click: `handler` gets where the icon is (its geometry on
    // an XEmbed tray, the pointer for a StatusNotifier host) instead of the dashboard opening.
    void setActivationHandler(std::function<void(const QRect& anchor)> handler);
    // The picture and tool tip, kept for every icon made again later.
    void setPicture(const QIcon& picture);
    void setToolTip(const QString& toolTip);
    QString toolTip() const { return toolTip_; }

  Q_SIGNALS:
    void trayAvailabilityChanged(bool available);

  private:
    void followHost();
    void makeToolkitIcon();
    void makeStatusNotifierItem();
    void updateSessionAction();
    void activate(const QRect& anchor);

    AppState& state_;
    std::unique_ptr<TrayHostWatcher> watcher_;
    std::unique_ptr<QMenu> menu_;  // outlives every icon made over it
    // The menu's own entries; the live surfaces may replace them with theirs.
    QPointer<QAction> openDashboard_;
    QPointer<QAction> session_;
    QPointer<QAction> quit_;
    QIcon picture_;
    QString toolTip_ = QStringLiteral("Quorvane");
    std::function<void(const QRect&)> onActivate_;
    QPointer<QSystemTrayIcon> icon_;
    std::unique_ptr<StatusNotifierItem> item_;
    Protocol protocol_ = Protocol::none;
    bool available_ = false;
    bool started_ = false;  // past the constructor: changes from here on are logged
};

}  // namespace lexmoor::app
