#include "shell/RequestThreads.h"

namespace lexmoor::app {

void RequestThreads::start(Work work) {
    joinFinished();
    Entry& entry = threads_.emplace_back();
    entry.thread =
        std::jthread([work = std::move(work), finished = entry.finished](std::stop_token stop) {
            work(stop);
            finished->store(true, std::memory_order_release);
        });
}

void RequestThreads::stopAll() {
    for (Entry& entry : threads_) {
        entry.thread.request_stop();
    }
    for (Entry& entry : threads_) {
        if (entry.thread.joinable()) {
            entry.thread.join();
        }
    }
    threads_.clear();
}

void RequestThreads::joinAll() {
    for (Entry& entry : threads_) {
        if (entry.thread.joinable()) {
            entry.thread.join();
        }
    }
    threads_.clear();
}

void RequestThreads::joinFinished() {
    for (auto entry = threads_.begin(); entry != threads_.end();) {
        if (entry->finished->load(std::memory_order_acquire)) {
            entry->thread.join();
            entry = threads_.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace lexmoor::app
