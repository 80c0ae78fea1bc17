#include "shell/linux/StatusNotifierItem.h"

#include <unistd.h>

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QtEndian>

#include "model/Log.h"
#include "shell/linux/DBusMenuExporter.h"

namespace lexmoor::app {

// One picture of the icon: ARGB32 in network byte order, as the protocol asks.
struct StatusNotifierPixmap {  // (iiay)
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
struct StatusNotifierToolTip {  // (sa(iiay)ss)
    QString iconName;
    QList<StatusNotifierPixmap> pixmaps;
    QString title;
    QString text;
};

}  // namespace lexmoor::app

Q_DECLARE_METATYPE(lexmoor::app::StatusNotifierPixmap)
Q_DECLARE_METATYPE(lexmoor::app::StatusNotifierToolTip)

namespace lexmoor::app {

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

void registerWireTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<StatusNotifierPixmap>();
        qDBusRegisterMetaType<QList<StatusNotifierPixmap>>();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
    (void)registered;
}

QList<StatusNotifierPixmap> pixmapsOf(const QIcon& icon) {
    QList<StatusNotifierPixmap> pixmaps;
    for (const QSize& size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        StatusNotifierPixmap pixmap{image.width(), image.height(), {}};
        pixmap.pixels.resize(qsizetype{4} * image.width() * image.height());
        auto* out = reinterpret_cast<uchar*>(pixmap.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                qToBigEndian(line[x], out);
                out += 4;
            }
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

}  // namespace

// The item's interface as hosts see it.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ empty)
    Q_PROPERTY(QString IconName READ empty)
    Q_PROPERTY(QList<lexmoor::app::StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(QList<lexmoor::app::StatusNotifierPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(QList<lexmoor::app::StatusNotifierPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(lexmoor::app::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

  public:
    StatusNotifierItemAdaptor(StatusNotifierItem& item, const QIcon& icon)
        : QDBusAbstractAdaptor(&item), item_(item), pixmaps_(pixmapsOf(icon)) {}

    void setIcon(const QIcon& icon) {
        pixmaps_ = pixmapsOf(icon);
        Q_EMIT NewIcon();
    }
    void setToolTip(const QString& text) {
        toolTip_ = text;
        Q_EMIT NewToolTip();
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("quorvane"); }
    QString title() const { return QStringLiteral("Quorvane"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    // The picture travels with the item: no icon theme holds Quorvane's mark.
    QList<StatusNotifierPixmap> iconPixmap() const { return pixmaps_; }
    QList<StatusNotifierPixmap> noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const {
        return {{}, {}, toolTip_.isEmpty() ? title() : toolTip_, {}};
    }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const {
        return QDBusObjectPath(QString::fromLatin1(DBusMenuExporter::kObjectPath));
    }

  public Q_SLOTS:
    void Activate(int x, int y) { Q_EMIT item_.activated(QPoint(x, y)); }
    // A middle click does nothing, as on the XEmbed icon.
    void SecondaryActivate(int, int) {}
    void ContextMenu(int x, int y) { Q_EMIT item_.contextMenuRequested(QPoint(x, y)); }
    void Scroll(int, const QString&) {}

  Q_SIGNALS:
    // The title and status never change; the icon and the tool tip follow the live label.
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

  private:
    StatusNotifierItem& item_;
    QList<StatusNotifierPixmap> pixmaps_;
    QString toolTip_;
};

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QMenu& menu, const QIcon& icon,
                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    registerWireTypes();
    // A number of its own for every item of this process, so a new item never waits for the
    // name of the one before.
    static int made = 0;
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QString::number(::getpid()), QString::number(++made));
    menu_ = new DBusMenuExporter(bus_, menu, this);
    adaptor_ = new StatusNotifierItemAdaptor(*this, icon);
    if (!bus_.isConnected() || !menu_->isExported()) {
        return;
    }
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                             QDBusConnection::ExportAdaptors)) {
        Log::app().error("the tray item could not be put on the session bus");
        return;
    }
    if (!bus_.registerService(serviceName_)) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        Log::app().error("the tray item's bus name could not be taken");
        return;
    }
    exported_ = true;
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    adaptor_->setIcon(icon);
}

void StatusNotifierItem::setToolTip(const QString& text) {
    adaptor_->setToolTip(text);
}

StatusNotifierItem::~StatusNotifierItem() {
    if (exported_) {
        // Releasing the name is what tells the watcher, and through it every host, that the
        // item is gone.
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

void StatusNotifierItem::registerWithWatcher() {
    if (!exported_) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) {
                    Log::app().error("the tray host refused the icon: " +
                                     finished->error().name().toStdString());
                }
            });
}

}  // namespace lexmoor::app

#include "StatusNotifierItem.moc"
