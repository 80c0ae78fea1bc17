#include "tracking/linux/SystemSleepMonitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>

#include "model/Log.h"
#include "tracking/linux/SdBusSupport.h"

namespace lexmoor {

namespace {

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
// logind's own default for InhibitDelayMaxUSec.
constexpr std::uint64_t kDefaultInhibitDelayMicroseconds = 5'000'000;

}  // namespace

struct SystemSleepMonitor::HookWait {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;       // guarded by mutex
    bool cancelled = false;  // guarded by mutex
};

struct SystemSleepMonitor::Buses {
    sdbus::Bus system;
    sdbus::Bus session;
    sdbus::Slot sleepMatch;
    sdbus::Slot screenSaverMatch;
    sdbus::Slot gnomeScreenSaverMatch;
    sdbus::Slot inhibitCall;
    sdbus::Slot delayCall;
    int inhibitorFd = -1;
    std::uint64_t inhibitDelayMicroseconds = kDefaultInhibitDelayMicroseconds;
    bool setUp = false;

    ~Buses() {
        if (inhibitorFd >= 0) {
            ::close(inhibitorFd);
        }
    }
};

namespace {

int onPrepareForSleep(sd_bus_message* message, void* userdata, sd_bus_error*);
int onScreenSaverActiveChanged(sd_bus_message* message, void* userdata, sd_bus_error*);

}  // namespace

// The sd-bus handlers reach the monitor's private steps through these.
struct SleepMonitorHandlers {
    static void prepareForSleep(SystemSleepMonitor& monitor, bool sleeping) {
        monitor.handlePrepareForSleep(sleeping);
    }
    static void screenSaver(SystemSleepMonitor& monitor, bool active) {
        monitor.handleScreenSaver(active);
    }
    static SystemSleepMonitor::Buses& buses(SystemSleepMonitor& monitor) { return *monitor.buses_; }
    static void logTrouble(SystemSleepMonitor& monitor, const std::string& message) {
        monitor.logTroubleOnce(message);
    }
};

namespace {

int onPrepareForSleep(sd_bus_message* message, void* userdata, sd_bus_error*) {
    int sleeping = 0;
    if (sd_bus_message_read(message, "b", &sleeping) >= 0) {
        SleepMonitorHandlers::prepareForSleep(*static_cast<SystemSleepMonitor*>(userdata),
                                              sleeping != 0);
    }
    return 0;
}

int onScreenSaverActiveChanged(sd_bus_message* message, void* userdata, sd_bus_error*) {
    int active = 0;
    if (sd_bus_message_read(message, "b", &active) >= 0) {
        SleepMonitorHandlers::screenSaver(*static_cast<SystemSleepMonitor*>(userdata), active != 0);
    }
    return 0;
}

int onInhibitReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& monitor = *static_cast<SystemSleepMonitor*>(userdata);
    auto& buses = SleepMonitorHandlers::buses(monitor);
    buses.inhibitCall.reset();
    int fd = -1;
    if (sd_bus_message_is_method_error(reply, nullptr) != 0 ||
        sd_bus_message_read(reply, "h", &fd) < 0 || fd < 0) {
        SleepMonitorHandlers::logTrouble(
            monitor, "No sleep inhibitor from logind: buffered work may be lost on sleep");
        return 0;
    }
    // The message owns its descriptor; keep a copy of our own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own >= 0) {
        if (buses.inhibitorFd >= 0) {
            ::close(buses.inhibitorFd);
        }
        buses.inhibitorFd = own;
    }
    return 0;
}

int onInhibitDelayReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& buses = SleepMonitorHandlers::buses(*static_cast<SystemSleepMonitor*>(userdata));
    buses.delayCall.reset();
    std::uint64_t delay = 0;
    if (sd_bus_message_is_method_error(reply, nullptr) == 0 &&
        sd_bus_message_read(reply, "v", "t", &delay) >= 0) {
        buses.inhibitDelayMicroseconds = delay;
    }
    return 0;
}

}  // namespace

SystemSleepMonitor::SystemSleepMonitor(BusAddresses buses,
                                       std::shared_ptr<const DateProviding> clock)
    : addresses_(std::move(buses)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemDateProvider>()) {}

SystemSleepMonitor::~SystemSleepMonitor() {
    stop();
    thread_.stop();
}

void SystemSleepMonitor::setOnWillSleep(Callback callback) {
    onWillSleep_ = std::move(callback);
}

void SystemSleepMonitor::setOnDidWake(Callback callback) {
    onDidWake_ = std::move(callback);
}

void SystemSleepMonitor::setBeforeSleepHook(BeforeSleepHook hook) {
    beforeSleepHook_ = std::move(hook);
}

void SystemSleepMonitor::start() {
    if (running_) {
        return;
    }
    thread_.stop();  // what a stop() from the event thread left behind
    buses_ = std::make_unique<Buses>();
    running_ = true;
    stopping_ = false;
    thread_.start(
        "lexmoor.sleep", [this](EventThread::PollSet& set) { prepare(set); },
        [this](const EventThread::PollSet& set) { return dispatch(set); });
}

void SystemSleepMonitor::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    stopping_ = true;
    {
        std::lock_guard lock(waitMutex_);
        if (currentWait_) {
            std::lock_guard waitLock(currentWait_->mutex);
            currentWait_->cancelled = true;
            currentWait_->changed.notify_all();
        }
    }
    thread_.stop();
    if (!thread_.isCurrent()) {
        buses_.reset();  // closes the inhibitor, and with it any hold on sleep
    }
}

void SystemSleepMonitor::prepare(EventThread::PollSet& set) {
    Buses& buses = *buses_;
    if (!buses.setUp) {
        buses.setUp = true;
        std::string missing;
        // The session bus first: once logind sees our Inhibit call, both subscriptions stand.
        buses.session = sdbus::open(addresses_.session, sdbus::Kind::session);
        if (buses.session) {
            const int screenSaver = sd_bus_match_signal(
                buses.session.get(), sdbus::out(buses.screenSaverMatch), nullptr, nullptr,
                "org.freedesktop.ScreenSaver", "ActiveChanged", onScreenSaverActiveChanged, this);
            const int gnome = sd_bus_match_signal(
                buses.session.get(), sdbus::out(buses.gnomeScreenSaverMatch), nullptr, nullptr,
                "org.gnome.ScreenSaver", "ActiveChanged", onScreenSaverActiveChanged, this);
            if (screenSaver < 0 || gnome < 0) {
                buses.session.reset();
            }
        }
        if (!buses.session) {
            missing = "no session bus (display sleep is not seen)";
        }
        buses.system = sdbus::open(addresses_.system, sdbus::Kind::system);
        if (buses.system && sd_bus_match_signal(buses.system.get(), sdbus::out(buses.sleepMatch),
                                                kLogindName, kLogindPath, kLogindManager,
                                                "PrepareForSleep", onPrepareForSleep, this) < 0) {
            buses.system.reset();
        }
        if (buses.system) {
            sd_bus_call_method_async(buses.system.get(), sdbus::out(buses.delayCall), kLogindName,
                                     kLogindPath, "org.freedesktop.DBus.Properties", "Get",
                                     onInhibitDelayReply, this, "ss", kLogindManager,
                                     "InhibitDelayMaxUSec");
            takeInhibitor();
        } else {
            missing += std::string(missing.empty() ? "" : "; ") +
                       "no system bus (machine sleep is not seen)";
        }
        if (!missing.empty()) {
            logTroubleOnce("Sleep monitor: " + missing);
        }
    }
    std::uint64_t earliest = std::numeric_limits<std::uint64_t>::max();
    for (const sdbus::Bus* bus : {&buses.system, &buses.session}) {
        if (!*bus) {
            continue;
        }
        const int events = sd_bus_get_events(bus->get());
        set.fds.push_back({.fd = sd_bus_get_fd(bus->get()),
                           .events = static_cast<short>(events < 0 ? POLLIN : events),
                           .revents = 0});
        std::uint64_t timeout = 0;
        if (sd_bus_get_timeout(bus->get(), &timeout) > 0) {
            earliest = std::min(earliest, timeout);
        }
    }
    if (earliest != std::numeric_limits<std::uint64_t>::max()) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t nowMicroseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                                              static_cast<std::uint64_t>(now.tv_nsec) / 1000;
        const std::uint64_t wait = earliest > nowMicroseconds ? earliest - nowMicroseconds : 0;
        // Rounded up, so a deadline is not polled for again before it is due.
        set.timeoutMilliseconds = static_cast<int>(
            std::min<std::uint64_t>((wait + 999) / 1000, std::numeric_limits<int>::max()));
    }
}

bool SystemSleepMonitor::dispatch(const EventThread::PollSet&) {
    Buses& buses = *buses_;
    for (sdbus::Bus* bus : {&buses.system, &buses.session}) {
        while (*bus && !thread_.stopRequested()) {
            const int result = sd_bus_process(bus->get(), nullptr);
            if (result < 0) {
                logTroubleOnce("Sleep monitor: the connection to a message bus was lost");
                bus->reset();
            } else if (result == 0) {
                break;
            }
        }
    }
    return true;
}

void SystemSleepMonitor::handlePrepareForSleep(bool sleeping) {
    if (!sleeping) {
        if (onDidWake_) {
            onDidWake_(clock_->now());
        }
        takeInhibitor();
        return;
    }
    if (onWillSleep_) {
        onWillSleep_(clock_->now());
    }
    runBeforeSleepHook();
    if (buses_->inhibitorFd >= 0) {
        ::close(buses_->inhibitorFd);
        buses_->inhibitorFd = -1;
    }
}

void SystemSleepMonitor::handleScreenSaver(bool active) {
    const Callback& callback = active ? onWillSleep_ : onDidWake_;
    if (callback) {
        callback(clock_->now());
    }
}

void SystemSleepMonitor::takeInhibitor() {
    Buses& buses = *buses_;
    if (!buses.system || buses.inhibitorFd >= 0 || buses.inhibitCall) {
        return;
    }
    const int result = sd_bus_call_method_async(buses.system.get(), sdbus::out(buses.inhibitCall),
                                                kLogindName, kLogindPath, kLogindManager, "Inhibit",
                                                onInhibitReply, this, "ssss", "sleep", "Quorvane",
                                                "Saving the writing session", "delay");
    if (result < 0) {
        logTroubleOnce("No sleep inhibitor from logind: buffered work may be lost on sleep");
    }
}

void SystemSleepMonitor::runBeforeSleepHook() {
    if (!beforeSleepHook_ || buses_->inhibitorFd < 0) {
        return;  // nothing holds the sleep back, so waiting would only delay the wake handling
    }
    const auto wait = std::make_shared<HookWait>();
    {
        std::lock_guard lock(waitMutex_);
        currentWait_ = wait;
    }
    beforeSleepHook_([wait] {
        std::lock_guard lock(wait->mutex);
        wait->done = true;
        wait->changed.notify_all();
    });
    bool finished = false;
    {
        std::unique_lock lock(wait->mutex);
        finished = wait->changed.wait_for(
            lock, std::chrono::microseconds(buses_->inhibitDelayMicroseconds),
            [this, &wait] { return wait->done || wait->cancelled || stopping_; });
    }
    {
        std::lock_guard lock(waitMutex_);
        currentWait_.reset();
    }
    if (!finished) {
        Log::tracking().notice("The system went to sleep before buffered work was written");
    }
}

void SystemSleepMonitor::logTroubleOnce(const std::string& message) {
    if (!loggedTrouble_.exchange(true)) {
        Log::tracking().notice(message);
    }
}

}  // namespace lexmoor
