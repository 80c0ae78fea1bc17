#include "store/DailyAggregateRebuilder.h"

#include <algorithm>

#include "model/DailyAggregateBuilder.h"

namespace lexmoor {
namespace {

// Where a day's date repeats (a clock set back over midnight), its last stretch ends after
// the first occurrence of the next midnight; the read must reach it.
Date lastEndOfDay(Date day, const CalendarContext& calendar) {
    Date end = calendar.endOfDay(day);
    for (const DateInterval& stretch : calendar.dayIntervals(day)) {
        end = std::max(end, stretch.end);
    }
    return end;
}

}  // namespace

std::vector<DailyAggregate> DailyAggregateRebuilder::rebuildDays(
    const Session& session, Date now, const CalendarContext& calendar) const {
    Date end = session.endedAt.value_or(now);
    // A clock set back while the session ran must not leave its own day out.
    if (end < session.startedAt) {
        end = session.startedAt;
    }
    const std::vector<Date> days = calendar.days(session.startedAt, end);
    if (days.empty()) {
        return {};
    }
    return rebuild(
        days, DateInterval{calendar.startOfDay(days.front()), lastEndOfDay(days.back(), calendar)},
        calendar);
}

DailyAggregate DailyAggregateRebuilder::rebuildDay(Date date,
                                                   const CalendarContext& calendar) const {
    const Date start = calendar.startOfDay(date);
    return rebuild({start}, DateInterval{start, lastEndOfDay(start, calendar)}, calendar).front();
}

std::vector<DailyAggregate> DailyAggregateRebuilder::rebuildAll(
    const CalendarContext& calendar) const {
    return database_->transaction([&] {
        std::vector<DailyAggregate> built =
            DailyAggregateBuilder(calendar).aggregates(sessions_.all());
        aggregates_.replaceAll(built);
        return built;
    });
}

std::vector<DailyAggregate> DailyAggregateRebuilder::rebuild(
    const std::vector<Date>& days, const DateInterval& span,
    const CalendarContext& calendar) const {
    return database_->transaction([&] {
        // One read for the whole span: every session that overlaps any of its days.
        const std::vector<Session> overlapping = sessions_.sessionsOverlapping(span);
        const DailyAggregateBuilder builder(calendar);
        std::vector<DailyAggregate> built;
        built.reserve(days.size());
        for (const Date day : days) {
            built.push_back(builder.aggregate(overlapping, day));
        }
        aggregates_.upsertAll(built);
        return built;
    });
}

}  // namespace lexmoor
