#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/DateProviding.h"
#include "tracking/SystemSleepMonitoring.h"
#include "tracking/linux/EventThread.h"

namespace lexmoor {

// Sleep and wake of the machine, from logind's PrepareForSleep(bool) on the system bus
// (accepted only from the owner of org.freedesktop.login1), and of the displays, from
// ActiveChanged(bool) of org.freedesktop.ScreenSaver and org.gnome.ScreenSaver on the session
// bus. A display going to sleep is reported exactly like the machine going to sleep.
//
// Without a delay inhibitor the machine may sleep, and never wake, before the engine has
// written what it buffered. So the monitor holds one: on PrepareForSleep(true) it calls
// onWillSleep, then the before-sleep hook, waits for the hook's `done` for at most logind's
// InhibitDelayMaxUSec, and only then closes the inhibitor; it takes a new one on wake.
//
// Nothing connects before start(); the buses are opened on the event thread, where every
// callback runs. Without a bus, or when a connection is lost, it logs once and that bus
// reports nothing.
//
// Its bus connections are sockets; like every socket the engine owns, they rely on the process
// ignoring SIGPIPE (ignoreBrokenPipeSignals() in model/ProcessSignals.h), so a bus going away
// gives an error to handle rather than the end of the process.
class SystemSleepMonitor final : public SystemSleepMonitoring {
  public:
    // Addresses in D-Bus form ("unix:path=..."); absent: the usual system and session bus.
    struct BusAddresses {
        std::optional<std::string> system;
        std::optional<std::string> session;
    };

    explicit SystemSleepMonitor(BusAddresses buses = {},
                                std::shared_ptr<const DateProviding> clock = nullptr);
    ~SystemSleepMonitor() override;

    SystemSleepMonitor(const SystemSleepMonitor&) = delete;
    SystemSleepMonitor& operator=(const SystemSleepMonitor&) = delete;

    void setOnWillSleep(Callback callback) override;
    void setOnDidWake(Callback callback) override;
    void setBeforeSleepHook(BeforeSleepHook hook) override;
    void start() override;
    void stop() override;

    // Event-thread state; opaque outside the implementation.
    struct Buses;

  private:
    struct HookWait;
    friend struct SleepMonitorHandlers;

    void prepare(EventThread::PollSet& set);
    bool dispatch(const EventThread::PollSet& set);
    void handlePrepareForSleep(bool sleeping);
    void handleScreenSaver(bool active);
    void takeInhibitor();
    void runBeforeSleepHook();
    void logTroubleOnce(const std::string& message);

    const BusAddresses addresses_;
    const std::shared_ptr<const DateProviding> clock_;

    // Set before start(), read by the event thread while running.
    Callback onWillSleep_;
    Callback onDidWake_;
    BeforeSleepHook beforeSleepHook_;

    std::unique_ptr<Buses> buses_;  // event thread only while running
    bool running_ = false;          // start()/stop() caller only
    std::atomic<bool> loggedTrouble_{false};
    std::atomic<bool> stopping_{false};  // set by stop() before it cuts a wait short

    // The wait for the hook's `done` under way, so that stop() can cut it short.
    std::mutex waitMutex_;
    std::shared_ptr<HookWait> currentWait_;  // guarded by waitMutex_

    EventThread thread_;
};

}  // namespace lexmoor
