#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>

namespace lexmoor::app {

// The worker threads of the state's blocking service calls. Each call gets its own thread and
// stop token; stopAll() asks every running call to stop and waits for its thread, so no call
// outlives the objects it uses. Threads that have finished are joined as new ones start.
// Main thread only.
class RequestThreads {
  public:
    using Work = std::function<void(std::stop_token)>;

    RequestThreads() = default;
    ~RequestThreads() { stopAll(); }
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    void start(Work work);
    void stopAll();
    // Waits for every call to end by itself, without asking it to stop.
    void joinAll();
    // Threads started and not yet joined.
    std::size_t count() const { return threads_.size(); }

  private:
    struct Entry {
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
        std::jthread thread;
    };

    void joinFinished();

    std::list<Entry> threads_;  // main thread only
};

}  // namespace lexmoor::app
