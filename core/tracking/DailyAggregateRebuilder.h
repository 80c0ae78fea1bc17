#pragma once

#include <functional>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/Session.h"
#include "store/DailyAggregateRepository.h"
#include "store/SessionRepository.h"

namespace lexmoor {

// Keeps the stored daily aggregates in step with the stored sessions. Both rebuilds give a
// day the same row: every session that overlaps the day counts, so the seconds a session
// carries past midnight reach the following day whichever rebuild ran last.
//
// Store failures do not stop a rebuild: each is reported to `onFailure` with the name of
// the operation, and the rest goes on.
class DailyAggregateRebuilder {
  public:
    using FailureHandler = std::function<void(std::string_view operation)>;

    DailyAggregateRebuilder(const SessionRepository& sessions,
                            const DailyAggregateRepository& aggregates, FailureHandler onFailure)
        : sessions_(sessions), aggregates_(aggregates), onFailure_(std::move(onFailure)) {}

    // Rebuilds every day `session` touches, from its start through its end (`now` while
    // open; its start when the end precedes it). A day no session overlaps any more is
    // stored empty.
    void rebuildDays(const Session& session, Date now, const CalendarContext& calendar) const;
    // Replaces every stored aggregate with those built from all stored sessions, in one
    // transaction.
    void rebuildAll(const CalendarContext& calendar) const;

  private:
    const SessionRepository& sessions_;
    const DailyAggregateRepository& aggregates_;
    FailureHandler onFailure_;
};

}  // namespace lexmoor
