#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "statistics/StatisticsQueries.h"
#include "statistics/StatisticsReference.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "store/RowMapping.h"

namespace lexmoor::testing {
namespace {

namespace sql = statisticsqueries;

// The lifetime figures as SQL statements work them out, one statement per figure with every
// column read leniently in SQL: the service's one-pass reads must give the same figures, ties
// and odd values included.
class StatementFigures {
  public:
    StatementFigures(Database& database, std::int64_t threshold, const CalendarContext& calendar,
                     const DateProviding& clock)
        : database_(database), threshold_(threshold), calendar_(calendar), clock_(clock) {}

    LifetimeStatistics lifetime() const {
        LifetimeStatistics r;
        const std::string mapped =
            "WITH a AS (SELECT day_key, date, active_seconds, focus_seconds, COALESCE(" +
            sql::lenientInteger("net_words") + ", 0) AS net, COALESCE(" +
            sql::lenientInteger("words_added") + ", 0) AS added, COALESCE(" +
            sql::lenientInteger("words_removed") + ", 0) AS removed, COALESCE(" +
            sql::lenientInteger("session_count") + ", 0) AS sessions, " +
            sql::lenientPositive("active_seconds") + " AS active_positive FROM daily_aggregates) ";
        const std::string qualifies =
            "(sessions >= 1 AND (CASE WHEN ?1 > 0 THEN net >= ?1 ELSE (net <> 0 OR "
            "active_positive) END))";
        const auto totals = database_.queryOne(mapped + "SELECT " + sql::splitSum("net", "net") +
                                                   ", " + sql::splitSum("added", "added") + ", " +
                                                   sql::splitSum("removed", "removed") + ", SUM(" +
                                                   qualifies + ") AS writing_days FROM a;",
                                               {SQLValue::integer(threshold_)});
        r.lifetimeNetWords = sql::splitSumTotal(*totals, "net");
        r.wordsAdded = sql::splitSumTotal(*totals, "added");
        r.wordsRemoved = sql::splitSumTotal(*totals, "removed");
        r.writingDays = totals->int64("writing_days").value_or(0);

        if (const auto best = database_.queryOne(sql::allBestDay());
            best && best->int64("sessions").value_or(0) >= 1) {
            r.bestDay = BestDay{.date = rowmap::dateOrNow(*best, "date", clock_),
                                .words = best->int64("net").value_or(0)};
        }

        std::map<std::string, std::int64_t> years;
        std::map<std::string, std::int64_t> months;
        for (const Row& row : database_.query(
                 "SELECT date, net_words, active_seconds, focus_seconds FROM daily_aggregates"
                 " ORDER BY date;")) {
            r.totalActiveSeconds += row.double_("active_seconds").value_or(0);
            r.totalFocusSeconds += row.double_("focus_seconds").value_or(0);
            const Date date = rowmap::dateOrNow(row, "date", clock_);
            const std::int64_t net = row.int_("net_words").value_or(0);
            years[calendar_.yearKey(date)] = saturatingAdd(years[calendar_.yearKey(date)], net);
            months[calendar_.monthKey(date)] = saturatingAdd(months[calendar_.monthKey(date)], net);
        }
        r.mostProductiveYear = greatestKey(years);
        r.mostProductiveMonth = greatestKey(months);

        const std::string started = sql::lenientDate("started_at", "?1");
        const auto sessions = database_.queryOne(
            "SELECT COUNT(*) AS sessions, MIN(" + started +
                ") AS first_started, MAX(CASE WHEN typeof(ended_at) IN ('integer', 'real') THEN"
                " max(CAST(ended_at AS REAL) - " +
                started +
                ", 0.0) ELSE 0.0 END) AS longest FROM sessions WHERE ended_at IS NOT NULL;",
            {SQLValue::date(clock_.now())});
        r.totalSessions = sessions->int64("sessions").value_or(0);
        r.firstTrackedDay = sessions->date("first_started");
        r.longestSessionSeconds = sessions->double_("longest").value_or(0);
        if (const auto best = database_.queryOne(sql::bestSession())) {
            r.bestSessionWords = best->int64("nwc");
            r.bestSessionID = rowmap::idOrNew(*best);
        }
        r.bestWordsPerMinute = bestRate(60, true);
        r.bestWordsPerHour = bestRate(3600, false);
        return r;
    }

  private:
    std::optional<double> bestRate(double secondsPerUnit, bool positiveOnly) const {
        const std::string unit = secondsPerUnit == 60 ? "60.0" : "3600.0";
        const std::string rate = "(CAST(nwc AS REAL) / (active / " + unit + "))";
        const auto best = database_.queryOne(
            "WITH c AS (SELECT " + sql::lenientInteger("net_word_change") +
            " AS nwc, active_seconds, " + sql::lenientReal("active_seconds") +
            " AS active FROM sessions WHERE ended_at IS NOT NULL LIMIT -1) SELECT nwc,"
            " active_seconds FROM c WHERE active > 0 AND nwc IS NOT NULL" +
            (positiveOnly ? " AND " + rate + " > 0" : std::string()) + " ORDER BY " + rate +
            " DESC LIMIT 1;");
        if (!best) {
            return std::nullopt;
        }
        return static_cast<double>(best->int64("nwc").value_or(0)) /
               (best->double_("active_seconds").value_or(0) / secondsPerUnit);
    }

    Database& database_;
    std::int64_t threshold_;
    const CalendarContext& calendar_;
    const DateProviding& clock_;
};

bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool sameDouble(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || sameDouble(*a, *b));
}

// Dates the moment of reading stands for differ by the time between two reads.
bool sameDate(std::optional<Date> a, std::optional<Date> b, bool exact) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (exact ? *a == *b : std::abs(*a - *b) < 60);
}

void expectSameFigures(const LifetimeStatistics& fast, const LifetimeStatistics& slow,
                       bool datesStored) {
    EXPECT_EQ(fast.lifetimeNetWords, slow.lifetimeNetWords);
    EXPECT_EQ(fast.wordsAdded, slow.wordsAdded);
    EXPECT_EQ(fast.wordsRemoved, slow.wordsRemoved);
    EXPECT_EQ(fast.writingDays, slow.writingDays);
    EXPECT_TRUE(sameDouble(fast.totalActiveSeconds, slow.totalActiveSeconds))
        << fast.totalActiveSeconds << " " << slow.totalActiveSeconds;
    EXPECT_TRUE(sameDouble(fast.totalFocusSeconds, slow.totalFocusSeconds));
    EXPECT_EQ(fast.bestDay.has_value(), slow.bestDay.has_value());
    if (fast.bestDay && slow.bestDay) {
        EXPECT_EQ(fast.bestDay->words, slow.bestDay->words);
        EXPECT_TRUE(sameDate(fast.bestDay->date, slow.bestDay->date, datesStored));
    }
    if (datesStored) {
        EXPECT_EQ(fast.mostProductiveYear, slow.mostProductiveYear);
        EXPECT_EQ(fast.mostProductiveMonth, slow.mostProductiveMonth);
    }
    EXPECT_EQ(fast.totalSessions, slow.totalSessions);
    EXPECT_TRUE(sameDate(fast.firstTrackedDay, slow.firstTrackedDay, datesStored));
    EXPECT_TRUE(
        sameDouble(fast.longestSessionSeconds, slow.longestSessionSeconds) ||
        (!datesStored && std::abs(fast.longestSessionSeconds - slow.longestSessionSeconds) < 60));
    EXPECT_EQ(fast.bestSessionWords, slow.bestSessionWords);
    EXPECT_EQ(fast.bestSessionID, slow.bestSessionID);
    EXPECT_TRUE(sameDouble(fast.bestWordsPerMinute, slow.bestWordsPerMinute));
    EXPECT_TRUE(sameDouble(fast.bestWordsPerHour, slow.bestWordsPerHour))
        << fast.bestWordsPerHour.value_or(-1) << " " << slow.bestWordsPerHour.value_or(-1);
}

// Random histories of odd stored values, many of them tied: every figure equals the one the
// statements give. Without unreadable dates the streaks equal the reference's as well.
TEST(LifetimeFigures, OnePassReadsEqualPerFigureStatements) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const CalendarContext calendar = calendarIn("Australia/Lord_Howe");
    const Date base = utc(2024, 3, 28, 14);
    const std::vector<SQLValue> words{
        SQLValue::integer(0),    SQLValue::integer(500),  SQLValue::integer(500),
        SQLValue::integer(-40),  SQLValue::text("120"),   SQLValue::text("+2"),
        SQLValue::real(12.7),    SQLValue::text("x"),     SQLValue::text("99999999999999999999"),
        SQLValue::real(1e30),    SQLValue::integer(kMax), SQLValue::integer(kMin),
        SQLValue::text("-0007"), SQLValue::blob({1, 2})};
    const std::vector<SQLValue> seconds{
        SQLValue::real(0),      SQLValue::real(600),    SQLValue::real(12.5),
        SQLValue::text("inf"),  SQLValue::text("x"),    SQLValue::real(-3),
        SQLValue::text("nan"),  SQLValue::real(5e-324), SQLValue::text("+Infinity"),
        SQLValue::integer(120), SQLValue::blob({})};
    const std::vector<SQLValue> counts{SQLValue::integer(0), SQLValue::integer(1),
                                       SQLValue::integer(2), SQLValue::text("+2"),
                                       SQLValue::real(1.9),  SQLValue::text("x")};

    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](const std::vector<SQLValue>& values) {
            return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
        };
        const auto chance = [&random](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        // Every third history holds dates and starts that cannot be read.
        const bool datesStored = seed % 3 != 0;
        const auto dateValue = [&](int index) {
            if (!datesStored && chance(30)) {
                return chance(50) ? SQLValue::text(chance(50) ? "x" : "y")
                                  : SQLValue::blob({static_cast<std::uint8_t>(index % 2)});
            }
            // Few distinct days, so equal dates and equal net words meet.
            const int dayNumber = std::uniform_int_distribution<int>(0, 5)(random);
            return SQLValue::date(calendar.startOfDay(calendar.addingDays(dayNumber, base)));
        };

        const std::shared_ptr<Database> database = makeMigratedDatabase();
        const int days = std::uniform_int_distribution<int>(0, 9)(random);
        for (int index = 0; index < days; ++index) {
            const SQLValue key =
                chance(10) ? SQLValue::null() : SQLValue::text("2024-04-0" + std::to_string(index));
            database->execute(
                "INSERT INTO daily_aggregates (day_key, date, words_added, words_removed,"
                " net_words, active_seconds, focus_seconds, session_count, project_count)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0);",
                {key, dateValue(index), pick(words), pick(words), pick(words), pick(seconds),
                 pick(seconds), pick(counts)});
        }
        const int sessions = std::uniform_int_distribution<int>(0, 9)(random);
        for (int index = 0; index < sessions; ++index) {
            const SQLValue start = dateValue(index);
            SQLValue end = SQLValue::text("later");
            if (const auto at = start.dateValue(); at && !chance(15)) {
                end = SQLValue::date(*at + (chance(20) ? -60.0 : 1'800.0 * (index % 3)));
            } else if (chance(30)) {
                end = SQLValue::null();  // still open
            }
            database->execute(
                "INSERT INTO sessions (id, started_at, ended_at, active_seconds,"
                " net_word_change) VALUES (?, ?, ?, ?, ?);",
                {SQLValue::text("s" + std::to_string(index)), start, end, pick(seconds),
                 chance(15) ? SQLValue::null() : pick(words)});
        }

        UserSettings settings = UserSettings::defaultSettings();
        settings.streakThresholdKind =
            chance(50) ? StreakThresholdKind::anyWriting : StreakThresholdKind::words100;
        auto clock = std::make_shared<MutableDateProvider>(calendar.addingDays(6, base));
        StatisticsService service(database, clock, calendar, settings);
        const LifetimeStatistics fast = service.lifetimeStatistics();
        const LifetimeStatistics slow =
            StatementFigures(*database, settings.streakThresholdWords(), calendar, *clock)
                .lifetime();
        expectSameFigures(fast, slow, datesStored);
        if (datesStored) {
            const StatisticsReference reference(database, settings, calendar, clock->now());
            const StreakStatistics streak = reference.streak();
            EXPECT_EQ(service.streakStatistics(), streak);
            EXPECT_EQ(fast.currentStreak, streak.currentStreak);
            EXPECT_EQ(fast.longestStreak, streak.longestStreak);
        }
    }
}

// Ties the one pass cannot rank (two texts) are left to SQLite.
TEST(LifetimeFigures, TiesOnStoredTextsGoToSQLite) {
    const std::shared_ptr<Database> database = makeMigratedDatabase();
    const CalendarContext calendar = calendarIn("Asia/Kolkata");
    const Date day = calendar.startOfDay(utc(2024, 6, 3, 12));
    // Same date and net words: the smaller day key decides, and its day has no sessions.
    for (const auto& [key, sessions] :
         std::vector<std::pair<std::string, int>>{{"b", 1}, {"a", 0}, {"c", 1}}) {
        database->execute(
            "INSERT INTO daily_aggregates (day_key, date, net_words, session_count)"
            " VALUES (?, ?, 900, ?);",
            {SQLValue::text(key), SQLValue::date(day), SQLValue::integer(sessions)});
    }
    // Equal positive changes with text starts: the greater text is the later start.
    database->execute(
        "INSERT INTO sessions (id, started_at, ended_at, active_seconds, net_word_change)"
        " VALUES ('first', 'm', 10, 60, 300), ('second', 'z', 10, 60, 300),"
        " ('third', 'a', 10, 60, 300);");
    StatisticsService service(database, std::make_shared<MutableDateProvider>(day), calendar,
                              UserSettings::defaultSettings());
    const LifetimeStatistics lifetime = service.lifetimeStatistics();
    EXPECT_EQ(lifetime.bestDay, std::nullopt);
    EXPECT_EQ(lifetime.bestSessionID, "second");
    EXPECT_EQ(lifetime.bestSessionWords, 300);
}

}  // namespace
}  // namespace lexmoor::testing
