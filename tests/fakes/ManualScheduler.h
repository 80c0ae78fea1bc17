#pragma once

#include <cstddef>
#include <map>
#include <utility>

#include "shell/Scheduler.h"

namespace lexmoor::fakes {

// Delayed main-thread work on virtual time: nothing runs until advance() passes its moment.
// Work due at the same moment runs in the order scheduled.
class ManualScheduler final : public app::Scheduler {
  public:
    Handle schedule(double seconds, Work work) override {
        const Handle handle = nextHandle_++;
        pending_.emplace(handle, Item{now_ + (seconds > 0 ? seconds : 0), std::move(work)});
        return handle;
    }
    void cancel(Handle handle) override { pending_.erase(handle); }

    // Moves virtual time on by `seconds`, running what comes due on the way. Returns how many.
    std::size_t advance(double seconds) {
        const double end = now_ + seconds;
        std::size_t ran = 0;
        for (;;) {
            auto next = pending_.end();
            for (auto item = pending_.begin(); item != pending_.end(); ++item) {
                if (item->second.due <= end &&
                    (next == pending_.end() || item->second.due < next->second.due)) {
                    next = item;
                }
            }
            if (next == pending_.end()) {
                break;
            }
            now_ = next->second.due;
            Work work = std::move(next->second.work);
            pending_.erase(next);
            work();
            ++ran;
        }
        now_ = end;
        return ran;
    }
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    struct Item {
        double due = 0;
        Work work;
    };

    double now_ = 0;
    Handle nextHandle_ = 1;
    std::map<Handle, Item> pending_;  // by handle, so ties keep the order scheduled
};

}  // namespace lexmoor::fakes
