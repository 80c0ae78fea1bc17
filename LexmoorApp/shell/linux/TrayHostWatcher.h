#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

class QDBusServiceWatcher;
class QSocketNotifier;

namespace lexmoor::app {

// Watches, for the whole run, the two ways a desktop hosts tray icons: the
// org.kde.StatusNotifierWatcher service on the session bus (with its answer, and its signals,
// on whether a host shows its items) and the owner of the X selection _NET_SYSTEM_TRAY_S0
// (announced by a MANAGER client message on the root window). A tray host often starts after
// an autostarted application, so the owner follows every `hostChanged` with its icon.
class TrayHostWatcher final : public QObject {
    Q_OBJECT

  public:
    // `display` absent or unreachable: only the bus is watched; a disconnected bus: only the
    // display.
    TrayHostWatcher(QDBusConnection bus, std::optional<std::string> display,
                    QObject* parent = nullptr);
    // The session bus and $DISPLAY.
    static std::unique_ptr<TrayHostWatcher> forSession(QObject* parent = nullptr);
    ~TrayHostWatcher() override;

    QDBusConnection bus() const { return bus_; }

    // Whether a StatusNotifierWatcher owns its name on the bus.
    bool hasStatusNotifierWatcher() const { return !statusNotifierOwner_.isEmpty(); }
    // Whether that watcher says a host shows its items: absent while a new watcher is being
    // asked, false without a watcher.
    std::optional<bool> isStatusNotifierHostRegistered() const;
    bool hasXEmbedTray() const;
    bool hasHost() const {
        return isStatusNotifierHostRegistered().value_or(false) || hasXEmbedTray();
    }

  Q_SIGNALS:
    // A host appeared, went away or was replaced by another. Not sent while a new
    // StatusNotifierWatcher is being asked about its hosts: the answer sends it.
    void hostChanged();

  private Q_SLOTS:
    void statusNotifierHostRegistered();
    void statusNotifierHostUnregistered();

  private:
    void readXEvents();
    void statusNotifierOwnerChanged(const QString& owner);
    void askStatusNotifierWatcher();

    struct XConnection;
    QDBusConnection bus_;
    QPointer<QDBusServiceWatcher> serviceWatcher_;
    QString statusNotifierOwner_;  // the watcher's unique name, empty without one
    std::optional<bool> statusNotifierHost_ = false;
    unsigned statusNotifierQuestion_ = 0;  // answers to earlier questions are stale
    std::unique_ptr<XConnection> x_;
    QPointer<QSocketNotifier> xNotifier_;
};

}  // namespace lexmoor::app
