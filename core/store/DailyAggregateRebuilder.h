#pragma once

#include <memory>
#include <vector>

#include "model/CalendarContext.h"
#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/DateInterval.h"
#include "model/DateProviding.h"
#include "model/Session.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/SessionRepository.h"

namespace lexmoor {

// Keeps the stored daily aggregates in step with the stored sessions; the one place that
// reads sessions to rebuild days, for the engine and the statistics alike. Every rebuild
// gives a day the same row: every session that overlaps the day counts, so the seconds a
// session carries past midnight reach the following day whichever rebuild ran last.
//
// Each rebuild reads its sessions and writes all its days in one transaction (a savepoint
// inside the caller's), so the stored days always match the sessions they were built from.
// Store errors pass through unchanged, with nothing written.
class DailyAggregateRebuilder {
  public:
    // `clock` dates the rows the store cannot date itself.
    DailyAggregateRebuilder(std::shared_ptr<Database> database,
                            std::shared_ptr<const DateProviding> clock)
        : database_(database), sessions_(database, clock), aggregates_(database, clock) {}

    // Rebuilds every day `session` touches, from its start through its end (`now` while
    // open; its start when the end precedes it), and returns them, earliest first. A day no
    // session overlaps any more is stored empty.
    std::vector<DailyAggregate> rebuildDays(const Session& session, Date now,
                                            const CalendarContext& calendar) const;
    // Rebuilds the day holding `date` and returns it; stored empty when no session overlaps
    // it.
    DailyAggregate rebuildDay(Date date, const CalendarContext& calendar) const;
    // Replaces every stored aggregate with those built from all stored sessions, and returns
    // them, earliest first.
    std::vector<DailyAggregate> rebuildAll(const CalendarContext& calendar) const;

  private:
    // Builds and stores `days` (starts of day, earliest first) from one read of the sessions
    // overlapping `span`, which covers them all.
    std::vector<DailyAggregate> rebuild(const std::vector<Date>& days, const DateInterval& span,
                                        const CalendarContext& calendar) const;

    // Set once at construction; the database serialises its own use.
    const std::shared_ptr<Database> database_;
    const SessionRepository sessions_;
    const DailyAggregateRepository aggregates_;
};

}  // namespace lexmoor
