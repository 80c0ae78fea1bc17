#include "services/ReportService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/LexmoorError.h"
#include "services/ServicesHarness.h"
#include "store/DailyAggregateRepository.h"

namespace lexmoor {
namespace {

using testing::utc;
using Lines = std::vector<std::string>;

class ReportServiceTest : public ::testing::Test {
  protected:
    ReportService service(const char* locale = "en_US.UTF-8") {
        return ReportService(harness.statistics(), harness.clock, harness.calendar,
                             std::make_shared<GroupedNumberFormatter>(locale));
    }

    // One stored day of writing: `sessions` sessions, ten active minutes.
    void addDay(Date day, std::int64_t netWords, std::int64_t sessions = 1) const {
        DailyAggregateRepository(harness.store, harness.clock)
            .upsert(DailyAggregate{.dayKey = harness.calendar.dayKey(day),
                                   .date = harness.calendar.startOfDay(day),
                                   .wordsAdded = std::max<std::int64_t>(netWords, 0),
                                   .wordsRemoved = std::max<std::int64_t>(-netWords, 0),
                                   .netWords = netWords,
                                   .activeSeconds = 600,
                                   .focusSeconds = 0,
                                   .sessionCount = sessions,
                                   .projectCount = 0});
    }

    testing::ServicesHarness harness;
};

TEST_F(ReportServiceTest, EmptyWeekHasFiveLinesAndEndsOnItsLastDay) {
    const Date wednesday = utc(2025, 3, 5, 12);
    const WritingReport report = service().weeklyReport(wednesday);

    EXPECT_EQ(report.title, "Weekly Report");
    EXPECT_EQ(report.subtitle, "Mar 2, 2025 \u2013 Mar 8, 2025");
    EXPECT_EQ(report.highlights, (Lines{"Words: 0", "Time: 0s", "Sessions: 0", "Writing days: 0/7",
                                        "Average/day: 0"}));
    EXPECT_EQ(report.period, harness.statistics()->weeklyStatistics(wednesday));
    EXPECT_EQ(report.generatedAt, harness.clock->now());
}

TEST_F(ReportServiceTest, MonthOfThirtyDaysCountsItsDaysAndRoundsTheAverage) {
    // Twelve writing days in April 2025 with 75 words: 2.5 a day over its 30 days.
    for (unsigned day = 1; day <= 12; ++day) {
        addDay(utc(2025, 4, day * 2, 9), day == 12 ? 9 : 6);
    }
    const WritingReport report = service().monthlyReport(utc(2025, 4, 15));

    EXPECT_EQ(report.title, "Monthly Report");
    EXPECT_EQ(report.subtitle, "Apr 1, 2025 \u2013 Apr 30, 2025");
    EXPECT_EQ(report.highlights, (Lines{"Words: 75", "Time: 2h", "Sessions: 12",
                                        "Writing days: 12/30", "Average/day: 3", "Best day: 9"}));
}

TEST_F(ReportServiceTest, CountsAreGroupedForTheGivenLocaleAndSessionsStayPlain) {
    addDay(utc(2025, 3, 4, 10), 12345, 1234);
    struct Case {
        const char* locale;
        const char* subtitle;
        Lines highlights;
    };
    const Case cases[] = {
        {"en_US.UTF-8",
         "Mar 2, 2025 \u2013 Mar 8, 2025",
         {"Words: 12,345", "Time: 10m", "Sessions: 1234", "Writing days: 1/7", "Average/day: 1,764",
          "Best day: 12,345"}},
        {"de_DE.UTF-8",
         "02.03.2025 \u2013 08.03.2025",
         {"Words: 12.345", "Time: 10m", "Sessions: 1234", "Writing days: 1/7", "Average/day: 1.764",
          "Best day: 12.345"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const WritingReport report = service(c.locale).weeklyReport(utc(2025, 3, 5));
        EXPECT_EQ(report.subtitle, c.subtitle);
        EXPECT_EQ(report.highlights, c.highlights);
    }
}

TEST_F(ReportServiceTest, SubtitleDatesAreTheCalendarsDays) {
    // 1 January 2025 in Tokyo begins at 15:00 UTC on the 31st; the week is Tokyo's.
    harness.calendar = testing::calendarIn("Asia/Tokyo");
    const WritingReport report = service().weeklyReport(utc(2024, 12, 31, 16));
    EXPECT_EQ(report.subtitle, "Dec 29, 2024 \u2013 Jan 4, 2025");
}

TEST_F(ReportServiceTest, StandardLinesRoundHalvesAwayFromZero) {
    struct Case {
        const char* name;
        double average;
        std::int64_t scheduledDays;
        const char* averageLine;
        const char* daysLine;
    };
    const Case cases[] = {
        {"half up", 2.5, 7, "Average/day: 3", "Writing days: 2/7"},
        {"negative half", -2.5, 7, "Average/day: -3", "Writing days: 2/7"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 7, "Average/day: 0",
         "Writing days: 2/7"},
        {"grouped after rounding", 1234.5, 0, "Average/day: 1,235", "Writing days: 2/7"},
        {"more scheduled than calendar days", 1, 9, "Average/day: 1", "Writing days: 2/9"},
    };
    ReportService reports = service();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PeriodStatistics period{.startDate = utc(2025, 3, 2),
                                      .endDate = utc(2025, 3, 9),
                                      .writingDays = 2,
                                      .scheduledDays = c.scheduledDays,
                                      .averageWordsPerDay = c.average};
        const WritingReport report = reports.makeReport("T", "S", period);
        ASSERT_EQ(report.highlights.size(), 5u);
        EXPECT_EQ(report.highlights[3], c.daysLine);
        EXPECT_EQ(report.highlights[4], c.averageLine);
    }
}

TEST_F(ReportServiceTest, YearSubtitlesAreNotGrouped) {
    EXPECT_EQ(service().yearlyReport(2025).title, "Yearly Report");
    EXPECT_EQ(service().yearlyReport(2025).subtitle, "2025");

    const WritingReport empty = service().yearInReview(2025);
    EXPECT_EQ(empty.title, "Your 2025 Writing Year");
    EXPECT_EQ(empty.subtitle, "2025");
    EXPECT_EQ(empty.highlights, (Lines{"0 words", "0s active", "0 sessions", "0 writing days",
                                       "Longest streak: 0 days"}));
}

TEST_F(ReportServiceTest, YearInReviewNamesTheMostProductiveMonthOfAllHistory) {
    addDay(utc(2023, 11, 5), 50000, 3);
    addDay(utc(2024, 2, 1), 1200);
    addDay(utc(2024, 2, 2), 800);

    const WritingReport review = service().yearInReview(2024);
    EXPECT_EQ(review.highlights, (Lines{"2,000 words", "20m active", "2 sessions", "2 writing days",
                                        "Best day: 1,200 words", "Longest streak: 2 days",
                                        "Most productive month: 2023-11"}));
}

TEST_F(ReportServiceTest, YearInReviewCountsOneInTheSingular) {
    addDay(utc(2024, 2, 1), 1);

    const WritingReport review = service().yearInReview(2024);
    EXPECT_EQ(review.highlights,
              (Lines{"1 word", "10m active", "1 session", "1 writing day", "Best day: 1 word",
                     "Longest streak: 1 day", "Most productive month: 2024-02"}));
}

TEST_F(ReportServiceTest, PeriodComparisonsSetNowAgainstTheEarlierPeriod) {
    // The clock stands at 7 June 2024.
    addDay(utc(2023, 12, 31), 100);
    addDay(utc(2024, 5, 20), 40);
    addDay(utc(2024, 6, 3), 300);

    EXPECT_EQ(service().yearOverYearComparison(),
              (StatComparison{.label = "Words vs. last year", .current = 340, .previous = 100}));
    EXPECT_EQ(service().monthOverMonthComparison(),
              (StatComparison{.label = "Words vs. last month", .current = 300, .previous = 40}));
}

TEST(StatComparison, PercentageChangeIsRelativeToTheSizeOfTheEarlierValue) {
    struct Case {
        double current;
        double previous;
        std::optional<double> change;
    };
    const Case cases[] = {
        {50, 100, -50},        {150, 100, 50},       {-50, -100, 50},
        {10, 0, std::nullopt}, {0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const StatComparison comparison{.label = "x", .current = c.current, .previous = c.previous};
        EXPECT_EQ(comparison.percentageChange(), c.change);
        EXPECT_EQ(comparison.delta(), c.current - c.previous);
    }
}

TEST_F(ReportServiceTest, ProjectComparisonRowsAndMissingProjects) {
    harness.addProject("A");
    harness.insert(testing::ServicesHarness::closedSession("s1", utc(2024, 6, 1, 9), 30, 500, "A"));
    harness.insert(testing::ServicesHarness::closedSession("s2", utc(2024, 6, 2, 9), 15, 250, "A"));
    const Project a = *harness.project("A");
    ReportService reports = service();

    const std::vector<StatComparison> rows = reports.projectComparison(a, a);
    const ProjectStatistics figures = harness.statistics()->projectStatistics("A");
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::pair<std::string, double>> expected{
        {"Net words", 750},
        {"Active time", 2700},
        {"Sessions", 2},
        {"Avg words/day", figures.averageWordsPerDay},
        {"Avg words/session", 375},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(rows[i].label, expected[i].first);
        EXPECT_EQ(rows[i].current, expected[i].second);
        EXPECT_EQ(rows[i].previous, expected[i].second);
        EXPECT_EQ(rows[i].delta(), 0);
        EXPECT_FALSE(rows[i].isPercentage);
    }

    Project missing = a;
    missing.id = "Z";
    Project alsoMissing = a;
    alsoMissing.id = "Y";
    struct Case {
        Project first;
        Project second;
        const char* message;
    };
    const Case cases[] = {{a, missing, "Project Z"}, {alsoMissing, missing, "Project Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            reports.projectComparison(c.first, c.second);
            ADD_FAILURE() << "no error";
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error, LexmoorError::notFound(c.message));
        }
    }
}

TEST(Achievements, CatalogueIsFixedAndMeasuresTheLifetimeFigures) {
    const LifetimeStatistics lifetime{.lifetimeNetWords = 10000,
                                      .writingDays = 99,
                                      .totalSessions = 100,
                                      .completedProjects = 1,
                                      .longestStreak = 31};
    const std::vector<Achievement> catalogue = achievementCatalogue(lifetime, 0);
    struct Row {
        const char* id;
        const char* title;
        const char* detail;
        double threshold;
        AchievementUnit unit;
        const char* symbol;
        double current;
        bool unlocked;
    };
    const Row rows[] = {
        {"first1k", "First 1,000 words", "Write your first thousand words", 1000,
         AchievementUnit::words, "text.book.closed", 10000, true},
        {"10k", "10,000 words", "Reach 10,000 lifetime words", 10000, AchievementUnit::words,
         "books.vertical", 10000, true},
        {"100k", "100,000 words", "Reach 100,000 lifetime words", 100000, AchievementUnit::words,
         "book", 10000, false},
        {"1m", "One million words", "Reach one million lifetime words", 1000000,
         AchievementUnit::words, "star", 10000, false},
        {"days100", "100 writing days", "Write on 100 days", 100, AchievementUnit::days, "calendar",
         99, false},
        {"sessions100", "100 sessions", "Complete 100 writing sessions", 100,
         AchievementUnit::sessions, "clock", 100, true},
        {"streak30", "30-day streak", "Write for 30 consecutive days", 30, AchievementUnit::days,
         "flame", 31, true},
        {"project1", "First completed project", "Mark a project complete", 1,
         AchievementUnit::projects, "checkmark.seal", 1, true},
        {"buddySprint", "Sprint in sync", "Complete a synchronized sprint with a friend", 1,
         AchievementUnit::synced, "person.2.fill", 0, false},
    };
    ASSERT_EQ(catalogue.size(), std::size(rows));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(catalogue[i], (Achievement{.id = rows[i].id,
                                             .title = rows[i].title,
                                             .detail = rows[i].detail,
                                             .isUnlocked = rows[i].unlocked,
                                             .currentValue = rows[i].current,
                                             .threshold = rows[i].threshold,
                                             .unit = rows[i].unit,
                                             .symbol = rows[i].symbol}));
    }
}

TEST(Achievements, ProgressAndTexts) {
    const GroupedNumberFormatter english("en_US.UTF-8");
    struct Case {
        const char* name;
        std::int64_t lifetimeWords;
        std::int64_t syncedSprints;
        std::size_t index;
        double progress;
        const char* progressText;
        std::optional<std::string> remaining;
    };
    const Case cases[] = {
        {"new store", 0, 0, 0, 0, "0 / 1,000 words", "1,000 words to go"},
        {"exactly reached", 1000, 0, 0, 1, "1,000 / 1,000 words", std::nullopt},
        {"more deleted than written", -50, 0, 0, 0, "-50 / 1,000 words", "1,050 words to go"},
        {"far beyond", 12345678, 0, 3, 1, "12,345,678 / 1,000,000 words", std::nullopt},
        {"negative sprint count", 0, -1, 8, 0, "0 / 1 synced sprint", "1 synced sprint to go"},
        {"three sprints", 0, 3, 8, 1, "3 / 1 synced sprint", std::nullopt},
        {"no completed project", 0, 0, 7, 0, "0 / 1 project", "1 project to go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Achievement> catalogue = achievementCatalogue(
            LifetimeStatistics{.lifetimeNetWords = c.lifetimeWords}, c.syncedSprints);
        ASSERT_EQ(catalogue.size(), 9u);
        const Achievement& entry = catalogue[c.index];
        EXPECT_EQ(entry.progress(), c.progress);
        EXPECT_EQ(entry.isUnlocked, entry.currentValue >= entry.threshold);
        EXPECT_EQ(entry.progressText(english), c.progressText);
        EXPECT_EQ(entry.remainingText(english), c.remaining);
    }
    // Every word entry stops at 1, however far beyond its threshold.
    for (const Achievement& entry :
         achievementCatalogue(LifetimeStatistics{.lifetimeNetWords = 12345678}, 0)) {
        if (entry.unit == AchievementUnit::words) {
            EXPECT_EQ(entry.progress(), 1) << entry.id;
        }
    }
    EXPECT_EQ(Achievement{}.progress(), 0);
}

TEST_F(ReportServiceTest, AchievementsReadTheStoredHistory) {
    std::vector<Achievement> achievements = service().achievements(0);
    ASSERT_EQ(achievements.size(), 9u);
    EXPECT_TRUE(std::none_of(achievements.begin(), achievements.end(),
                             [](const Achievement& a) { return a.isUnlocked; }));

    addDay(utc(2024, 6, 1), 1000);
    achievements = service().achievements(0);
    EXPECT_TRUE(achievements[0].isUnlocked);
    EXPECT_EQ(achievements[0].currentValue, 1000);
    EXPECT_FALSE(achievements[1].isUnlocked);
}

}  // namespace
}  // namespace lexmoor
