#include "shell/linux/TrayHostWatcher.h"

#include <xcb/xcb.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace lexmoor::app {
namespace {

const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kStatusNotifierWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// The one question asked while starting: a watcher that hangs must not hold the launch long.
constexpr int kStartupAnswerMilliseconds = 2000;

QDBusMessage hostQuestion() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kStatusNotifierWatcher, kStatusNotifierWatcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kStatusNotifierWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    return get;
}

// Anything but a boolean true (an error, another type) reads as no host.
bool hostAnswer(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return false;
    }
    const QVariant value = reply.arguments().front().value<QDBusVariant>().variant();
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

// A small connection of our own, so the selection is watched whatever Qt platform runs (and
// with no window of ours mapped). Main thread only.
struct TrayHostWatcher::XConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_window_t owner = XCB_WINDOW_NONE;

    ~XConnection() {
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
    }

    xcb_window_t queryOwner() const {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const xcb_window_t window = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return window;
    }

    // Watches the owner for its end, which says the tray went away. The owner may end before
    // the mask reaches it, and then no event would ever come: asking for the owner again once
    // the mask is set closes that gap (gone by then, the answer says so; gone later, its
    // DestroyNotify comes).
    void watchOwner() {
        while (owner != XCB_WINDOW_NONE) {
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &mask);
            const xcb_window_t current = queryOwner();
            if (current == owner) {
                return;
            }
            owner = current;
        }
    }
};

TrayHostWatcher::TrayHostWatcher(QDBusConnection bus, std::optional<std::string> display,
                                 QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (bus_.isConnected()) {
        serviceWatcher_ = new QDBusServiceWatcher(kStatusNotifierWatcher, bus_,
                                                  QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(serviceWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    statusNotifierOwnerChanged(owner);
                });
        bus_.connect(kStatusNotifierWatcher, kStatusNotifierWatcherPath, kStatusNotifierWatcher,
                     QStringLiteral("StatusNotifierHostRegistered"), this,
                     SLOT(statusNotifierHostRegistered()));
        bus_.connect(kStatusNotifierWatcher, kStatusNotifierWatcherPath, kStatusNotifierWatcher,
                     QStringLiteral("StatusNotifierHostUnregistered"), this,
                     SLOT(statusNotifierHostUnregistered()));
        // The icon is made right after this, so the first answer is waited for.
        if (bus_.interface() != nullptr) {
            const QDBusReply<QString> owner =
                bus_.interface()->serviceOwner(kStatusNotifierWatcher);
            if (owner.isValid() && !owner.value().isEmpty()) {
                statusNotifierOwner_ = owner.value();
                statusNotifierHost_ =
                    hostAnswer(bus_.call(hostQuestion(), QDBus::Block, kStartupAnswerMilliseconds));
            }
        }
    }
    if (!display || display->empty()) {
        return;
    }
    auto x = std::make_unique<XConnection>();
    int screenNumber = 0;
    x->connection = xcb_connect(display->c_str(), &screenNumber);
    if (xcb_connection_has_error(x->connection) != 0) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x->connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return;
    }
    x->root = screens.data->root;
    x->manager = internAtom(x->connection, "MANAGER");
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
    x->selection = internAtom(x->connection, selection.c_str());
    // A new owner announces itself to the root window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x->connection, x->root, XCB_CW_EVENT_MASK, &mask);
    x->owner = x->queryOwner();
    x->watchOwner();
    xcb_flush(x->connection);
    x_ = std::move(x);
    xNotifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(x_->connection), QSocketNotifier::Read, this);
    connect(xNotifier_, &QSocketNotifier::activated, this, &TrayHostWatcher::readXEvents);
}

std::unique_ptr<TrayHostWatcher> TrayHostWatcher::forSession(QObject* parent) {
    const char* display = std::getenv("DISPLAY");
    return std::make_unique<TrayHostWatcher>(
        QDBusConnection::sessionBus(),
        display != nullptr ? std::optional<std::string>(display) : std::nullopt, parent);
}

TrayHostWatcher::~TrayHostWatcher() = default;

std::optional<bool> TrayHostWatcher::isStatusNotifierHostRegistered() const {
    return statusNotifierOwner_.isEmpty() ? std::optional<bool>(false) : statusNotifierHost_;
}

void TrayHostWatcher::statusNotifierOwnerChanged(const QString& owner) {
    statusNotifierOwner_ = owner;
    ++statusNotifierQuestion_;
    if (owner.isEmpty()) {
        statusNotifierHost_ = false;
        Q_EMIT hostChanged();
        return;
    }
    // A new watcher knows nothing of the old one's hosts: ask it.
    askStatusNotifierWatcher();
}

void TrayHostWatcher::askStatusNotifierWatcher() {
    statusNotifierHost_.reset();
    const unsigned question = ++statusNotifierQuestion_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(hostQuestion()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (question != statusNotifierQuestion_) {
                    return;
                }
                statusNotifierHost_ = hostAnswer(finished->reply());
                Q_EMIT hostChanged();
            });
}

void TrayHostWatcher::statusNotifierHostRegistered() {
    if (statusNotifierOwner_.isEmpty()) {
        return;
    }
    // Settles any question still on its way: its answer may predate the host.
    ++statusNotifierQuestion_;
    if (statusNotifierHost_ != true) {
        statusNotifierHost_ = true;
        Q_EMIT hostChanged();
    }
}

void TrayHostWatcher::statusNotifierHostUnregistered() {
    // Other hosts may remain: only the watcher knows.
    if (!statusNotifierOwner_.isEmpty()) {
        askStatusNotifierWatcher();
    }
}

bool TrayHostWatcher::hasXEmbedTray() const {
    return x_ != nullptr && x_->owner != XCB_WINDOW_NONE;
}

void TrayHostWatcher::readXEvents() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->connection)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == x_->manager && message->format == 32 &&
                message->data.data32[1] == x_->selection) {
                x_->owner = message->data.data32[2];
                x_->watchOwner();
                changed = true;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (destroyed->window == x_->owner) {
                x_->owner = x_->queryOwner();
                x_->watchOwner();
                changed = true;
            }
        }
        std::free(event);
    }
    xcb_flush(x_->connection);
    if (xcb_connection_has_error(x_->connection) != 0) {
        // The display went away: nothing more will come from it.
        xNotifier_->setEnabled(false);
    }
    if (changed) {
        Q_EMIT hostChanged();
    }
}

}  // namespace lexmoor::app
