#include "shell/linux/DBusMenuExporter.h"

#include <QAction>
#include <QActionEvent>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>

#include "model/Log.h"

namespace lexmoor::app {

// The wire types of the menu interface.
struct DBusMenuItemProperties {  // (ia{sv})
    int id = 0;
    QVariantMap properties;
};
struct DBusMenuItemKeys {  // (ias)
    int id = 0;
    QStringList names;
};
struct DBusMenuEvent {  // (isvu)
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

}  // namespace lexmoor::app

Q_DECLARE_METATYPE(lexmoor::app::DBusMenuExporter::Item)
Q_DECLARE_METATYPE(lexmoor::app::DBusMenuItemProperties)
Q_DECLARE_METATYPE(lexmoor::app::DBusMenuItemKeys)
Q_DECLARE_METATYPE(lexmoor::app::DBusMenuEvent)

namespace lexmoor::app {

// (ia{sv}av): an item, its properties and its children, each child in a variant.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuExporter::Item& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuExporter::Item& child : item.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuExporter::Item& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children.push_back(qdbus_cast<DBusMenuExporter::Item>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& item) {
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& item) {
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// The interface as the host sees it; every call goes to the exporter.
class DBusMenuAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

  public:
    explicit DBusMenuAdaptor(DBusMenuExporter& exporter)
        : QDBusAbstractAdaptor(&exporter), exporter_(exporter) {}

    uint version() const { return 3; }
    QString textDirection() const {
        return QGuiApplication::isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr");
    }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   lexmoor::app::DBusMenuExporter::Item& layout) {
        if (auto found = exporter_.layout(parentId, recursionDepth, propertyNames)) {
            layout = std::move(*found);
        } else {
            exporter_.replyInvalidId(parentId);
        }
        return exporter_.revision();
    }

    QList<lexmoor::app::DBusMenuItemProperties> GetGroupProperties(
        const QList<int>& ids, const QStringList& propertyNames) {
        QList<DBusMenuItemProperties> found;
        for (const int id : ids) {
            // Ids the host no longer knows are left out, as the protocol asks.
            if (auto properties = exporter_.properties(id, propertyNames)) {
                found.push_back({id, std::move(*properties)});
            }
        }
        return found;
    }

    QDBusVariant GetProperty(int id, const QString& name) {
        const auto properties = exporter_.properties(id, {name});
        if (!properties) {
            exporter_.replyInvalidId(id);
            return QDBusVariant(QVariant(0));
        }
        if (const auto found = properties->constFind(name); found != properties->constEnd()) {
            return QDBusVariant(found.value());
        }
        // A property left out holds its default.
        static const QVariantMap defaults{{QStringLiteral("type"), QStringLiteral("standard")},
                                          {QStringLiteral("label"), QString()},
                                          {QStringLiteral("enabled"), true},
                                          {QStringLiteral("visible"), true}};
        if (const auto found = defaults.constFind(name); found != defaults.constEnd()) {
            return QDBusVariant(found.value());
        }
        exporter_.replyUnknownProperty(name);
        return QDBusVariant(QVariant(0));
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        if (!exporter_.handleEvent(id, eventId)) {
            exporter_.replyInvalidId(id);
        }
    }

    QList<int> EventGroup(const QList<lexmoor::app::DBusMenuEvent>& events) {
        QList<int> unknown;
        for (const DBusMenuEvent& event : events) {
            if (!exporter_.handleEvent(event.id, event.eventId)) {
                unknown.push_back(event.id);
            }
        }
        return unknown;
    }

    bool AboutToShow(int id) {
        if (!exporter_.aboutToShow(id)) {
            exporter_.replyInvalidId(id);
        }
        // Changes are sent as they happen, so the host never needs to ask again.
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
        for (const int id : ids) {
            if (!exporter_.aboutToShow(id)) {
                idErrors.push_back(id);
            }
        }
        return {};
    }

  Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<lexmoor::app::DBusMenuItemProperties>& updatedProps,
                                const QList<lexmoor::app::DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

  private:
    DBusMenuExporter& exporter_;
};

namespace {

void registerWireTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuExporter::Item>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<QList<DBusMenuItemKeys>>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        return true;
    }();
    (void)registered;
}

// Qt marks a mnemonic with "&" ("&&" for the character itself); the menu protocol with "_"
// ("__").
QString protocolLabel(const QString& text) {
    QString label;
    label.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text.at(index);
        if (character == u'_') {
            label += QStringLiteral("__");
        } else if (character == u'&') {
            if (index + 1 < text.size() && text.at(index + 1) == u'&') {
                label += u'&';
                ++index;
            } else {
                label += u'_';
            }
        } else {
            label += character;
        }
    }
    return label;
}

QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap chosen;
    for (const QString& name : names) {
        if (const auto found = properties.constFind(name); found != properties.constEnd()) {
            chosen.insert(name, found.value());
        }
    }
    return chosen;
}

}  // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, QMenu& menu, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), menu_(menu) {
    registerWireTypes();
    adaptor_ = new DBusMenuAdaptor(*this);
    for (QAction* action : menu_.actions()) {
        published_.insert(idOf(action), itemProperties(action));
    }
    menu_.installEventFilter(this);
    exported_ = bus_.isConnected() && bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                                                          QDBusConnection::ExportAdaptors);
    if (!exported_) {
        Log::app().error("the tray menu could not be put on the session bus");
    }
}

DBusMenuExporter::~DBusMenuExporter() {
    menu_.removeEventFilter(this);
    if (exported_) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

int DBusMenuExporter::idOf(QAction* action) {
    if (const auto found = ids_.find(action); found != ids_.end()) {
        // A new item can be given the address of one deleted before it: the old id stays with
        // the old item (events for it are ignored) and the new one gets its own.
        if (actions_.value(found.value()).data() == action) {
            return found.value();
        }
        ids_.erase(found);
    }
    const int id = nextId_++;
    ids_.insert(action, id);
    actions_.insert(id, action);
    return id;
}

QAction* DBusMenuExporter::actionOf(int id) const {
    QAction* action = actions_.value(id);
    // Only items still in the menu answer.
    return action != nullptr && menu_.actions().contains(action) ? action : nullptr;
}

QVariantMap DBusMenuExporter::itemProperties(QAction* action) const {
    // Defaults (a standard, enabled, visible item) are left out, as the protocol allows.
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), protocolLabel(action->text()));
        if (!action->isEnabled()) {
            properties.insert(QStringLiteral("enabled"), false);
        }
    }
    if (!action->isVisible()) {
        properties.insert(QStringLiteral("visible"), false);
    }
    return properties;
}

std::optional<DBusMenuExporter::Item> DBusMenuExporter::layout(int parentId, int depth,
                                                               const QStringList& names) {
    if (parentId != 0) {
        QAction* action = actionOf(parentId);
        if (action == nullptr) {
            return std::nullopt;
        }
        return Item{parentId, only(itemProperties(action), names), {}};
    }
    Item root{
        0, only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names), {}};
    if (depth != 0) {
        for (QAction* action : menu_.actions()) {
            root.children.push_back({idOf(action), only(itemProperties(action), names), {}});
        }
    }
    return root;
}

std::optional<QVariantMap> DBusMenuExporter::properties(int id, const QStringList& names) {
    if (id == 0) {
        return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
    }
    QAction* action = actionOf(id);
    if (action == nullptr) {
        return std::nullopt;
    }
    return only(itemProperties(action), names);
}

bool DBusMenuExporter::handleEvent(int id, const QString& eventId) {
    if (id == 0) {
        if (eventId == QLatin1String("opened")) {
            if (!announced_) {
                Q_EMIT menuAboutToShow();
            }
        } else if (eventId == QLatin1String("closed")) {
            announced_ = false;
        }
        return true;
    }
    QAction* action = actionOf(id);
    if (action == nullptr) {
        return false;
    }
    if (eventId == QLatin1String("clicked") && action->isEnabled() && action->isVisible() &&
        !action->isSeparator()) {
        // After the reply: what the action does (quitting, a session starting) is no part of
        // answering the host.
        QMetaObject::invokeMethod(
            action, [action] { action->trigger(); }, Qt::QueuedConnection);
    }
    return true;
}

bool DBusMenuExporter::aboutToShow(int id) {
    if (id == 0) {
        announced_ = true;
        Q_EMIT menuAboutToShow();
        return true;
    }
    return actionOf(id) != nullptr;
}

void DBusMenuExporter::replyInvalidId(int id) {
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("no menu item has the id ") + QString::number(id));
    }
}

void DBusMenuExporter::replyUnknownProperty(const QString& name) {
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::UnknownProperty,
                       QStringLiteral("menu items have no property ") + name);
    }
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &menu_) {
        switch (event->type()) {
            case QEvent::ActionChanged:
                publishChange(static_cast<QActionEvent*>(event)->action());
                break;
            case QEvent::ActionAdded:
            case QEvent::ActionRemoved:
                // Removed items keep their id, so a late event for one is simply ignored.
                publishLayout();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::publishChange(QAction* action) {
    const int id = idOf(action);
    const QVariantMap now = itemProperties(action);
    const QVariantMap before = published_.value(id);
    if (now == before) {
        return;
    }
    published_.insert(id, now);
    DBusMenuItemKeys removed{id, {}};
    for (auto property = before.constBegin(); property != before.constEnd(); ++property) {
        if (!now.contains(property.key())) {
            removed.names.push_back(property.key());
        }
    }
    QList<DBusMenuItemKeys> removedList;
    if (!removed.names.isEmpty()) {
        removedList.push_back(removed);
    }
    Q_EMIT adaptor_->ItemsPropertiesUpdated({{id, now}}, removedList);
}

void DBusMenuExporter::publishLayout() {
    for (QAction* action : menu_.actions()) {
        published_.insert(idOf(action), itemProperties(action));
    }
    ++revision_;
    Q_EMIT adaptor_->LayoutUpdated(revision_, 0);
}

}  // namespace lexmoor::app

#include "DBusMenuExporter.moc"
