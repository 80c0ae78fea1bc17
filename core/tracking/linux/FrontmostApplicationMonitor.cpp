#include "tracking/linux/FrontmostApplicationMonitor.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "model/Log.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor {

struct FrontmostApplicationMonitor::Connection {
    xcb::Display display;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t processIdentifier = XCB_ATOM_NONE;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;

    xcb_connection_t* get() const { return display.connection.get(); }
};

namespace {

constexpr const char* kUnknownName = "Unknown";
// WM_CLASS and WM_CLIENT_MACHINE are short; 1 KiB holds any sensible value.
constexpr std::uint32_t kTextPropertyLongs = 256;

// Absent when the root has no _NET_ACTIVE_WINDOW (no EWMH window manager) or the server
// did not answer; XCB_WINDOW_NONE when no window is active.
std::optional<xcb_window_t> readActiveWindow(
    const FrontmostApplicationMonitor::Connection& connection) {
    const auto cookie = xcb_get_property(connection.get(), 0, connection.display.root,
                                         connection.activeWindow, XCB_ATOM_WINDOW, 0, 1);
    const xcb::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection.get(), cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
    return window;
}

// A window named active counts while it exists and is mapped: a window manager may go on
// naming one that was destroyed or withdrawn when nothing else could take the focus.
bool isShown(const FrontmostApplicationMonitor::Connection& connection, xcb_window_t window) {
    const xcb::Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection.get(), xcb_get_window_attributes(connection.get(), window), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::optional<std::string> textOf(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 8) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(length));
    // Text properties may end in NUL; keep what comes before it.
    if (const auto end = text.find('\0'); end != std::string::npos) {
        text.resize(end);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// A window gone while this runs simply has no properties.
WindowIdentityHints readHints(const FrontmostApplicationMonitor::Connection& connection,
                              xcb_window_t window) {
    xcb_connection_t* const c = connection.get();
    const auto classCookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kTextPropertyLongs);
    const auto pidCookie =
        xcb_get_property(c, 0, window, connection.processIdentifier, XCB_ATOM_CARDINAL, 0, 1);
    const auto machineCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLIENT_MACHINE,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kTextPropertyLongs);
    // UTF8_STRING both; any type is read, since a few toolkits write STRING.
    const auto applicationIdCookie =
        xcb_get_property(c, 0, window, connection.gtkApplicationId, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         kTextPropertyLongs);
    const auto desktopFileCookie = xcb_get_property(
        c, 0, window, connection.kdeDesktopFile, XCB_GET_PROPERTY_TYPE_ANY, 0, kTextPropertyLongs);
    const xcb::Reply<xcb_get_property_reply_t> classReply(
        xcb_get_property_reply(c, classCookie, nullptr));
    const xcb::Reply<xcb_get_property_reply_t> pidReply(
        xcb_get_property_reply(c, pidCookie, nullptr));
    const xcb::Reply<xcb_get_property_reply_t> machineReply(
        xcb_get_property_reply(c, machineCookie, nullptr));
    const xcb::Reply<xcb_get_property_reply_t> applicationIdReply(
        xcb_get_property_reply(c, applicationIdCookie, nullptr));
    const xcb::Reply<xcb_get_property_reply_t> desktopFileReply(
        xcb_get_property_reply(c, desktopFileCookie, nullptr));

    WindowIdentityHints hints;
    if (classReply && classReply->format == 8) {
        // Two NUL-terminated strings: the instance name, then the class name.
        const int length = xcb_get_property_value_length(classReply.get());
        const std::string value(static_cast<const char*>(xcb_get_property_value(classReply.get())),
                                static_cast<std::size_t>(length > 0 ? length : 0));
        const auto split = value.find('\0');
        std::string instance = value.substr(0, split);
        std::string className;
        if (split != std::string::npos) {
            className = value.substr(split + 1);
            if (const auto end = className.find('\0'); end != std::string::npos) {
                className.resize(end);
            }
        }
        if (!instance.empty()) {
            hints.classInstance = std::move(instance);
        }
        if (!className.empty()) {
            hints.className = std::move(className);
        }
    }
    if (pidReply && pidReply->type == XCB_ATOM_CARDINAL && pidReply->format == 32 &&
        xcb_get_property_value_length(pidReply.get()) >= 4) {
        std::uint32_t pid = 0;
        std::memcpy(&pid, xcb_get_property_value(pidReply.get()), sizeof pid);
        // A value no process can have is as good as none.
        if (pid <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            hints.processIdentifier = static_cast<std::int32_t>(pid);
        }
    }
    hints.clientMachine = textOf(machineReply.get());
    hints.applicationId = textOf(applicationIdReply.get());
    hints.desktopFile = textOf(desktopFileReply.get());
    return hints;
}

FrontmostApplicationInfo unknownApplication(std::int32_t processIdentifier) {
    return {.bundleIdentifier = std::nullopt,
            .localizedName = kUnknownName,
            .processIdentifier = processIdentifier};
}

FrontmostApplicationInfo infoFor(const FrontmostApplicationMonitor::Connection& connection,
                                 xcb_window_t window,
                                 const ApplicationIdentityResolving& resolver) {
    if (window == XCB_WINDOW_NONE) {
        return FrontmostReportFilter::noWindowInfo();
    }
    const WindowIdentityHints hints = readHints(connection, window);
    const auto identity = resolver.resolve(hints);
    if (!identity) {
        return unknownApplication(hints.processIdentifier);
    }
    FrontmostApplicationInfo info{.bundleIdentifier = std::nullopt,
                                  .localizedName = identity->localizedName,
                                  .processIdentifier = hints.processIdentifier,
                                  .formerBundleIdentifier = identity->formerBundleIdentifier};
    if (!identity->bundleIdentifier.empty()) {
        info.bundleIdentifier = identity->bundleIdentifier;
    }
    if (info.localizedName.empty()) {
        info.localizedName = info.bundleIdentifier.value_or(kUnknownName);
    }
    return info;
}

std::unique_ptr<FrontmostApplicationMonitor::Connection> open(
    const std::optional<std::string>& display, std::string& why) {
    auto reached = xcb::connect(display, why);
    if (!reached) {
        return nullptr;
    }
    auto connection = std::make_unique<FrontmostApplicationMonitor::Connection>();
    connection->display = std::move(*reached);
    connection->activeWindow = xcb::internAtom(connection->get(), "_NET_ACTIVE_WINDOW");
    connection->processIdentifier = xcb::internAtom(connection->get(), "_NET_WM_PID");
    connection->gtkApplicationId = xcb::internAtom(connection->get(), "_GTK_APPLICATION_ID");
    connection->kdeDesktopFile = xcb::internAtom(connection->get(), "_KDE_NET_WM_DESKTOP_FILE");
    if (connection->activeWindow == XCB_ATOM_NONE ||
        connection->processIdentifier == XCB_ATOM_NONE ||
        connection->gtkApplicationId == XCB_ATOM_NONE ||
        connection->kdeDesktopFile == XCB_ATOM_NONE) {
        why = "the X server did not answer";
        return nullptr;
    }
    return connection;
}

}  // namespace

FrontmostApplicationMonitor::FrontmostApplicationMonitor(
    std::shared_ptr<const ApplicationIdentityResolving> resolver,
    std::optional<std::string> display, std::chrono::milliseconds noWindowGrace)
    : resolver_(std::move(resolver)), display_(std::move(display)), filter_(noWindowGrace) {}

FrontmostApplicationMonitor::~FrontmostApplicationMonitor() {
    stop();
    thread_.stop();
    if (noWindowTimerFd_ >= 0) {
        ::close(noWindowTimerFd_);
    }
}

void FrontmostApplicationMonitor::setOnFrontmostChanged(Callback callback) {
    callback_ = std::move(callback);
}

const FrontmostApplicationMonitoring::Callback& FrontmostApplicationMonitor::onFrontmostChanged()
    const {
    return callback_;
}

std::optional<FrontmostApplicationInfo> FrontmostApplicationMonitor::current() const {
    std::lock_guard lock(queryMutex_);
    if (query_ && xcb_connection_has_error(query_->get()) != 0) {
        query_.reset();
    }
    if (!query_) {
        std::string why;
        query_ = open(display_, why);
        if (!query_) {
            logUnavailableOnce(why);
            return std::nullopt;
        }
    }
    const auto window = readActiveWindow(*query_);
    if (!window) {
        return std::nullopt;
    }
    if (*window != XCB_WINDOW_NONE && !isShown(*query_, *window)) {
        return FrontmostReportFilter::noWindowInfo();
    }
    return infoFor(*query_, *window, *resolver_);
}

void FrontmostApplicationMonitor::start() {
    if (running_) {
        return;
    }
    // What a stop() from the event thread left behind.
    thread_.stop();
    watch_.reset();
    filter_.reset();
    watchedWindow_ = XCB_WINDOW_NONE;
    running_ = true;

    std::string why;
    watch_ = open(display_, why);
    if (!watch_) {
        logUnavailableOnce(why);
        return;
    }
    if (noWindowTimerFd_ < 0) {
        noWindowTimerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    }
    // Subscribe before the first read, so no change between the two is missed.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const auto cookie = xcb_change_window_attributes_checked(watch_->get(), watch_->display.root,
                                                             XCB_CW_EVENT_MASK, &mask);
    const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(watch_->get(), cookie));
    if (error || noWindowTimerFd_ < 0) {
        logUnavailableOnce("the root window could not be watched");
        watch_.reset();
        return;
    }
    if (const auto window = readActiveWindow(*watch_)) {
        // A window already gone or hidden is no window, not even for a moment.
        report(filter_.windowActivated(watchActiveWindow(*window)
                                           ? infoFor(*watch_, *window, *resolver_)
                                           : FrontmostReportFilter::noWindowInfo()));
    }
    thread_.start(
        "lexmoor.front",
        [this](EventThread::PollSet& set) {
            set.fds.push_back(
                {.fd = xcb_get_file_descriptor(watch_->get()), .events = POLLIN, .revents = 0});
            set.fds.push_back({.fd = noWindowTimerFd_, .events = POLLIN, .revents = 0});
        },
        [this](const EventThread::PollSet& set) { return dispatch(set); });
}

void FrontmostApplicationMonitor::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    thread_.stop();
    if (thread_.isCurrent()) {
        return;  // the connection goes at the next start() or with the monitor
    }
    watch_.reset();
    filter_.reset();
    armNoWindowTimer();
}

bool FrontmostApplicationMonitor::dispatch(const EventThread::PollSet& set) {
    if (set.fds[1].revents & POLLIN) {
        std::uint64_t expirations = 0;
        if (::read(noWindowTimerFd_, &expirations, sizeof expirations) > 0) {
            report(filter_.deadlineReached(FrontmostReportFilter::Clock::now()));
            armNoWindowTimer();
        }
    }
    // Replies read while handling a change may bring further events in with them, which
    // the descriptor no longer shows: drain until none is left. Several changes of the
    // property need one read; a change is handled before a window notification that came
    // after it, so that the notification meets the window it is about.
    for (bool changed = true; changed;) {
        changed = false;
        while (xcb_generic_event_t* raw = xcb_poll_for_event(watch_->get())) {
            const xcb::Reply<xcb_generic_event_t> event(raw);
            const std::uint8_t type = event->response_type & 0x7F;
            xcb_window_t window = XCB_WINDOW_NONE;
            switch (type) {
                case XCB_PROPERTY_NOTIFY: {
                    const auto* property =
                        reinterpret_cast<const xcb_property_notify_event_t*>(raw);
                    changed = changed || (property->window == watch_->display.root &&
                                          property->atom == watch_->activeWindow);
                    continue;
                }
                case XCB_DESTROY_NOTIFY:
                    window = reinterpret_cast<const xcb_destroy_notify_event_t*>(raw)->window;
                    break;
                case XCB_UNMAP_NOTIFY:
                    window = reinterpret_cast<const xcb_unmap_notify_event_t*>(raw)->window;
                    break;
                case XCB_MAP_NOTIFY:
                    window = reinterpret_cast<const xcb_map_notify_event_t*>(raw)->window;
                    break;
                default:  // the watched window's moves and resizes, errors of unwatching
                    continue;
            }
            if (changed) {
                handleActiveWindowChange();
                changed = false;
            }
            handleWindowEvent(type, window);
        }
        if (xcb_connection_has_error(watch_->get()) != 0) {
            logUnavailableOnce("the connection to the X display was lost");
            filter_.reset();
            armNoWindowTimer();
            return false;
        }
        if (changed) {
            handleActiveWindowChange();
        }
    }
    return true;
}

void FrontmostApplicationMonitor::handleActiveWindowChange() {
    const auto window = readActiveWindow(*watch_).value_or(XCB_WINDOW_NONE);
    if (watchActiveWindow(window)) {
        report(filter_.windowActivated(infoFor(*watch_, window, *resolver_)));
    } else {
        filter_.noWindow(FrontmostReportFilter::Clock::now());
    }
    armNoWindowTimer();
}

bool FrontmostApplicationMonitor::watchActiveWindow(std::uint32_t window) {
    xcb_connection_t* const c = watch_->get();
    // The root named is the desktop, no window; and selecting on it would replace the
    // property watch, which is this connection's selection there.
    if (window == watch_->display.root) {
        window = XCB_WINDOW_NONE;
    }
    if (window != watchedWindow_) {
        if (watchedWindow_ != XCB_WINDOW_NONE) {
            // Unchecked: a window gone meanwhile answers with an error the event loop skips.
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(c, watchedWindow_, XCB_CW_EVENT_MASK, &none);
            watchedWindow_ = XCB_WINDOW_NONE;
        }
        if (window == XCB_WINDOW_NONE) {
            return false;
        }
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        const auto cookie =
            xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask);
        if (const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie)); error) {
            return false;  // gone already
        }
        watchedWindow_ = window;
    } else if (window == XCB_WINDOW_NONE) {
        return false;
    }
    // Asked after selecting, so a change after the answer still comes as a notification.
    return isShown(*watch_, window);
}

void FrontmostApplicationMonitor::handleWindowEvent(std::uint8_t type, std::uint32_t window) {
    if (window == XCB_WINDOW_NONE || window != watchedWindow_) {
        return;  // a window no longer active, whose notifications were still on their way
    }
    switch (type) {
        case XCB_DESTROY_NOTIFY:
            watchedWindow_ = XCB_WINDOW_NONE;
            filter_.noWindow(FrontmostReportFilter::Clock::now());
            break;
        case XCB_UNMAP_NOTIFY:
            // Withdrawn, hidden to a tray or minimized: the window manager names the next
            // window soon, or never if nothing can take the focus.
            filter_.noWindow(FrontmostReportFilter::Clock::now());
            break;
        case XCB_MAP_NOTIFY:
            // Shown (again) while named active: a window manager reparents a window by
            // unmapping and mapping it, and may name a window before mapping it.
            report(filter_.windowActivated(infoFor(*watch_, window, *resolver_)));
            break;
        default:
            break;
    }
    armNoWindowTimer();
}

void FrontmostApplicationMonitor::armNoWindowTimer() {
    if (noWindowTimerFd_ < 0) {
        return;
    }
    itimerspec spec{};
    if (const auto deadline = filter_.deadline()) {
        // steady_clock is CLOCK_MONOTONIC; a zero value would disarm, so at least 1 ns.
        const auto since = std::max(deadline->time_since_epoch(), std::chrono::nanoseconds(1));
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        spec.it_value.tv_sec = static_cast<time_t>(seconds.count());
        spec.it_value.tv_nsec = static_cast<long>((since - seconds).count());
    }
    ::timerfd_settime(noWindowTimerFd_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void FrontmostApplicationMonitor::report(const std::optional<FrontmostApplicationInfo>& info) {
    if (info && callback_) {
        callback_(*info);
    }
}

void FrontmostApplicationMonitor::logUnavailableOnce(const std::string& why) const {
    if (!loggedUnavailable_.exchange(true)) {
        Log::tracking().notice("Frontmost application unavailable: " + why);
    }
}

}  // namespace lexmoor
