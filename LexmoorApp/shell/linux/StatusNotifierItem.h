#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

class QMenu;

namespace lexmoor::app {

class DBusMenuExporter;
class StatusNotifierItemAdaptor;

// Quorvane's icon for a StatusNotifier host (org.kde.StatusNotifierItem on the session bus):
// it owns the name org.kde.StatusNotifierItem-<pid>-<n>, answers at /StatusNotifierItem with
// the icon, the title and the menu (exported beside it through DBusMenuExporter; ItemIsMenu is
// false, so a click activates), and registers with the org.kde.StatusNotifierWatcher.
// Destroying it releases the name, which takes the item off every host.
//
// The toolkit's own tray icon settles on a protocol once per process, so a host appearing
// after an XEmbed start would never see it; this object is made whenever a host is there.
// Main thread only; the menu must outlive the item.
class StatusNotifierItem final : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/StatusNotifierItem";

    StatusNotifierItem(QDBusConnection bus, QMenu& menu, const QIcon& icon,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether the name and both objects are on the bus.
    bool isExported() const { return exported_; }
    QString serviceName() const { return serviceName_; }
    DBusMenuExporter& menuExporter() const { return *menu_; }

    // A new picture or tool tip; hosts hear NewIcon or NewToolTip and read it again.
    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);

    // Asks the watcher to show the item; again whenever the watcher is replaced. Failures
    // are logged: the watcher may be gone by the time the call arrives.
    void registerWithWatcher();

  Q_SIGNALS:
    // Activate: a click on the icon.
    void activated(QPoint position);
    // ContextMenu: the host cannot show the exported menu itself.
    void contextMenuRequested(QPoint position);

  private:
    friend class StatusNotifierItemAdaptor;

    QDBusConnection bus_;
    DBusMenuExporter* menu_ = nullptr;              // a child of this object
    StatusNotifierItemAdaptor* adaptor_ = nullptr;  // a child of this object, as QtDBus wants
    QString serviceName_;
    bool exported_ = false;
};

}  // namespace lexmoor::app
