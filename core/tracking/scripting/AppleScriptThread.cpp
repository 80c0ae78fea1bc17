#include "tracking/scripting/AppleScriptThread.h"

#include "model/Log.h"
#include "model/NumberText.h"

namespace lexmoor {

namespace {

// Set on the script thread to the object that runs it.
thread_local const AppleScriptThread* tCurrentScriptThread = nullptr;

constexpr std::size_t kStackSize = 1024 * 1024;
// Thread names are limited to 15 characters.
constexpr const char* kThreadName = "qv-applescript";

}  // namespace

AppleScriptThread& AppleScriptThread::shared() {
    static AppleScriptThread thread;
    return thread;
}

AppleScriptThread::AppleScriptThread() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    const int created = pthread_create(&thread_, &attributes, &AppleScriptThread::threadMain, this);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        // Without the thread every run happens on its caller's thread.
        Log::integrations().error("Script thread could not be started: error " +
                                  text::fromInteger(created));
        return;
    }
    started_ = true;
    pthread_setname_np(thread_, kThreadName);
    ready_.acquire();
}

AppleScriptThread::~AppleScriptThread() {
    if (!started_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    pthread_join(thread_, nullptr);
}

bool AppleScriptThread::isCurrent() const noexcept {
    return tCurrentScriptThread == this;
}

void* AppleScriptThread::threadMain(void* self) {
    static_cast<AppleScriptThread*>(self)->loop();
    return nullptr;
}

void AppleScriptThread::loop() {
    tCurrentScriptThread = this;
    {
        std::lock_guard lock(mutex_);
        accepting_ = true;
    }
    ready_.release();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            // Stopping with nothing left: later callers run their work themselves.
            accepting_ = false;
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        // The packaged task keeps any exception for its caller.
        task();
        lock.lock();
    }
}

bool AppleScriptThread::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (!accepting_) {
            return false;
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

}  // namespace lexmoor
