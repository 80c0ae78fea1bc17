#include "tracking/linux/TimeChangeMonitor.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "model/Log.h"

namespace lexmoor {

namespace {

// About ten years: the timer only has to stay armed, never to fire.
constexpr time_t kFarAheadSeconds = 10 * 365 * 24 * 3600;

}  // namespace

TimeChangeMonitor::TimeChangeMonitor(std::filesystem::path localtimePath)
    : localtimePath_(std::move(localtimePath)) {}

TimeChangeMonitor::~TimeChangeMonitor() {
    thread_.stop();
    if (!thread_.isCurrent()) {
        closeDescriptors();
    }
}

void TimeChangeMonitor::setOnTimeChanged(Callback callback) {
    callback_ = std::move(callback);
}

void TimeChangeMonitor::start() {
    if (running_) {
        return;
    }
    thread_.stop();  // what a stop() from the event thread left behind
    closeDescriptors();
    running_ = true;

    clockFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (clockFd_ < 0 || !armClockTimer()) {
        if (!loggedUnavailable_.exchange(true)) {
            Log::tracking().error("Clock changes cannot be watched: no realtime timer");
        }
        if (clockFd_ >= 0) {
            ::close(clockFd_);
            clockFd_ = -1;
        }
    }
    zoneFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const auto folder = localtimePath_.parent_path().empty() ? std::filesystem::path(".")
                                                             : localtimePath_.parent_path();
    if (zoneFd_ >= 0 && ::inotify_add_watch(zoneFd_, folder.c_str(),
                                            IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        ::close(zoneFd_);
        zoneFd_ = -1;
    }
    if (zoneFd_ < 0 && !loggedUnavailable_.exchange(true)) {
        Log::tracking().error(
            "Time-zone changes cannot be watched: the folder of the "
            "localtime file cannot be observed");
    }
    if (clockFd_ < 0 && zoneFd_ < 0) {
        return;
    }
    thread_.start(
        "lexmoor.clock",
        [this](EventThread::PollSet& set) {
            set.fds.push_back({.fd = clockFd_, .events = POLLIN, .revents = 0});
            set.fds.push_back({.fd = zoneFd_, .events = POLLIN, .revents = 0});
        },
        [this](const EventThread::PollSet& set) { return dispatch(set); });
}

void TimeChangeMonitor::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    thread_.stop();
    if (!thread_.isCurrent()) {
        closeDescriptors();
    }
}

bool TimeChangeMonitor::armClockTimer() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    spec.it_value.tv_sec = now.tv_sec + kFarAheadSeconds;
    return ::timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec,
                             nullptr) == 0;
}

bool TimeChangeMonitor::dispatch(const EventThread::PollSet& set) {
    bool changed = false;
    // poll() ignores negative descriptors, so a half-available monitor keeps its other half.
    if (set.fds[0].revents & POLLIN) {
        std::uint64_t expirations = 0;
        if (::read(clockFd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
            changed = true;
        }
        // Re-arming clears the cancelled state (and re-arms a timer that did expire).
        if (!armClockTimer()) {
            Log::tracking().error("Clock changes are no longer watched: re-arming failed");
            ::close(clockFd_);
            clockFd_ = -1;
        }
    }
    if (set.fds[1].revents & POLLIN) {
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(zoneFd_, buffer, sizeof buffer);
        const std::string name = localtimePath_.filename().string();
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && name == event->name) {
                changed = true;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (changed && callback_) {
        callback_();
    }
    return clockFd_ >= 0 || zoneFd_ >= 0;
}

void TimeChangeMonitor::closeDescriptors() {
    for (int* fd : {&clockFd_, &zoneFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

}  // namespace lexmoor
