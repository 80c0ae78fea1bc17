#include "shell/linux/LogindShutdownInhibitor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "model/Log.h"

namespace lexmoor::app {
namespace {

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

int onPrepareForShutdown(sd_bus_message* message, void* userdata, sd_bus_error*) {
    int shuttingDown = 0;
    if (sd_bus_message_read(message, "b", &shuttingDown) >= 0) {
        static_cast<LogindShutdownInhibitor*>(userdata)->handlePrepareForShutdown(shuttingDown !=
                                                                                  0);
    }
    return 0;
}

int onInhibitReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    static_cast<LogindShutdownInhibitor*>(userdata)->handleInhibitReply(reply);
    return 0;
}

}  // namespace

LogindShutdownInhibitor::LogindShutdownInhibitor(Action beforeShutdown,
                                                 std::optional<std::string> systemBus,
                                                 QObject* parent)
    : QObject(parent), beforeShutdown_(std::move(beforeShutdown)), address_(std::move(systemBus)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &LogindShutdownInhibitor::process);
}

LogindShutdownInhibitor::~LogindShutdownInhibitor() {
    readable_.reset();
    writable_.reset();
    inhibitCall_.reset();
    shutdownMatch_.reset();
    bus_.reset();
    releaseInhibitor();
}

void LogindShutdownInhibitor::start() {
    if (bus_) {
        return;
    }
    bus_ = sdbus::open(address_, sdbus::Kind::system);
    if (bus_ &&
        sd_bus_match_signal(bus_.get(), sdbus::out(shutdownMatch_), kLogindName, kLogindPath,
                            kLogindManager, "PrepareForShutdown", onPrepareForShutdown, this) < 0) {
        bus_.reset();
    }
    if (!bus_) {
        logTroubleOnce("no system bus: a logout or shutdown may cut the open session short");
        return;
    }
    const int fd = sd_bus_get_fd(bus_.get());
    readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(readable_.get(), &QSocketNotifier::activated, this, &LogindShutdownInhibitor::process);
    connect(writable_.get(), &QSocketNotifier::activated, this, &LogindShutdownInhibitor::process);
    takeInhibitor();
    rearm();
}

void LogindShutdownInhibitor::takeInhibitor() {
    if (!bus_ || inhibitorFd_ >= 0 || inhibitCall_) {
        return;
    }
    if (sd_bus_call_method_async(bus_.get(), sdbus::out(inhibitCall_), kLogindName, kLogindPath,
                                 kLogindManager, "Inhibit", onInhibitReply, this, "ssss",
                                 "shutdown", "Quorvane", "Saving the writing session",
                                 "delay") < 0) {
        logTroubleOnce("no shutdown inhibitor from logind: the open session may be cut short");
    }
}

void LogindShutdownInhibitor::handleInhibitReply(sd_bus_message* reply) {
    inhibitCall_.reset();
    int fd = -1;
    if (sd_bus_message_is_method_error(reply, nullptr) != 0 ||
        sd_bus_message_read(reply, "h", &fd) < 0 || fd < 0) {
        logTroubleOnce("no shutdown inhibitor from logind: the open session may be cut short");
        return;
    }
    // The message owns its descriptor; keep a copy of our own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own >= 0) {
        releaseInhibitor();
        inhibitorFd_ = own;
    }
}

void LogindShutdownInhibitor::handlePrepareForShutdown(bool shuttingDown) {
    if (!shuttingDown) {
        takeInhibitor();  // the shutdown was cancelled: hold the next one back too
        return;
    }
    if (beforeShutdown_) {
        beforeShutdown_();
    }
    releaseInhibitor();
}

void LogindShutdownInhibitor::releaseInhibitor() {
    if (inhibitorFd_ >= 0) {
        ::close(inhibitorFd_);
        inhibitorFd_ = -1;
    }
}

void LogindShutdownInhibitor::process() {
    while (bus_) {
        const int result = sd_bus_process(bus_.get(), nullptr);
        if (result < 0) {
            logTroubleOnce("the connection to the system bus was lost");
            readable_.reset();
            writable_.reset();
            inhibitCall_.reset();
            shutdownMatch_.reset();
            bus_.reset();
            // The inhibitor is logind's own descriptor and still holds the shutdown back.
            return;
        }
        if (result == 0) {
            break;
        }
    }
    rearm();
}

// Asks the event loop for what sd-bus waits on next: more to write, and its next timeout.
void LogindShutdownInhibitor::rearm() {
    if (!bus_) {
        return;
    }
    const int events = sd_bus_get_events(bus_.get());
    writable_->setEnabled(events > 0 && (events & POLLOUT) != 0);
    std::uint64_t until = 0;
    if (sd_bus_get_timeout(bus_.get(), &until) > 0 &&
        until != std::numeric_limits<std::uint64_t>::max()) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t nowMicroseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                                              static_cast<std::uint64_t>(now.tv_nsec) / 1000;
        const std::uint64_t wait = until > nowMicroseconds ? until - nowMicroseconds : 0;
        deadline_.start(static_cast<int>(
            std::min<std::uint64_t>((wait + 999) / 1000, std::numeric_limits<int>::max())));
    } else {
        deadline_.stop();
    }
}

void LogindShutdownInhibitor::logTroubleOnce(const std::string& message) {
    if (!loggedTrouble_) {
        loggedTrouble_ = true;
        Log::app().notice(message);
    }
}

}  // namespace lexmoor::app
