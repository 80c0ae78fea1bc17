#pragma once

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <semaphore>
#include <type_traits>
#include <utility>

namespace lexmoor {

// The one thread every script runs on ("qv-applescript", 1 MiB stack). Callers on any thread
// hand it work and wait for the answer; work posted from different threads runs one after
// another in the order posted. Work that is already on this thread runs inline, so it may
// call run() again without deadlocking. An exception thrown by the work reaches the caller.
class AppleScriptThread {
  public:
    // The process-wide thread, started on first use and joined at exit.
    static AppleScriptThread& shared();

    // Starts the thread and returns once it is ready for work.
    AppleScriptThread();
    // Runs the work still queued, then joins the thread.
    ~AppleScriptThread();
    AppleScriptThread(const AppleScriptThread&) = delete;
    AppleScriptThread& operator=(const AppleScriptThread&) = delete;

    // True on this object's thread.
    bool isCurrent() const noexcept;

    // Runs `work` on the thread and returns its value (or rethrows its exception). Without a
    // thread (it could not be started, or it has been stopped at exit) the work runs on the
    // caller's thread.
    template <class Work>
    std::invoke_result_t<Work&> run(Work&& work) {
        using Result = std::invoke_result_t<Work&>;
        if (isCurrent()) {
            return work();
        }
        auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
        std::future<Result> answer = task->get_future();
        if (!enqueue([task] { (*task)(); })) {
            (*task)();
        }
        return answer.get();
    }

  private:
    static void* threadMain(void* self);
    void loop();
    // False when there is no thread to take the task.
    bool enqueue(std::function<void()> task);

    pthread_t thread_{};
    bool started_ = false;            // written by the constructor only
    std::binary_semaphore ready_{0};  // signalled once the thread runs its loop
    std::mutex mutex_;
    std::condition_variable wake_;             // with mutex_
    std::deque<std::function<void()>> tasks_;  // guarded by mutex_
    bool accepting_ = false;                   // guarded by mutex_
    bool stopping_ = false;                    // guarded by mutex_
};

}  // namespace lexmoor
