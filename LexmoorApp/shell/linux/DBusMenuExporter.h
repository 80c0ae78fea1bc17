#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <optional>

class QAction;
class QMenu;

namespace lexmoor::app {

class DBusMenuAdaptor;

// Publishes a QMenu's items over the com.canonical.dbusmenu interface, so a StatusNotifier host
// draws the menu itself: the layout with each item's label, separator, enabled and visible
// state; "clicked" events trigger the item's action. Changes to an item reach the host as
// ItemsPropertiesUpdated (a label going from "Start Session" to "Stop Session"), items added or
// removed as LayoutUpdated. The menu's items are shown flat; the root has id 0.
//
// Main thread only; the menu must outlive the exporter.
class DBusMenuExporter final : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    static constexpr const char* kObjectPath = "/MenuBar";

    DBusMenuExporter(QDBusConnection bus, QMenu& menu, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // Whether the object is on the bus.
    bool isExported() const { return exported_; }

    // The host answers through these; public for the adaptor in the source file.
    struct Item {
        int id = 0;
        QVariantMap properties;
        QList<Item> children;
    };
    unsigned revision() const { return revision_; }
    // Absent for an id that names no item.
    std::optional<Item> layout(int parentId, int depth, const QStringList& names);
    std::optional<QVariantMap> properties(int id, const QStringList& names);
    // False for an id that names no item.
    bool handleEvent(int id, const QString& eventId);
    bool aboutToShow(int id);
    void replyInvalidId(int id);
    void replyUnknownProperty(const QString& name);

  Q_SIGNALS:
    // The host is about to show the menu: the counterpart of QMenu::aboutToShow.
    void menuAboutToShow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int idOf(QAction* action);
    QAction* actionOf(int id) const;
    QVariantMap itemProperties(QAction* action) const;
    void publishChange(QAction* action);
    void publishLayout();

    QDBusConnection bus_;
    QMenu& menu_;
    DBusMenuAdaptor* adaptor_ = nullptr;  // a child of this object, as QtDBus wants
    bool exported_ = false;
    unsigned revision_ = 1;
    int nextId_ = 1;
    QHash<int, QPointer<QAction>> actions_;
    QHash<QAction*, int> ids_;
    QHash<int, QVariantMap> published_;  // what the host was last told of each item
    // The host announced the menu through AboutToShow: its "opened" event for the same showing
    // is not a second one.
    bool announced_ = false;
};

}  // namespace lexmoor::app
