#include "services/linux/DBusNotificationSender.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "model/Log.h"
#include "model/MarkupText.h"
#include "tracking/OwnApplication.h"
#include "tracking/linux/SdBusSupport.h"

namespace lexmoor {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

void logFailure(std::string_view reason) {
    Log::app().debug("Notification delivery failed: " + std::string(reason));
}

std::string errorText(const sd_bus_error* error) {
    if (error == nullptr) {
        return "unknown error";
    }
    if (error->message != nullptr) {
        return error->message;
    }
    return error->name != nullptr ? error->name : "unknown error";
}

}  // namespace

struct DBusNotificationSender::Connection {
    struct NotifyCall {
        DBusNotificationSender* sender = nullptr;
        std::string identifier;
        sdbus::Slot slot;
    };
    enum class Capabilities { unknown, asking, known };

    // Declared first, so the slots below are released before it closes.
    sdbus::Bus bus;
    sdbus::Slot closedMatch;
    sdbus::Slot capabilitiesCall;
    Capabilities capabilities = Capabilities::unknown;
    bool markup = false;
    // Taken from the outbox, not yet sent: waiting for the capabilities or for an earlier
    // Notify of the same identifier.
    std::deque<Notification> waiting;
    // The server's number of each identifier's latest notification, while it may be shown.
    std::map<std::string, std::uint32_t> ids;
    // Notify calls sent and not yet answered, by identifier; the map's nodes stay put, so each
    // call's own entry is its reply handler's user data.
    std::map<std::string, NotifyCall> inFlight;
};

// The sd-bus handlers, befriended by the sender, so they reach its connection.
struct DBusNotificationSenderHandlers {
    using Connection = DBusNotificationSender::Connection;

    static int onCapabilities(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto& sender = *static_cast<DBusNotificationSender*>(userdata);
        Connection& connection = *sender.connection_;
        connection.capabilitiesCall.reset();
        if (sd_bus_message_is_method_error(reply, nullptr) != 0) {
            // The next notification asks again: a server may have started meanwhile.
            connection.capabilities = Connection::Capabilities::unknown;
            sender.failWaiting(errorText(sd_bus_message_get_error(reply)));
            return 0;
        }
        bool markup = false;
        if (sd_bus_message_enter_container(reply, 'a', "s") >= 0) {
            const char* capability = nullptr;
            while (sd_bus_message_read(reply, "s", &capability) > 0) {
                markup = markup || std::string_view(capability) == "body-markup";
            }
            sd_bus_message_exit_container(reply);
        }
        connection.markup = markup;
        connection.capabilities = Connection::Capabilities::known;
        return 0;
    }

    static int onNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto& call = *static_cast<Connection::NotifyCall*>(userdata);
        Connection& connection = *call.sender->connection_;
        const std::string identifier = call.identifier;
        std::uint32_t id = 0;
        if (sd_bus_message_is_method_error(reply, nullptr) != 0) {
            logFailure(errorText(sd_bus_message_get_error(reply)));
        } else if (sd_bus_message_read(reply, "u", &id) < 0) {
            logFailure("the notification server's reply could not be read");
        } else {
            connection.ids[identifier] = id;
        }
        // sd-bus holds its own reference to the slot while this handler runs.
        connection.inFlight.erase(identifier);
        return 0;
    }

    static int onNotificationClosed(sd_bus_message* message, void* userdata, sd_bus_error*) {
        Connection& connection = *static_cast<DBusNotificationSender*>(userdata)->connection_;
        std::uint32_t id = 0;
        std::uint32_t reason = 0;
        if (sd_bus_message_read(message, "uu", &id, &reason) >= 0) {
            std::erase_if(connection.ids, [id](const auto& entry) { return entry.second == id; });
        }
        return 0;
    }
};

namespace {

using Handlers = DBusNotificationSenderHandlers;

}  // namespace

DBusNotificationSender::DBusNotificationSender(std::optional<std::string> sessionBusAddress,
                                               std::chrono::milliseconds timeout)
    : sessionBusAddress_(std::move(sessionBusAddress)),
      timeout_(timeout),
      connection_(std::make_unique<Connection>()) {}

DBusNotificationSender::~DBusNotificationSender() {
    thread_.stop();
}

void DBusNotificationSender::send(const Notification& notification) {
    {
        std::lock_guard lock(mutex_);
        outbox_.push_back(notification);
        if (!threadStarted_) {
            threadStarted_ = thread_.start(
                "lexmoor.notify", [this](EventThread::PollSet& set) { prepare(set); },
                [this](const EventThread::PollSet& set) { return dispatch(set); });
            if (!threadStarted_) {
                outbox_.clear();
                logFailure("no event thread");
                return;
            }
        }
    }
    thread_.wake();
}

void DBusNotificationSender::prepare(EventThread::PollSet& set) {
    {
        std::lock_guard lock(mutex_);
        std::move(outbox_.begin(), outbox_.end(), std::back_inserter(connection_->waiting));
        outbox_.clear();
    }
    // What the server already said (a notification closed) counts before anything is sent.
    processIncoming();
    Connection& current = *connection_;
    if (!current.bus && !current.waiting.empty()) {
        openConnection();
    }
    Connection& connection = *connection_;
    if (!connection.bus) {
        return;
    }
    if (connection.capabilities == Connection::Capabilities::known) {
        sendReady();
    }
    const int events = sd_bus_get_events(connection.bus.get());
    set.fds.push_back({.fd = sd_bus_get_fd(connection.bus.get()),
                       .events = static_cast<short>(events < 0 ? POLLIN : events),
                       .revents = 0});
    std::uint64_t deadline = 0;
    if (sd_bus_get_timeout(connection.bus.get(), &deadline) > 0 &&
        deadline != std::numeric_limits<std::uint64_t>::max()) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t nowMicroseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                                              static_cast<std::uint64_t>(now.tv_nsec) / 1000;
        const std::uint64_t wait = deadline > nowMicroseconds ? deadline - nowMicroseconds : 0;
        // Rounded up, so a deadline is not polled for again before it is due.
        set.timeoutMilliseconds = static_cast<int>(
            std::min<std::uint64_t>((wait + 999) / 1000, std::numeric_limits<int>::max()));
    }
}

bool DBusNotificationSender::dispatch(const EventThread::PollSet&) {
    processIncoming();
    return true;
}

void DBusNotificationSender::processIncoming() {
    Connection& connection = *connection_;
    while (connection.bus && !thread_.stopRequested()) {
        const int result = sd_bus_process(connection.bus.get(), nullptr);
        if (result == 0) {
            return;
        }
        if (result < 0) {
            // The numbers the server gave belong to the lost connection's server.
            for (std::size_t i = 0; i < connection.inFlight.size(); ++i) {
                logFailure("the session bus connection was lost");
            }
            std::deque<Notification> waiting = std::move(connection.waiting);
            connection_ = std::make_unique<Connection>();
            connection_->waiting = std::move(waiting);
            return;
        }
    }
}

void DBusNotificationSender::openConnection() {
    Connection& connection = *connection_;
    connection.bus = sdbus::open(sessionBusAddress_, sdbus::Kind::session);
    if (!connection.bus) {
        failWaiting("no session bus");
        return;
    }
    // Asynchronous: the daemon handles it before the calls sent after it on this connection.
    sd_bus_match_signal_async(connection.bus.get(), sdbus::out(connection.closedMatch), kName,
                              kPath, kInterface, "NotificationClosed",
                              Handlers::onNotificationClosed, nullptr, this);
    sd_bus_message* rawCall = nullptr;
    if (sd_bus_message_new_method_call(connection.bus.get(), &rawCall, kName, kPath, kInterface,
                                       "GetCapabilities") < 0) {
        failWaiting("the notification server could not be asked");
        connection_ = std::make_unique<Connection>();
        return;
    }
    const sdbus::Message call(rawCall);
    const auto microseconds =
        static_cast<std::uint64_t>(std::chrono::microseconds(timeout_).count());
    if (sd_bus_call_async(connection.bus.get(), sdbus::out(connection.capabilitiesCall), call.get(),
                          Handlers::onCapabilities, this, microseconds) < 0) {
        failWaiting("the notification server could not be asked");
        connection_ = std::make_unique<Connection>();
        return;
    }
    connection.capabilities = Connection::Capabilities::asking;
}

void DBusNotificationSender::sendReady() {
    Connection& connection = *connection_;
    const auto microseconds =
        static_cast<std::uint64_t>(std::chrono::microseconds(timeout_).count());
    const std::string applicationName(kOwnApplicationName);
    const std::string desktopEntry(kDesktopEntry);
    // In the order sent: a notification whose identifier still waits for its number holds
    // back the ones behind it.
    while (!connection.waiting.empty() &&
           !connection.inFlight.contains(connection.waiting.front().identifier)) {
        Notification notification = std::move(connection.waiting.front());
        connection.waiting.pop_front();
        const auto known = connection.ids.find(notification.identifier);
        const std::uint32_t replaces = known == connection.ids.end() ? 0 : known->second;
        const std::string body =
            connection.markup ? text::escapedForMarkup(notification.body) : notification.body;
        sd_bus_message* rawCall = nullptr;
        if (sd_bus_message_new_method_call(connection.bus.get(), &rawCall, kName, kPath, kInterface,
                                           "Notify") < 0) {
            logFailure("the notification could not be built");
            continue;
        }
        const sdbus::Message call(rawCall);
        // No icon and no actions; the desktop entry names our icon and the expiry (-1) and
        // sound are the server's defaults.
        if (sd_bus_message_append(call.get(), "susss", applicationName.c_str(), replaces, "",
                                  notification.title.c_str(), body.c_str()) < 0 ||
            sd_bus_message_append(call.get(), "as", 0) < 0 ||
            sd_bus_message_append(call.get(), "a{sv}", 1, "desktop-entry", "s",
                                  desktopEntry.c_str()) < 0 ||
            sd_bus_message_append(call.get(), "i", -1) < 0) {
            logFailure("the notification could not be built");
            continue;
        }
        auto [entry, inserted] = connection.inFlight.try_emplace(notification.identifier);
        entry->second.sender = this;
        entry->second.identifier = notification.identifier;
        if (sd_bus_call_async(connection.bus.get(), sdbus::out(entry->second.slot), call.get(),
                              Handlers::onNotifyReply, &entry->second, microseconds) < 0) {
            connection.inFlight.erase(entry);
            logFailure("the notification could not be sent");
        }
    }
}

void DBusNotificationSender::failWaiting(const std::string& reason) {
    for (std::size_t i = 0; i < connection_->waiting.size(); ++i) {
        logFailure(reason);
    }
    connection_->waiting.clear();
}

}  // namespace lexmoor
