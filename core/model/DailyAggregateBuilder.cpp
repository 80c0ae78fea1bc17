#include "model/DailyAggregateBuilder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "model/DateInterval.h"
#include "model/Numeric.h"

namespace lexmoor {

namespace {

// One day's totals while sessions are added.
struct MutableAggregate {
    std::string dayKey;
    Date date;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    std::int64_t netWords = 0;
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::int64_t sessionCount = 0;
    // A session without a project adds the absent id, which is not counted in the end.
    std::set<std::optional<std::string>> projectIDs;
    std::optional<Date> firstSessionAt;
    std::optional<Date> lastSessionAt;
    // The stretches of time that read this day, found once per day rather than per session.
    std::vector<DateInterval> stretches;

    DailyAggregate finalized() const {
        const auto projects = std::count_if(projectIDs.begin(), projectIDs.end(),
                                            [](const auto& id) { return id.has_value(); });
        return DailyAggregate{.dayKey = dayKey,
                              .date = date,
                              .wordsAdded = wordsAdded,
                              .wordsRemoved = wordsRemoved,
                              .netWords = netWords,
                              .activeSeconds = activeSeconds,
                              .focusSeconds = focusSeconds,
                              .sessionCount = sessionCount,
                              .projectCount = static_cast<std::int64_t>(projects),
                              .firstSessionAt = firstSessionAt,
                              .lastSessionAt = lastSessionAt};
    }
};

bool showsActivity(const Session& session) {
    return session.activeSeconds > 0 || session.focusSeconds > 0 ||
           session.netWordChange.value_or(0) != 0 || !session.activeRanges.empty() ||
           !session.focusRanges.empty();
}

double positivePart(double value) {
    return value > 0 ? value : 0.0;
}

// Seconds of [start, end) inside [dayStart, dayEnd); 0 when they do not meet.
double overlap(Date start, Date end, Date dayStart, Date dayEnd) {
    const Date from = start > dayStart ? start : dayStart;
    const Date to = end < dayEnd ? end : dayEnd;
    return positivePart(to - from);
}

// Seconds of [start, end) that read the day whose stretches are given.
double overlap(Date start, Date end, const std::vector<DateInterval>& day) {
    double sum = 0;
    for (const DateInterval& stretch : day) {
        sum += overlap(start, end, stretch.start, stretch.end);
    }
    return sum;
}

// The share of one kind of time (active or focus) that reads the day.
double secondsWithin(const Session& session, const std::vector<TimeRange>& ranges,
                     double totalSeconds, const std::vector<DateInterval>& day) {
    if (!ranges.empty()) {
        double sum = 0;
        for (const auto& range : ranges) {
            sum += overlap(range.start, range.end, day);
        }
        return sum;
    }
    if (!(totalSeconds > 0)) {
        return 0;
    }
    // Without ranges the time is spread evenly over the session's span (or, while open,
    // over the time it has accumulated since its start).
    const Date start = session.startedAt;
    const Date finish = session.endedAt.value_or(start + totalSeconds);
    const double span = std::max(totalSeconds, finish - start);
    if (!(span > 0)) {
        return 0;
    }
    return totalSeconds * overlap(start, finish, day) / span;
}

void bookWords(const Session& session, MutableAggregate& day) {
    if (session.wordsAdded && session.wordsRemoved) {
        day.wordsAdded = saturatingAdd(day.wordsAdded, *session.wordsAdded);
        day.wordsRemoved = saturatingAdd(day.wordsRemoved, *session.wordsRemoved);
        const std::int64_t net = session.netWordChange.value_or(
            saturatingSubtract(*session.wordsAdded, *session.wordsRemoved));
        day.netWords = saturatingAdd(day.netWords, net);
        return;
    }
    // Counts whose difference does not fit give no words, as when they are unknown.
    const std::optional<std::int64_t> change =
        session.netWordChange ? session.netWordChange : session.computedNetWordChange();
    if (!change) {
        return;
    }
    if (*change >= 0) {
        day.wordsAdded = saturatingAdd(day.wordsAdded, *change);
    } else {
        day.wordsRemoved =
            saturatingAdd(day.wordsRemoved, saturatingSubtract(std::int64_t{0}, *change));
    }
    day.netWords = saturatingAdd(day.netWords, *change);
}

void bookSession(const Session& session, Date end, MutableAggregate& day) {
    bookWords(session, day);
    day.sessionCount = saturatingAdd(day.sessionCount, std::int64_t{1});
    day.projectIDs.insert(session.projectID);
    if (!day.firstSessionAt || *day.firstSessionAt > session.startedAt) {
        day.firstSessionAt = session.startedAt;
    }
    if (!day.lastSessionAt || *day.lastSessionAt < end) {
        day.lastSessionAt = end;
    }
}

}  // namespace

std::vector<DailyAggregate> DailyAggregateBuilder::aggregates(
    const std::vector<Session>& sessions) const {
    std::map<std::string, MutableAggregate> days;
    for (const Session& session : sessions) {
        if (!showsActivity(session)) {
            continue;
        }
        // An end before the start (the clock was set back while the session ran) reads as
        // the start, so the session still lands on its start day.
        Date end = session.endedAt.value_or(session.startedAt);
        if (end < session.startedAt) {
            end = session.startedAt;
        }
        const std::string startKey = calendar_.dayKey(session.startedAt);
        // Where the clocks went back over midnight the date can run back, so the end may read
        // an earlier day than the start.
        std::vector<Date> touched = calendar_.days(session.startedAt, end);
        if (touched.empty()) {
            touched = calendar_.days(end, session.startedAt);
        }
        std::set<std::string> seen;
        for (std::size_t next = 0; next < touched.size(); ++next) {
            std::string key = calendar_.dayKey(touched[next]);
            if (!seen.insert(key).second) {
                continue;
            }
            auto [entry, created] = days.try_emplace(key);
            MutableAggregate& day = entry->second;
            if (created) {
                const std::optional<Date> dayStart = calendar_.dateFromDayKey(key);
                if (!dayStart) {
                    days.erase(entry);
                    continue;
                }
                day.dayKey = key;
                day.date = *dayStart;
                // Almost always one stretch, the day's interval.
                day.stretches = calendar_.dayIntervals(*dayStart);
                if (day.stretches.empty()) {
                    day.stretches.push_back(DateInterval{*dayStart, calendar_.endOfDay(*dayStart)});
                }
            }
            const std::vector<DateInterval>& stretches = day.stretches;
            // Where the date runs back for a while, the gap between two stretches reads another
            // day, which the session touches too when it runs through that gap.
            for (std::size_t i = 1; i < stretches.size(); ++i) {
                const Date gapStart = stretches[i - 1].end;
                if (session.startedAt < stretches[i].start && !(end < gapStart)) {
                    touched.push_back(gapStart);
                }
            }
            if (key == startKey) {
                bookSession(session, end, day);
            }
            day.activeSeconds +=
                secondsWithin(session, session.activeRanges, session.activeSeconds, stretches);
            day.focusSeconds +=
                secondsWithin(session, session.focusRanges, session.focusSeconds, stretches);
        }
    }
    std::vector<DailyAggregate> result;
    result.reserve(days.size());
    for (const auto& [key, day] : days) {
        result.push_back(day.finalized());
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const DailyAggregate& a, const DailyAggregate& b) { return a.date < b.date; });
    return result;
}

DailyAggregate DailyAggregateBuilder::aggregate(const std::vector<Session>& sessions,
                                                Date day) const {
    const std::string key = calendar_.dayKey(day);
    for (DailyAggregate& aggregate : aggregates(sessions)) {
        if (aggregate.dayKey == key) {
            return std::move(aggregate);
        }
    }
    return DailyAggregate{.dayKey = key,
                          .date = calendar_.startOfDay(day),
                          .wordsAdded = 0,
                          .wordsRemoved = 0,
                          .netWords = 0,
                          .activeSeconds = 0,
                          .focusSeconds = 0,
                          .sessionCount = 0,
                          .projectCount = 0};
}

}  // namespace lexmoor
