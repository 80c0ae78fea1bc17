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
// org.kde.StatusNotifierWatcher service on the session bus and the owner of the X selection
// _NET_SYSTEM_TRAY_S0 (announced by a MANAGER client message on the root window). A tray host
// often starts after an autostarted application, and the toolkit picks its tray protocol once,
// when the icon is made, so the owner makes the icon again on every `hostChanged`.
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

    bool hasStatusNotifierWatcher() const;
    bool hasXEmbedTray() const;
    bool hasHost() const { return hasStatusNotifierWatcher() || hasXEmbedTray(); }

  Q_SIGNALS:
    // A host appeared, went away or was replaced by another.
    void hostChanged();

  private:
    void readXEvents();

    struct XConnection;
    QDBusConnection bus_;
    QPointer<QDBusServiceWatcher> serviceWatcher_;
    std::unique_ptr<XConnection> x_;
    QPointer<QSocketNotifier> xNotifier_;
};

}  // namespace lexmoor::app
