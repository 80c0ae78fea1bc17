#include "model/DateProviding.h"
#include "store/DailyAggregateRebuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "model/DailyAggregateBuilder.h"
#include "store/StoreFixture.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

bool isEmpty(const DailyAggregate& day) {
    return day.wordsAdded == 0 && day.wordsRemoved == 0 && day.netWords == 0 &&
           day.activeSeconds == 0 && day.focusSeconds == 0 && day.sessionCount == 0 &&
           day.projectCount == 0 && !day.firstSessionAt && !day.lastSessionAt;
}

// Sessions as the engine stores them, over a few days around a daylight-saving change:
// some cross one or two midnights, one ends exactly at midnight, one is still open.
std::vector<Session> randomSessions(std::mt19937& random, const CalendarContext& calendar) {
    const Date firstDay = utc(2026, 3, 27);
    std::uniform_int_distribution<int> dayOffset(0, 4);
    std::uniform_real_distribution<double> startSeconds(0, 86'400);
    std::uniform_real_distribution<double> length(0, 30 * 3'600.0);
    std::uniform_int_distribution<int> words(-200, 900);
    std::uniform_int_distribution<int> coin(0, 2);
    std::vector<Session> sessions;
    const int count = std::uniform_int_distribution<int>(1, 8)(random);
    for (int index = 0; index < count; ++index) {
        Session session;
        session.id = "s" + std::to_string(index);
        session.startedAt = firstDay + dayOffset(random) * 86'400.0 + startSeconds(random);
        Date end = session.startedAt + length(random);
        if (index == 0) {
            end = calendar.endOfDay(session.startedAt);  // ends exactly at midnight
        }
        session.endedAt = end;
        if (coin(random) != 0) {
            // Active time in two stretches, focus over the whole session.
            const double span = end - session.startedAt;
            session.activeRanges = {{session.startedAt, session.startedAt + span * 0.3},
                                    {session.startedAt + span * 0.5, end}};
            session.focusRanges = {{session.startedAt, end}};
        }
        session.activeSeconds = (end - session.startedAt) * 0.8;
        session.focusSeconds = end - session.startedAt;
        session.startingWordCount = 1'000;
        session.endingWordCount = 1'000 + words(random);
        session.netWordChange = *session.endingWordCount - 1'000;
        if (coin(random) == 0) {
            session.projectID = std::nullopt;
        }
        sessions.push_back(session);
    }
    // Left open by a crash, on a day some other session also touches.
    Session open = sessions.back();
    open.id = "open";
    open.endedAt = std::nullopt;
    open.startedAt = sessions.front().startedAt + 60;
    open.activeRanges = {{open.startedAt, open.startedAt + 600}};
    open.focusRanges = {};
    open.activeSeconds = 600;
    sessions.insert(sessions.begin(), open);
    return sessions;
}

TEST(DailyAggregateRebuilder, EachDaysRebuildEqualsTheFullRebuildsRow) {
    const CalendarContext calendar = calendarIn("Europe/Berlin");
    std::mt19937 random(20261212);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const auto database = makeMigratedDatabase();
        const SessionRepository sessions(database);
        const DailyAggregateRepository aggregates(database);
        const DailyAggregateRebuilder rebuilder(
            database, std::make_shared<MutableDateProvider>(utc(2026, 4, 10)));

        // As the engine does: each session is stored, then the days it touches rebuilt.
        for (const Session& session : randomSessions(random, calendar)) {
            sessions.insert(session);
            if (!session.isOpen()) {
                rebuilder.rebuildDays(session, utc(2026, 4, 10), calendar);
            }
        }
        std::map<std::string, DailyAggregate> perDay;
        for (const DailyAggregate& day : aggregates.all()) {
            perDay.emplace(day.dayKey, day);
        }

        rebuilder.rebuildAll(calendar);
        std::map<std::string, DailyAggregate> full;
        for (const DailyAggregate& day : aggregates.all()) {
            full.emplace(day.dayKey, day);
        }

        ASSERT_FALSE(perDay.empty());
        for (const auto& [key, day] : perDay) {
            SCOPED_TRACE(key);
            const auto found = full.find(key);
            if (found == full.end()) {
                EXPECT_TRUE(isEmpty(day));  // no session shows activity on it
            } else {
                EXPECT_EQ(day, found->second);
            }
        }
        for (const auto& [key, day] : full) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(perDay.contains(key));
        }
    }
}

TEST(DailyAggregateRebuilder, ADayNoSessionOverlapsAnyMoreIsStoredEmpty) {
    const CalendarContext calendar = calendarIn("UTC");
    const auto database = makeMigratedDatabase();
    const DailyAggregateRepository aggregates(database);
    const DailyAggregateRebuilder rebuilder(
        database, std::make_shared<MutableDateProvider>(utc(2026, 4, 10)));
    Session gone;
    gone.id = "gone";
    gone.startedAt = utc(2026, 3, 10, 9, 0);
    gone.endedAt = utc(2026, 3, 10, 10, 0);
    gone.activeSeconds = 3'600;
    rebuilder.rebuildDays(gone, utc(2026, 3, 11), calendar);  // never stored

    const auto day = aggregates.find("2026-03-10");
    ASSERT_TRUE(day);
    EXPECT_TRUE(isEmpty(*day));
    EXPECT_EQ(day->date, utc(2026, 3, 10));
}

// In St John's (until 2011) clocks went back at one minute past midnight, so the hour after
// 2010-11-07 00:01 NDT reads 2010-11-06 23:01 to 00:00 again. A session inside that repeated
// hour belongs to the 6th, although it lies after the 6th's first midnight.
TEST(DailyAggregateRebuilder, ASessionInAnHourRepeatedAfterMidnightReachesItsDaysRebuild) {
    const CalendarContext calendar = calendarIn("America/St_Johns");
    const auto database = makeMigratedDatabase();
    const SessionRepository sessions(database);
    const DailyAggregateRepository aggregates(database);
    const DailyAggregateRebuilder rebuilder(
        database, std::make_shared<MutableDateProvider>(utc(2010, 11, 8)));
    Session repeated;
    repeated.id = "repeated";
    repeated.startedAt = utc(2010, 11, 7, 2, 40);  // 23:10 NST on the 6th, the second time
    repeated.endedAt = utc(2010, 11, 7, 3, 20);    // 23:50 NST
    repeated.activeSeconds = 2'400;
    repeated.focusSeconds = 2'400;
    sessions.insert(repeated);
    ASSERT_EQ(calendar.dayKey(repeated.startedAt), "2010-11-06");

    const DailyAggregate day = rebuilder.rebuildDay(repeated.startedAt, calendar);
    EXPECT_EQ(day.sessionCount, 1);
    EXPECT_DOUBLE_EQ(day.activeSeconds, 2'400);
    rebuilder.rebuildAll(calendar);
    const auto stored = aggregates.find("2010-11-06");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, day);
}

}  // namespace
}  // namespace lexmoor
