#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tracking/ApplicationIdentityResolving.h"
#include "tracking/FrontmostApplicationMonitoring.h"
#include "tracking/linux/EventThread.h"
#include "tracking/linux/FrontmostReportFilter.h"

namespace lexmoor {

// The application in front on X11: the root window's _NET_ACTIVE_WINDOW, watched through
// PropertyNotify, and that window's WM_CLASS, _NET_WM_PID, WM_CLIENT_MACHINE,
// _GTK_APPLICATION_ID and _KDE_NET_WM_DESKTOP_FILE, which the resolver turns into an
// application identity.
//
// X reports window switches where the engine expects application activations, so only a
// change of (identifier, process) is reported: a second window of the same application
// reports nothing. X also shows no active window for a moment between two windows; a gap
// shorter than `noWindowGrace` is not reported, since in automatic mode it would end the
// session.
//
// The active window itself is watched too (StructureNotify): a window manager may leave
// _NET_ACTIVE_WINDOW naming a window that was destroyed or withdrawn when nothing else can take
// the focus (openbox does, with only focus-refusing panels left). So the window named counts
// only while it exists and is mapped, and its going away starts the same moment without a
// window as the property turning to None.
//
// Nothing connects before start(). Reports after the first one come from the event thread,
// not the main thread: the engine's callback only posts them onto its queue. Without a
// display, or when the connection is lost, it logs once and reports nothing.
//
// Its X connection is a socket that libxcb writes to without suppressing SIGPIPE, so the
// process must ignore that signal (ignoreBrokenPipeSignals() in model/ProcessSignals.h), or an
// X server going away would end it.
class FrontmostApplicationMonitor final : public FrontmostApplicationMonitoring {
  public:
    static constexpr std::chrono::milliseconds defaultNoWindowGrace{500};

    // `display` absent: $DISPLAY.
    explicit FrontmostApplicationMonitor(
        std::shared_ptr<const ApplicationIdentityResolving> resolver,
        std::optional<std::string> display = std::nullopt,
        std::chrono::milliseconds noWindowGrace = defaultNoWindowGrace);
    ~FrontmostApplicationMonitor() override;

    FrontmostApplicationMonitor(const FrontmostApplicationMonitor&) = delete;
    FrontmostApplicationMonitor& operator=(const FrontmostApplicationMonitor&) = delete;

    void setOnFrontmostChanged(Callback callback) override;
    const Callback& onFrontmostChanged() const override;
    // Asks the server on a connection of its own, so any thread may call it.
    std::optional<FrontmostApplicationInfo> current() const override;
    void start() override;
    void stop() override;

    // A connection with the atoms it needs; opaque outside the implementation.
    struct Connection;

  private:
    bool dispatch(const EventThread::PollSet& set);
    void handleActiveWindowChange();
    // Moves the StructureNotify selection to `window`; whether it is shown (exists and is
    // mapped), false for XCB_WINDOW_NONE.
    bool watchActiveWindow(std::uint32_t window);
    // A Destroy, Unmap or Map notification; only those of the watched window count.
    void handleWindowEvent(std::uint8_t type, std::uint32_t window);
    // Sets the timer to the filter's pending no-window deadline, or disarms it.
    void armNoWindowTimer();
    void report(const std::optional<FrontmostApplicationInfo>& info);
    void logUnavailableOnce(const std::string& why) const;

    const std::shared_ptr<const ApplicationIdentityResolving> resolver_;
    const std::optional<std::string> display_;

    Callback callback_;  // set before start(), read by the event thread while running

    // The watching connection and the no-window timer: made by start() on the caller's
    // thread, then used only by the event thread until stop() has joined it.
    std::unique_ptr<Connection> watch_;
    int noWindowTimerFd_ = -1;
    FrontmostReportFilter filter_;  // same ownership as watch_
    // The active window (an X window id, 0 for none) whose destruction and unmapping are
    // watched; same ownership as watch_.
    std::uint32_t watchedWindow_ = 0;
    bool running_ = false;  // start()/stop() caller only
    EventThread thread_;

    // current()'s own connection, made at its first call.
    mutable std::mutex queryMutex_;
    mutable std::unique_ptr<Connection> query_;  // guarded by queryMutex_

    mutable std::atomic<bool> loggedUnavailable_{false};
};

}  // namespace lexmoor
