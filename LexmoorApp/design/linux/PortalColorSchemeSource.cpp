#include "design/linux/PortalColorSchemeSource.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariant>

#include "model/Log.h"

namespace lexmoor::app::design {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A window waits for this at start; a portal slower than that is treated as absent.
constexpr int kReadTimeoutMs = 1000;

// Read answers "v" holding the value, and some portals wrap it in one more variant; the
// signal carries it once. Unwrap until a plain value is left.
QVariant unwrap(QVariant value) {
    for (int depth = 0; depth < 4; ++depth) {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentType() != QDBusArgument::VariantType) {
                break;
            }
            value = qdbus_cast<QDBusVariant>(argument).variant();
        } else {
            break;
        }
    }
    return value;
}

ColorScheme schemeOf(const QVariant& wrapped) {
    const QVariant value = unwrap(wrapped);
    // "u": 0 no preference, 1 dark, 2 light. Anything else, of any type, is light.
    if (value.metaType() == QMetaType::fromType<uint>() && value.toUInt() == 1) {
        return ColorScheme::dark;
    }
    return ColorScheme::light;
}

}  // namespace

PortalColorSchemeSource::PortalColorSchemeSource(QDBusConnection bus, QObject* parent)
    : ColorSchemeSource(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) {
        Log::app().notice("no session bus: the light colour scheme is used");
        return;
    }
    // The slot's argument types are looked up by name, which works only once the type is
    // registered; nothing else may have used a QDBusVariant yet.
    qRegisterMetaType<QDBusVariant>();
    const bool subscribed =
        bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (!subscribed) {
        Log::app().error("cannot follow the desktop's colour scheme changes");
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kReadTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        Log::app().notice("no desktop portal colour scheme: the light colour scheme is used");
        return;
    }
    scheme_ = schemeOf(reply.arguments().constFirst());
}

void PortalColorSchemeSource::settingChanged(const QString& ns, const QString& key,
                                             const QDBusVariant& value) {
    if (ns != kNamespace || key != kKey) {
        return;
    }
    update(schemeOf(value.variant()));
}

void PortalColorSchemeSource::update(ColorScheme scheme) {
    if (scheme == scheme_) {
        return;
    }
    scheme_ = scheme;
    Q_EMIT changed(scheme);
}

}  // namespace lexmoor::app::design
