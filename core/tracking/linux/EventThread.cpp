#include "tracking/linux/EventThread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "model/Log.h"

namespace lexmoor {

EventThread::~EventThread() {
    if (thread_.joinable() && isCurrent()) {
        // Destroying a monitor from its own callback: the thread cannot join itself.
        Log::tracking().fault("A system monitor was destroyed on its own event thread");
        stopRequested_.store(true, std::memory_order_release);
        thread_.detach();
        return;  // the descriptor stays open: the detached thread may still poll it
    }
    stop();
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

bool EventThread::start(const std::string& name, Prepare prepare, Dispatch dispatch) {
    stop();
    join();
    if (wakeFd_ < 0) {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    if (wakeFd_ < 0) {
        Log::tracking().error("A system monitor could not make its wake-up descriptor");
        return false;
    }
    stopRequested_.store(false, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    thread_ =
        std::thread([this, name, prepare = std::move(prepare), dispatch = std::move(dispatch)] {
            pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
            PollSet set;
            for (;;) {
                set.fds.clear();
                set.timeoutMilliseconds = -1;
                prepare(set);
                set.fds.push_back({.fd = wakeFd_, .events = POLLIN, .revents = 0});
                const int ready = ::poll(set.fds.data(), static_cast<nfds_t>(set.fds.size()),
                                         set.timeoutMilliseconds);
                if (ready < 0 && errno != EINTR) {
                    Log::tracking().error("A system monitor's poll failed; its events stop");
                    return;
                }
                if (set.fds.back().revents & POLLIN) {
                    std::uint64_t count = 0;
                    [[maybe_unused]] const auto ignored = ::read(wakeFd_, &count, sizeof count);
                }
                if (stopRequested()) {
                    return;
                }
                set.fds.pop_back();
                if (!dispatch(set)) {
                    return;
                }
            }
        });
    return true;
}

void EventThread::stop() {
    if (!thread_.joinable()) {
        return;
    }
    running_.store(false, std::memory_order_release);
    stopRequested_.store(true, std::memory_order_release);
    wake();
    if (!isCurrent()) {
        join();
    }
}

void EventThread::join() {
    if (thread_.joinable() && !isCurrent()) {
        thread_.join();
    }
}

void EventThread::wake() {
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = ::write(wakeFd_, &one, sizeof one);
    }
}

bool EventThread::isCurrent() const {
    return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

}  // namespace lexmoor
