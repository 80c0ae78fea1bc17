#include "shell/linux/X11WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <charconv>
#include <cstring>
#include <vector>

#include "tracking/linux/XcbSupport.h"

namespace lexmoor::app {

namespace startup {

bool isUsableId(std::string_view id) {
    if (id.empty() || id.size() > kMaximumIdBytes) {
        return false;
    }
    for (const char c : id) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint32_t> timestampOf(std::string_view id) {
    constexpr std::string_view kMarker = "_TIME";
    const std::size_t at = id.rfind(kMarker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = id.substr(at + kMarker.size());
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string removeMessage(std::string_view id) {
    std::string message = "remove: ID=\"";
    for (const char c : id) {
        if (c == '"' || c == '\\') {
            message.push_back('\\');
        }
        message.push_back(c);
    }
    message.push_back('"');
    return message;
}

}  // namespace startup

namespace {

// Acts once the window is on screen: a window manager ignores activation of a window it does
// not manage yet.
class ExposeWaiter final : public QObject {
  public:
    ExposeWaiter(QWindow* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {
        window->installEventFilter(this);
        QTimer::singleShot(X11WindowActivation::kExposeWaitMilliseconds, this, [this] { fire(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            // After Qt has handled the expose itself.
            QTimer::singleShot(0, this, [this] { fire(); });
        }
        return false;
    }

  private:
    void fire() {
        if (action_) {
            auto action = std::move(action_);
            action_ = nullptr;
            action();
            deleteLater();
        }
    }

    std::function<void()> action_;
};

}  // namespace

std::unique_ptr<X11WindowActivation> X11WindowActivation::forApplication() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11WindowActivation>(x11->connection());
}

X11WindowActivation::X11WindowActivation(xcb_connection_t* connection) : connection_(connection) {}

xcb_atom_t X11WindowActivation::atom(const char* name) {
    return xcb::internAtom(connection_, name);
}

xcb_window_t X11WindowActivation::rootOf(xcb_window_t window) const {
    const xcb::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (tree) {
        return tree->root;
    }
    return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

void X11WindowActivation::activate(QWidget* window, const std::optional<std::string>& startupID) {
    if (window == nullptr) {
        if (startupID) {
            completeStartup(*startupID);
        }
        return;
    }
    std::optional<std::string> id;
    if (startupID && startup::isUsableId(*startupID)) {
        id = startupID;
    }
    const std::uint32_t timestamp =
        id ? startup::timestampOf(*id).value_or(XCB_CURRENT_TIME) : std::uint32_t{XCB_CURRENT_TIME};
    const QPointer<QWidget> target(window);
    auto act = [this, target, id, timestamp] {
        if (!target.isNull()) {
            requestActivation(target, timestamp);
        }
        if (id) {
            completeStartup(*id);
        }
        QTimer::singleShot(kRefusalCheckMilliseconds, target.data(),
                           [this, target] { checkActivated(target); });
    };
    window->show();
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->isExposed()) {
        act();
    } else if (handle != nullptr) {
        new ExposeWaiter(handle, std::move(act));
    } else if (id) {
        completeStartup(*id);
    }
}

void X11WindowActivation::requestActivation(QWidget* window, std::uint32_t timestamp) {
    const auto target = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // an application's request, at the time of the user's launch
    event.data.data32[1] = timestamp;
    event.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection_, 0, rootOf(target),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

void X11WindowActivation::completeStartup(const std::string& startupID) {
    if (!startup::isUsableId(startupID)) {
        return;
    }
    std::string message = startup::removeMessage(startupID);
    message.push_back('\0');  // the receiver reads up to the terminating zero
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The messages name a window of the sender's; one made for them and destroyed after.
    const xcb_window_t sender = xcb_generate_id(connection_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const xcb_atom_t begin = atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom("_NET_STARTUP_INFO");
    constexpr std::size_t kChunk = 20;
    for (std::size_t offset = 0; offset < message.size(); offset += kChunk) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.data() + offset,
                    std::min(kChunk, message.size() - offset));
        xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection_, sender);
    xcb_flush(connection_);
}

void X11WindowActivation::checkActivated(QPointer<QWidget> window) {
    if (window.isNull() || !window->isVisible() || window->isActiveWindow()) {
        return;  // focused, if only by Qt itself where no window manager runs
    }
    const auto target = static_cast<xcb_window_t>(window->winId());
    const xcb::Reply<xcb_get_property_reply_t> active(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, rootOf(target),
                                                atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
                               nullptr));
    xcb_window_t current = XCB_WINDOW_NONE;
    if (active && xcb_get_property_value_length(active.get()) == 4) {
        std::memcpy(&current, xcb_get_property_value(active.get()), sizeof current);
    }
    if (current != target) {
        // Refused (or no window manager): the taskbar entry asks for the user instead. Qt's
        // alert leaves the state alone where the window manager has not said it supports it,
        // so the request goes out here too; a window manager drops it once the window is
        // activated.
        QApplication::alert(window, 0);
        demandAttention(target);
    }
}

void X11WindowActivation::demandAttention(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_WM_STATE");
    event.data.data32[0] = 1;  // add
    event.data.data32[1] = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    event.data.data32[3] = 1;  // from an application
    xcb_send_event(connection_, 0, rootOf(window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

}  // namespace lexmoor::app
