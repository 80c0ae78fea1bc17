#include "tracking/DailyAggregateRebuilder.h"

#include <exception>
#include <vector>

#include "model/DateInterval.h"
#include "tracking/DailyAggregateBuilder.h"

namespace lexmoor {

void DailyAggregateRebuilder::rebuildDays(const Session& session, Date now,
                                          const CalendarContext& calendar) const {
    Date end = session.endedAt.value_or(now);
    // A clock set back while the session ran must not leave its own day out.
    if (end < session.startedAt) {
        end = session.startedAt;
    }
    const std::vector<Date> days = calendar.days(session.startedAt, end);
    if (days.empty()) {
        return;
    }
    // One read for the whole span: every session that overlaps any of its days.
    std::vector<Session> overlapping;
    try {
        overlapping = sessions_.sessionsOverlapping(
            DateInterval{calendar.startOfDay(days.front()), calendar.endOfDay(days.back())});
    } catch (const std::exception&) {
        // The stored days stay as they were; the next rebuild of them puts them right.
        onFailure_("read sessions for a day rebuild");
        return;
    }
    const DailyAggregateBuilder builder(calendar);
    for (const Date day : days) {
        try {
            aggregates_.upsert(builder.aggregate(overlapping, day));
        } catch (const std::exception&) {
            onFailure_("store a daily aggregate");
        }
    }
}

void DailyAggregateRebuilder::rebuildAll(const CalendarContext& calendar) const {
    std::vector<Session> all;
    try {
        all = sessions_.all();
    } catch (const std::exception&) {
        onFailure_("read sessions for the full rebuild");
        return;
    }
    try {
        aggregates_.replaceAll(DailyAggregateBuilder(calendar).aggregates(all));
    } catch (const std::exception&) {
        onFailure_("replace the daily aggregates");
    }
}

}  // namespace lexmoor
