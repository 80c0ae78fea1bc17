#include "fakes/RecordingExecutor.h"

#include <utility>

namespace lexmoor::fakes {

void RecordingExecutor::post(Callback callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
}

std::size_t RecordingExecutor::runAll() {
    std::size_t ran = 0;
    for (;;) {
        Callback next;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return ran;
            }
            next = std::move(pending_.front());
            pending_.pop_front();
        }
        // Outside the lock: a callback may post again.
        next();
        ++ran;
    }
}

std::size_t RecordingExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace lexmoor::fakes
