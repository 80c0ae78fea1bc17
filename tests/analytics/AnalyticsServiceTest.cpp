#include "analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analytics/AnalyticsServiceTestSupport.h"
#include "analytics/SessionDistributions.h"
#include "analytics/SessionProductivity.h"
#include "fakes/CapturingLogSink.h"
#include "fakes/RecordingDatabase.h"

namespace lexmoor {
namespace {

using testing::AnalyticsFixture;
using testing::expectSame;
using testing::FailingDatabase;
using testing::utc;

class AnalyticsServiceTest : public AnalyticsFixture {
  protected:
    // A session stored with each column's value exactly as given (typed as SQLite keeps it).
    void storeRaw(SQLValue id, SQLValue startedAt, SQLValue endedAt,
                  SQLValue activeSeconds = SQLValue::real(600),
                  SQLValue netWords = SQLValue::integer(100),
                  SQLValue type = SQLValue::text("drafting")) const {
        database->execute(
            "INSERT INTO sessions (id, started_at, ended_at, active_seconds, net_word_change,"
            " session_type) VALUES (?, ?, ?, ?, ?, ?);",
            {std::move(id), std::move(startedAt), std::move(endedAt), std::move(activeSeconds),
             std::move(netWords), std::move(type)});
    }
};

TEST_F(AnalyticsServiceTest, MinimumSampleSizeIsThree) {
    EXPECT_EQ(AnalyticsService::minimumSampleSize, 3);
}

TEST_F(AnalyticsServiceTest, OpenSessionsNeverEnterTheSessionAnalyses) {
    const Date start = utc(2024, 3, 1, 14);
    session("done", start, start + 45 * 60, 1800, 500);
    SessionRepository(database).insert(Session{.id = "open",
                                               .startedAt = start - 86'400,
                                               .activeSeconds = 3600,
                                               .netWordChange = 900,
                                               .activeRanges = {},
                                               .focusRanges = {}});
    const AnalyticsService service = analytics();

    const auto durations = service.sessionDurationDistribution({});
    EXPECT_EQ(durations.sessionCount, 1);
    ASSERT_EQ(durations.bins.size(), 1u);
    EXPECT_EQ(durations.bins[0].label, "45-46 min");
    EXPECT_TRUE(service.writingCadence({}).isEmpty());
    EXPECT_EQ(service.productivityBySessionLength({}, 1).bins[2].sampleCount, 1);
    EXPECT_EQ(service.productivityByWorkType({}, 1)[7].sampleCount, 1);
    EXPECT_EQ(service.longestCompletedSessionMinutes(), 45);
}

TEST_F(AnalyticsServiceTest, EachSessionAnalysisIsOneNarrowBoundQuery) {
    session("a", utc(2024, 3, 1, 14), utc(2024, 3, 1, 15), 1800, 500);
    auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
    const AnalyticsService service = analyticsOver(recorder);
    const SessionFilter filter{.startDate = utc(2024, 1, 1),
                               .projectID = "x'; DROP TABLE sessions"};

    service.sessionDurationDistribution(filter);
    service.writingCadence(filter);
    service.productivityBySessionLength(filter, 3);
    service.productivityByWorkType(filter, 3);
    ASSERT_EQ(recorder->statements().size(), 4u);
    for (const auto& statement : recorder->statements()) {
        EXPECT_EQ(statement.sql,
                  "SELECT started_at, ended_at, active_seconds, net_word_change, session_type "
                  "FROM sessions WHERE started_at >= ? AND project_id = ? AND ended_at IS NOT "
                  "NULL ORDER BY started_at DESC, id DESC;");
        EXPECT_EQ(statement.parameters, filter.whereClause().parameters);
    }
    EXPECT_EQ(SessionRepository(database).count(), 1);

    service.longestCompletedSessionMinutes();
    service.sessionDurationDistribution({});
    ASSERT_EQ(recorder->statements().size(), 6u);
    EXPECT_EQ(recorder->statements()[5].sql,
              "SELECT started_at, ended_at, active_seconds, net_word_change, session_type "
              "FROM sessions WHERE ended_at IS NOT NULL ORDER BY started_at DESC, id DESC;");
}

TEST_F(AnalyticsServiceTest, TheSessionAnalysesTogetherReadTheRangeOnceAndMatchEachAlone) {
    // Lengths over several bins and kinds of work, one open session and one outside the range.
    const Date start = utc(2024, 3, 1, 9);
    SessionRepository sessions(database);
    for (int index = 0; index < 12; ++index) {
        const Date began = start + index * 86'400.0 + index * 60.0;
        sessions.insert(
            Session{.id = "s" + std::to_string(index),
                    .startedAt = began,
                    .endedAt = began + (10 + 17 * index) * 60.0,
                    .activeSeconds = (8 + 15 * index) * 60.0,
                    .netWordChange = 100 + 37 * index,
                    .sessionType = index % 3 == 0 ? SessionType::editing : SessionType::drafting,
                    .activeRanges = {},
                    .focusRanges = {}});
    }
    session("early", utc(2023, 12, 30, 9), utc(2023, 12, 30, 10), 1800, 400);
    sessions.insert(Session{.id = "open",
                            .startedAt = start + 20 * 86'400.0,
                            .activeSeconds = 600,
                            .netWordChange = 90,
                            .activeRanges = {},
                            .focusRanges = {}});
    const SessionFilter filter{.startDate = utc(2024, 1, 1)};
    auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
    const AnalyticsService service = analyticsOver(recorder);

    const AnalyticsService::SessionAnalyses together = service.sessionAnalyses(filter, 3);
    EXPECT_EQ(recorder->statements().size(), 1u);
    expectSame(together.durations, service.sessionDurationDistribution(filter));
    expectSame(together.byLength, service.productivityBySessionLength(filter, 3));
    EXPECT_EQ(together.byWorkType, service.productivityByWorkType(filter, 3));
    EXPECT_EQ(together.durations.sessionCount, 12);
}

TEST_F(AnalyticsServiceTest, AFailingStoreGivesEmptyResultsAndALogLine) {
    session("a", utc(2024, 3, 1, 14), utc(2024, 3, 1, 15), 1800, 500);
    session("b", utc(2024, 3, 2, 14), utc(2024, 3, 2, 15), 1800, 500);
    day(utc(2024, 3, 1, 14), 500);
    fakes::CapturingLogSink::Scope logs;
    const auto failing =
        std::make_shared<FailingDatabase>(database, [](std::string_view) { return true; });
    const AnalyticsService service = analyticsOver(failing);
    const DateInterval range{utc(2024, 2, 1), utc(2024, 4, 1)};

    expectSame(service.sessionDurationDistribution({}), SessionDurationDistribution{});
    expectSame(service.writingCadence({}), WritingCadence{});
    expectSame(service.dailyOutputDistribution(range, DailyOutputMetric::grossWorked),
               DailyOutputDistribution{.metric = DailyOutputMetric::grossWorked});
    expectSame(service.outputVariability(2, range), OutputVariability{.window = 2});
    EXPECT_TRUE(service.cumulativeLifetimeOutput(CumulativeOutputMetric::netWords).empty());
    EXPECT_EQ(service.longestCompletedSessionMinutes(), 0);
    const auto lengths = service.productivityBySessionLength({}, 3);
    ASSERT_EQ(lengths.bins.size(), 7u);
    EXPECT_FALSE(lengths.hasSufficientBins());
    const auto types = service.productivityByWorkType({}, 3);
    ASSERT_EQ(types.size(), 8u);
    for (const auto& type : types) {
        EXPECT_EQ(type.sampleCount, 0);
        EXPECT_FALSE(type.isSufficient);
    }

    // Every read failed within one interval of the clock: one line for each owner (the
    // statistics service's settings read, then the analyses), naming the operation and the
    // case but not the store's message.
    const auto entries = logs.sink().entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.category, "statistics");
        EXPECT_EQ(entry.level, LogLevel::error);
        EXPECT_TRUE(entry.message.starts_with("Store failure (")) << entry.message;
        EXPECT_TRUE(entry.message.ends_with("): Database unavailable")) << entry.message;
    }
}

TEST_F(AnalyticsServiceTest, DailyFiguresCoverTheDaysBeforeTheRangesEnd) {
    day(utc(2025, 3, 1, 15), -300);
    day(utc(2025, 3, 2, 15), 0);
    day(utc(2025, 3, 3, 15), 600);
    day(utc(2025, 3, 4, 15), 5'000);
    day(utc(2025, 3, 5, 15), 7'000, 0);  // no sessions: not a writing day
    const AnalyticsService service = analytics();
    const Date firstDay = calendar.startOfDay(utc(2025, 3, 1, 15));
    const Date fourthDay = calendar.startOfDay(utc(2025, 3, 4, 15));

    for (const Date end : {fourthDay, fourthDay + 12 * 3600}) {
        const auto result =
            service.dailyOutputDistribution({firstDay, end}, DailyOutputMetric::netWords);
        EXPECT_EQ(result.writingDayCount, 3);
        ASSERT_EQ(result.bins.size(), 12u);
        EXPECT_EQ(result.bins.front().label, "-300 to -225");
        EXPECT_EQ(result.bins.back().label, "525 to 600");
    }
    const DateInterval all{firstDay, calendar.startOfDay(utc(2025, 3, 7, 15))};
    EXPECT_EQ(service.dailyOutputDistribution(all, DailyOutputMetric::netWords).writingDayCount, 4);

    const auto variability = service.outputVariability(2, {firstDay, fourthDay});
    ASSERT_EQ(variability.points.size(), 2u);
    EXPECT_EQ(variability.points[0].date, calendar.startOfDay(utc(2025, 3, 2, 15)));
    EXPECT_EQ(variability.points[0].mean, -150);
    EXPECT_EQ(variability.points[1].mean, 300);
    EXPECT_EQ(variability.points[1].standardDeviation, std::sqrt(180'000.0));

    EXPECT_EQ(service.cumulativeLifetimeOutput(CumulativeOutputMetric::netWords).back().value,
              12'300);
}

TEST_F(AnalyticsServiceTest, AWindowBelowTwoReadsNothing) {
    auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
    const auto result =
        analyticsOver(recorder).outputVariability(1, {utc(2024, 1, 1), utc(2024, 6, 1)});
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(result.window, 1);
    EXPECT_TRUE(result.usesWritingDaysOnly);
    EXPECT_TRUE(recorder->statements().empty());
}

TEST_F(AnalyticsServiceTest, LongestSessionReadsUnreadableColumnsAsTheRecordsDo) {
    const double end = utc(2024, 3, 1, 15).secondsSince1970();
    // SQLite would read these as numbers; the session record reads the start as the time of
    // reading (after the end) and the end as absent (an open session).
    const std::string longAgo = std::to_string(static_cast<std::int64_t>(end) - 86'400 * 30);
    storeRaw(SQLValue::text("blob start"), SQLValue::blob({longAgo.begin(), longAgo.end()}),
             SQLValue::real(end));
    storeRaw(SQLValue::text("text start"), SQLValue::text(longAgo + "x"), SQLValue::real(end));
    storeRaw(SQLValue::text("text end"), SQLValue::real(end - 86'400 * 60),
             SQLValue::text(std::to_string(static_cast<std::int64_t>(end)) + "x"));
    storeRaw(SQLValue::text("ten minutes"), SQLValue::real(end - 600),
             SQLValue::integer(static_cast<std::int64_t>(end)));
    const AnalyticsService service = analytics();

    EXPECT_EQ(service.longestCompletedSessionMinutes(), 10);
    EXPECT_EQ(service.sessionDurationDistribution({}).summary.maximum, 10);
    EXPECT_EQ(service.sessionDurationDistribution({}).sessionCount, 1);
}

// A store with everything the mapping has to be lenient about: tied starts, open sessions,
// absent and unreadable net words, unknown types, ends stored as text or bytes, a row without
// an identifier, and (when asked) starts stored as text or bytes.
void fillRandomStore(Database& database, std::uint64_t seed, bool unreadableStarts) {
    std::mt19937_64 random(seed);
    const auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const double base = utc(2024, 1, 1).secondsSince1970();
    const char* types[] = {"drafting", "editing", "revising", "proofreading", "research",
                           "planning", "other",   "unknown",  "Drafting",     "bogus"};
    std::vector<double> tiedStarts;
    for (int i = 0; i < 400; ++i) {
        double start = base + uniform(0, 60 * 24 * 90) * 60.0 + uniform(0, 999) / 1000.0;
        if (!tiedStarts.empty() && uniform(0, 5) == 0) {
            start = tiedStarts[static_cast<std::size_t>(
                uniform(0, static_cast<int>(tiedStarts.size()) - 1))];
        } else if (uniform(0, 3) == 0) {
            tiedStarts.push_back(start);
        }
        const double end = start + uniform(-600, 5 * 3600) * (uniform(0, 9) == 0 ? 0 : 1);
        const std::string endText = std::to_string(static_cast<std::int64_t>(end));
        SQLValue startValue = SQLValue::real(start);
        SQLValue endValue = SQLValue::real(end);
        switch (uniform(0, 19)) {
            case 0:
            case 1:
                endValue = SQLValue::null();
                break;
            case 2:
                endValue = SQLValue::text(endText + "x");
                break;
            case 3:
                endValue = SQLValue::blob({endText.begin(), endText.end()});
                break;
            case 4:
                endValue = SQLValue::integer(static_cast<std::int64_t>(end));
                break;
            case 5:
                if (unreadableStarts) {
                    const std::string startText = std::to_string(static_cast<std::int64_t>(start));
                    startValue = uniform(0, 1) == 0
                                     ? SQLValue::text(startText + "x")
                                     : SQLValue::blob({startText.begin(), startText.end()});
                }
                break;
            default:
                break;
        }
        SQLValue net = SQLValue::integer(uniform(-500, 2500));
        switch (uniform(0, 9)) {
            case 0:
                net = SQLValue::null();
                break;
            case 1:
                net = SQLValue::text("many");
                break;
            case 2:
                net = SQLValue::real(uniform(-500, 500) + 0.75);
                break;
            default:
                break;
        }
        SQLValue active = SQLValue::real(uniform(0, 3) == 0 ? 0.0 : uniform(1, 7200) + 0.25);
        if (uniform(0, 29) == 0) {
            active = SQLValue::text("long");
        }
        SQLValue id = i == 17 ? SQLValue::null()
                              : SQLValue::text("s" + std::to_string(uniform(0, 1'000'000)) + "-" +
                                               std::to_string(i));
        database.execute(
            "INSERT INTO sessions (id, started_at, ended_at, active_seconds, net_word_change,"
            " session_type, notes) VALUES (?, ?, ?, ?, ?, ?, ?);",
            {std::move(id), std::move(startValue), std::move(endValue), std::move(active),
             std::move(net), SQLValue::text(types[uniform(0, 9)]),
             SQLValue::text(uniform(0, 1) == 0 ? "first draft" : "notes")});
    }
}

TEST_F(AnalyticsServiceTest, EveryOperationEqualsItsAlgorithmOverTheRepositorysSessions) {
    const std::vector<SessionFilter> filters{
        {},
        {.startDate = utc(2024, 1, 20), .endDate = utc(2024, 2, 20)},
        {.sessionType = SessionType::drafting},
        {.minimumDuration = 1800},
        {.minimumNetWords = 0},
        {.searchText = "draft"},
    };
    for (const bool unreadableStarts : {false, true}) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << " unreadable starts " << unreadableStarts);
            database->execute("DELETE FROM sessions;");
            fillRandomStore(*database, seed, unreadableStarts);
            const AnalyticsService service = analytics();
            for (std::size_t f = 0; f < filters.size(); ++f) {
                SCOPED_TRACE(f);
                const auto sessions = repositorySessions(filters[f]);
                ASSERT_GT(sessions.size(), 2u);
                expectSame(service.sessionDurationDistribution(filters[f]),
                           SessionDistributions::sessionDurationDistribution(sessions));
                expectSame(service.productivityBySessionLength(filters[f], 3),
                           SessionProductivity::bySessionLength(sessions, 3));
                EXPECT_EQ(service.productivityByWorkType(filters[f], 3),
                          SessionProductivity::byWorkType(sessions, 3));
                // A start that cannot be read becomes the time of each read, so the gap to
                // it differs between two reads by the time passed between them.
                if (!unreadableStarts) {
                    expectSame(service.writingCadence(filters[f]),
                               SessionDistributions::writingCadence(sessions));
                }
            }
            EXPECT_EQ(service.longestCompletedSessionMinutes(),
                      service.sessionDurationDistribution({}).summary.maximum);
            EXPECT_GT(service.longestCompletedSessionMinutes(), 0);
        }
    }
}

// Without text or bytes in either time column the longest session comes from the plain
// difference of the two columns; each store below is compared with the lenient record read.
TEST_F(AnalyticsServiceTest, LongestSessionOverNumericColumnsEqualsTheRecordsMaximum) {
    const double end = utc(2024, 3, 1, 15).secondsSince1970();
    struct Case {
        const char* name;
        std::vector<std::pair<double, std::optional<double>>> sessions;  // start, end
        double minutes;
    };
    const std::vector<Case> cases{
        {"only open sessions", {{end - 600, std::nullopt}}, 0},
        {"no positive length", {{end, end}, {end, end - 60}}, 0},
        {"negative lengths beside a short one",
         {{end, end - 86'400}, {end - 90, end}, {end - 30, std::nullopt}},
         1.5},
        {"a fractional length", {{end - 100.25, end}, {end - 50.5, end}}, 100.25 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->execute("DELETE FROM sessions;");
        int id = 0;
        for (const auto& [start, stop] : c.sessions) {
            storeRaw(SQLValue::text("s" + std::to_string(++id)), SQLValue::real(start),
                     stop ? SQLValue::real(*stop) : SQLValue::null());
        }
        EXPECT_EQ(analytics().longestCompletedSessionMinutes(), c.minutes);
    }

    // Unreadable ends become open sessions, so only numbers remain; then one cell of either
    // column holds a number as text or bytes, which SQLite alone would read as a far-off
    // time and so as the longest session by far.
    const std::string farOff = std::to_string(static_cast<std::int64_t>(end) + 86'400 * 900);
    const std::string longAgo = std::to_string(static_cast<std::int64_t>(end) - 86'400 * 900);
    const std::vector<std::pair<const char*, std::optional<SQLValue>>> cells{
        {"none", std::nullopt},
        {"started_at", SQLValue::text(longAgo + "x")},
        {"started_at", SQLValue::blob({longAgo.begin(), longAgo.end()})},
        {"ended_at", SQLValue::text(farOff + "x")},
        {"ended_at", SQLValue::blob({farOff.begin(), farOff.end()})},
    };
    for (const std::uint64_t seed : {4u, 5u}) {
        for (const auto& [column, value] : cells) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " odd " << column);
            database->execute("DELETE FROM sessions;");
            fillRandomStore(*database, seed, false);
            database->execute(
                "UPDATE sessions SET ended_at = NULL WHERE typeof(ended_at) NOT IN ('integer', "
                "'real');");
            if (value) {
                database->execute(std::string("UPDATE sessions SET ") + column +
                                      " = ? WHERE rowid = (SELECT MIN(rowid) FROM sessions WHERE"
                                      " ended_at IS NOT NULL);",
                                  {*value});
            }
            const AnalyticsService service = analytics();
            EXPECT_GT(service.longestCompletedSessionMinutes(), 0);
            EXPECT_LT(service.longestCompletedSessionMinutes(), 24 * 60);
            EXPECT_EQ(service.longestCompletedSessionMinutes(),
                      service.sessionDurationDistribution({}).summary.maximum);
        }
    }
}

}  // namespace
}  // namespace lexmoor
