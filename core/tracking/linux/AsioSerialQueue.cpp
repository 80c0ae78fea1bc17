#include "tracking/linux/AsioSerialQueue.h"

#include <pthread.h>

#include <asio/dispatch.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "model/Log.h"

namespace lexmoor {

using SteadyClock = std::chrono::steady_clock;

// What the queue object and its thread own together, so that the io_context outlives the
// thread even when the queue object is destroyed on that thread.
struct AsioSerialQueue::Shared {
    explicit Shared(std::string label) : label(std::move(label)) {}

    const std::string label;
    // Thread-safe; concurrency hint 1: only the queue's thread runs it.
    asio::io_context io{1};
    // Keeps run() going while nothing is queued; io.stop() ends it.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
};

namespace {

// Work that throws must not end the queue's thread, and with it every later tick.
void runGuarded(const std::string& label, const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        Log::tracking().error("Work on queue " + label +
                              " threw an exception; the queue carries on");
    }
}

struct TimerState {
    TimerState(std::shared_ptr<void> owner, asio::io_context& io, std::chrono::nanoseconds period,
               std::function<void()> handler, std::string label)
        : owner(std::move(owner)),
          timer(io),
          period(period),
          handler(std::move(handler)),
          label(std::move(label)) {}

    // Declared first so it is destroyed last: `timer` needs the io_context it keeps alive.
    const std::shared_ptr<void> owner;
    // Used on the queue's thread only; destroyed wherever the last owner lets go, which never
    // overlaps a use, since every use holds a strong reference.
    asio::steady_timer timer;
    const std::chrono::nanoseconds period;
    const std::function<void()> handler;  // kept until destruction: cancel() may run inside it
    const std::string label;
    SteadyClock::time_point deadline;  // set before arming, then queue thread only
    std::atomic<bool> cancelled{false};
};

// Queue thread only. The wait holds the state weakly: a timer dropped by its owner ends
// there, and a pending wait never keeps the io_context that holds it alive.
void armTimer(const std::shared_ptr<TimerState>& state) {
    state->timer.expires_at(state->deadline);
    state->timer.async_wait(
        [weak = std::weak_ptr<TimerState>(state)](const asio::error_code& error) {
            const auto state = weak.lock();
            // An expired wait whose completion was already queued reports success even after
            // cancel(): the flag is what stops it.
            if (!state || error || state->cancelled.load(std::memory_order_acquire)) {
                return;
            }
            runGuarded(state->label, state->handler);
            if (state->cancelled.load(std::memory_order_acquire)) {
                return;
            }
            state->deadline =
                AsioSerialQueue::nextDeadline(state->deadline, state->period, SteadyClock::now());
            armTimer(state);
        });
}

class AsioRepeatingTimer final : public RepeatingTimer {
  public:
    AsioRepeatingTimer(std::shared_ptr<TimerState> state, asio::io_context& io)
        : state_(std::move(state)), io_(io) {}
    ~AsioRepeatingTimer() override { cancel(); }

    AsioRepeatingTimer(const AsioRepeatingTimer&) = delete;
    AsioRepeatingTimer& operator=(const AsioRepeatingTimer&) = delete;

    void cancel() override {
        state_->cancelled.store(true, std::memory_order_release);
        // The steady_timer belongs to the queue's thread; elsewhere the flag alone stops it,
        // at its next firing at the latest.
        if (io_.get_executor().running_in_this_thread()) {
            state_->timer.cancel();
        }
    }

  private:
    const std::shared_ptr<TimerState> state_;
    asio::io_context& io_;  // alive as long as state_, which co-owns it
};

}  // namespace

AsioSerialQueue::AsioSerialQueue(std::string label)
    : shared_(std::make_shared<Shared>(std::move(label))) {
    thread_ = std::thread([owner = shared_]() mutable {
        const std::string name = threadNameFor(owner->label);
        pthread_setname_np(pthread_self(), name.c_str());
        for (;;) {
            try {
                owner->io.run();
                break;  // stopped
            } catch (...) {
                // Only the queue's own steps can throw here; user work is guarded.
                Log::tracking().error("Queue " + owner->label + " recovered from an exception");
            }
        }
        // When the queue object was destroyed on this thread, this is the last owner: the
        // io_context and any work still queued in it go here.
        owner.reset();
    });
}

AsioSerialQueue::~AsioSerialQueue() {
    shared_->io.stop();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void AsioSerialQueue::post(Work work) {
    // The raw pointer is safe: queued work runs on the thread, which owns Shared, and unrun
    // work is destroyed with the io_context inside it.
    asio::post(shared_->io, [shared = shared_.get(), work = std::move(work)] {
        runGuarded(shared->label, work);
    });
}

void AsioSerialQueue::sync(Work work) {
    if (isCurrent()) {
        assert(!"sync() from the queue's own thread would wait for itself");
        Log::tracking().fault("sync() called on queue " + shared_->label +
                              " from its own thread; running the work inline");
        work();
        return;
    }
    // The caller's frame owns the hand-back, so what the work leaves behind (its exception
    // included) is released here, after the queue's thread has let go of it under the lock.
    struct HandBack {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;           // guarded by mutex
        std::exception_ptr failure;  // guarded by mutex
    } handBack;
    asio::post(shared_->io, [&work, &handBack] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(handBack.mutex);
        handBack.done = true;
        handBack.failure = std::move(failure);
        // Under the lock: the caller cannot return, and end the frame, before this is done.
        handBack.finished.notify_one();
    });
    std::unique_lock lock(handBack.mutex);
    handBack.finished.wait(lock, [&handBack] { return handBack.done; });
    if (handBack.failure) {
        std::rethrow_exception(handBack.failure);
    }
}

bool AsioSerialQueue::isCurrent() const {
    return shared_->io.get_executor().running_in_this_thread();
}

std::unique_ptr<RepeatingTimer> AsioSerialQueue::makeRepeatingTimer(double periodSeconds,
                                                                    Work handler) {
    const auto period = checkedTimerPeriod(periodSeconds);
    auto state = std::make_shared<TimerState>(shared_, shared_->io, period, std::move(handler),
                                              shared_->label);
    state->deadline = SteadyClock::now() + period;
    // Armed on the queue's thread, the only one that touches the steady_timer; inline when
    // already there.
    asio::dispatch(shared_->io, [weak = std::weak_ptr<TimerState>(state)] {
        const auto state = weak.lock();
        if (state && !state->cancelled.load(std::memory_order_acquire)) {
            armTimer(state);
        }
    });
    return std::make_unique<AsioRepeatingTimer>(std::move(state), shared_->io);
}

const std::string& AsioSerialQueue::label() const {
    return shared_->label;
}

std::string AsioSerialQueue::threadNameFor(std::string_view label) {
    constexpr std::size_t kMaximumLength = 15;  // the kernel's 16 bytes, less the terminator
    while (label.size() > kMaximumLength) {
        const auto dot = label.find('.');
        if (dot == std::string_view::npos || dot + 1 == label.size()) {
            break;
        }
        label.remove_prefix(dot + 1);
    }
    if (label.size() > kMaximumLength) {
        std::size_t length = kMaximumLength;
        // Back off to the start of a UTF-8 sequence rather than cut one in half.
        while (length > 0 && (static_cast<unsigned char>(label[length]) & 0xC0) == 0x80) {
            --length;
        }
        label = label.substr(0, length);
    }
    return std::string(label);
}

SteadyClock::time_point AsioSerialQueue::nextDeadline(SteadyClock::time_point previous,
                                                      std::chrono::nanoseconds period,
                                                      SteadyClock::time_point now) {
    const auto next = previous + period;
    if (next > now) {
        return next;
    }
    // Fell behind: skip the missed points, keeping the phase.
    const auto missed = (now - previous) / period;
    return previous + period * (missed + 1);
}

}  // namespace lexmoor
