#pragma once

namespace lexmoor {

// A repeating timer made by a SerialQueue; its handler runs on that queue. Not restartable.
// Destroying a timer cancels it (every implementation's destructor calls cancel()).
class RepeatingTimer {
  public:
    virtual ~RepeatingTimer() = default;

    // Stops the timer; calling it again does nothing. Called on the queue's thread (from a
    // handler or other work), the handler never runs again once it returns, not even for a
    // firing that was already queued. Called from another thread, no firing starts after it
    // returns; one already running on the queue finishes.
    virtual void cancel() = 0;
};

}  // namespace lexmoor
