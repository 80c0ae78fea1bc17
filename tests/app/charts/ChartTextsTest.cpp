#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/QtTestApplication.h"
#include "app/support/ScreenFixture.h"
#include "charts/DistributionHistograms.h"
#include "charts/GoalPerformanceChart.h"
#include "charts/OutputOverTimeCharts.h"
#include "charts/ProductivityByLengthChart.h"
#include "charts/VariabilityChart.h"
#include "charts/WorkBreakdownCharts.h"
#include "model/CalendarTestSupport.h"

namespace lexmoor::app::charts {
namespace {

using lexmoor::testing::calendarIn;
using lexmoor::testing::utc;

// Every text a chart card shows or speaks, one per line, so a failure shows the difference.
std::string texts(const AnalyticsCard& card, const ChartView* chart, const KeyRow* keys = nullptr) {
    const AnalyticsCard::Fields& fields = card.fields();
    std::string out = "title: " + fields.title.toStdString() +
                      "\nsubtitle: " + fields.subtitle.value_or("(none)").toStdString() +
                      "\nempty: " + (fields.isEmpty ? fields.emptyMessage.toStdString() : "no") +
                      "\nsummary: [" +
                      fields.accessibilitySummary.value_or("(none)").toStdString() + "]";
    if (chart) {
        out += "\nx axis: " + chart->data().xAxis.title.toStdString() +
               "\ny axis: " + chart->data().yAxis.title.toStdString() + "\nlegend:";
        for (const QString& entry : chart->data().colors.domain) {
            out += " " + entry.toStdString();
        }
    }
    if (keys) {
        out += "\nkeys:";
        for (const KeyRow::Entry& entry : keys->entries()) {
            out += " " + entry.label.toStdString();
        }
    }
    return out;
}

// Texts in en_US, dates in Berlin: the fixture sets both before anything is drawn.
class ChartTexts : public ::testing::Test {
  protected:
    ChartTexts() { lexmoor::testing::qtTestApplication(); }

    lexmoor::testing::ScreenFixture ground{{.timeZone = "Europe/Berlin", .locale = "en_US"}};
    CalendarContext calendar = calendarIn("Europe/Berlin", 2);
};

std::vector<HistogramBin> bins(std::initializer_list<std::int64_t> counts) {
    std::vector<HistogramBin> made;
    int lower = 0;
    for (const std::int64_t count : counts) {
        made.push_back({std::to_string(lower) + "-" + std::to_string(lower + 10) + " min",
                        double(lower), double(lower + 10), count});
        lower += 10;
    }
    return made;
}

TEST_F(ChartTexts, DistributionHistograms) {
    struct Case {
        const char* name;
        std::function<std::string()> shown;
        std::string expected;
    };
    const Case cases[] = {
        {"duration, 42 sessions",
         [] {
             SessionDurationHistogramChart chart;
             chart.setDistribution({bins({3, 0, 39}), {42, 31.2, 23.5, 10, 40, 1, 180}, 42});
             return texts(chart, chart.chart(), chart.keyRow());
         },
         "title: Session duration\nsubtitle: How long your sessions actually last\nempty: no\n"
         "summary: [Session duration histogram. 42 sessions. Median 24 minutes, mean 31 "
         "minutes.]\nx axis: \ny axis: \nlegend:\nkeys: Median Mean"},
        {"duration, none",
         [] {
             SessionDurationHistogramChart chart;
             return texts(chart, chart.chart(), chart.keyRow());
         },
         "title: Session duration\nsubtitle: How long your sessions actually last\n"
         "empty: No completed sessions with a valid duration yet.\n"
         "summary: [Session duration histogram. 0 sessions. Median 0 minutes, mean 0 minutes.]"},
        {"daily output, net",
         [] {
             DailyOutputHistogramChart chart;
             chart.setDistribution(
                 {DailyOutputMetric::netWords, bins({4, 6}), {10, 900, 812.5, 0, 0, 0, 0}, 10});
             return texts(chart, chart.chart());
         },
         "title: Daily output distribution\nsubtitle: Net words per writing day\nempty: no\n"
         "summary: [Daily output histogram. 10 writing days. Median 813 words.]\nx axis: \n"
         "y axis: \nlegend:"},
        {"daily output, gross, none",
         [] {
             DailyOutputHistogramChart chart;
             chart.setDistribution({DailyOutputMetric::grossWorked, {}, {}, 0});
             return texts(chart, chart.chart());
         },
         "title: Daily output distribution\n"
         "subtitle: Gross words worked per writing day (estimated)\n"
         "empty: No writing days in this range.\n"
         "summary: [Daily output histogram. 0 writing days. Median 0 words.]"},
        {"cadence, none",
         [] {
             WritingCadenceHistogramChart chart;
             return texts(chart, chart.chart());
         },
         "title: Writing cadence\n"
         "subtitle: Time between the end of one session and the start of the next\n"
         "empty: Need at least two sessions to measure gaps.\n"
         "summary: [Writing cadence histogram. 0 gaps. Median 0 minutes.]"},
        {"cadence, -2.5 rounds away from zero",
         [] {
             WritingCadenceHistogramChart chart;
             chart.setCadence({bins({1}), {3, 0, -2.5, 0, 0, 0, 0}, 3});
             return texts(chart, chart.chart());
         },
         "title: Writing cadence\n"
         "subtitle: Time between the end of one session and the start of the next\nempty: no\n"
         "summary: [Writing cadence histogram. 3 gaps. Median -3 minutes.]\nx axis: \n"
         "y axis: \nlegend:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown(), c.expected);
    }
}

TEST_F(ChartTexts, StatsFiguresFollowEachHistogramsFormat) {
    struct Case {
        const char* name;
        std::function<DistributionStatsRow*(double)> row;
        double mean;
        QString shown;
    };
    SessionDurationHistogramChart duration;
    DailyOutputHistogramChart daily;
    WritingCadenceHistogramChart cadence;
    const auto durationRow = [&](double mean) {
        duration.setDistribution({bins({1}), {1, mean, 0, 0, 0, 0, 0}, 1});
        return duration.statsRow();
    };
    const Case cases[] = {
        {"duration 0.5", durationRow, 0.5, "1m"},
        {"duration 0.49", durationRow, 0.49, "0m"},
        {"daily 12345.6",
         [&](double mean) {
             daily.setDistribution(
                 {DailyOutputMetric::netWords, bins({1}), {1, mean, 0, 0, 0, 0, 0}, 1});
             return daily.statsRow();
         },
         12345.6, "12,346"},
        {"cadence 90",
         [&](double mean) {
             cadence.setCadence({bins({1}), {2, mean, 0, 0, 0, 0, 0}, 2});
             return cadence.statsRow();
         },
         90, "1h 30m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DistributionStatsRow* row = c.row(c.mean);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->figures().at(0).first, "Mean");
        EXPECT_EQ(row->figures().at(0).second, c.shown);
    }
}

SessionLengthProductivityBin band(const char* label, double median, std::int64_t samples,
                                  bool sufficient) {
    SessionLengthProductivityBin made;
    made.label = label;
    made.medianWordsPerHour = median;
    made.p25WordsPerHour = median * 0.8;
    made.p75WordsPerHour = median * 1.2;
    made.sampleCount = samples;
    made.isSufficient = sufficient;
    return made;
}

TEST_F(ChartTexts, ProductivityByLength) {
    struct Case {
        const char* name;
        SessionLengthProductivity data;
        std::string expected;
    };
    const Case cases[] = {
        {"two sufficient bands",
         {{band("<15 min", 500, 2, false), band("15-30 min", 839.5, 6, true),
           band("30-60 min", 712, 9, true)},
          3},
         "title: Productivity by session length\n"
         "subtitle: Median net words per active hour for each duration (minimum 3 sessions)\n"
         "empty: no\nsummary: [Productivity by session length. 15-30 min: 840 words per hour, "
         "6 sessions. 30-60 min: 712 words per hour, 9 sessions]\nx axis: \n"
         "y axis: words / hour\nlegend:"},
        {"no sufficient band",
         {{band("<15 min", 0, 2, false)}, 3},
         "title: Productivity by session length\n"
         "subtitle: Median net words per active hour for each duration (minimum 3 sessions)\n"
         "empty: Not enough sessions in any duration band yet.\n"
         "summary: [Productivity by session length. ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductivityByLengthChart chart;
        chart.setData(c.data);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

GoalPeriodResult period(Date start, double target, double actual) {
    GoalPeriodResult result;
    result.id = "g-" + std::to_string(start.secondsSince1970());
    result.start = start;
    result.target = target;
    result.actual = actual;
    return result;
}

TEST_F(ChartTexts, GoalPerformance) {
    GoalPerformanceHistory weekly;
    weekly.period = GoalPeriod::weekly;
    weekly.results = {period(utc(2025, 2, 2), 1000, 1300), period(utc(2025, 2, 9), 1000, 800)};
    weekly.met = 12;
    weekly.missed = 3;
    weekly.successRate = 0.8;
    weekly.medianAttainment = 130;
    weekly.longestSuccessRun = 7;
    GoalPerformanceHistory monthly;
    monthly.period = GoalPeriod::monthly;
    GoalPerformanceHistory daily;

    struct Case {
        const char* name;
        GoalPerformanceHistory history;
        std::string expected;
        std::vector<std::pair<QString, QString>> figures;
    };
    const Case cases[] = {
        {"weekly",
         weekly,
         "title: Goal performance\nsubtitle: Weekly attainment across completed periods\n"
         "empty: no\nsummary: [Goal performance. 12 met, 3 missed, success rate 80 percent.]\n"
         "x axis: \ny axis: % of target\nlegend:\nkeys: Met Close Missed",
         {{"Met", "12"},
          {"Missed", "3"},
          {"Success", "80%"},
          {"Median", "100%"},
          {"Best run", "7"}}},
        {"monthly, none",
         monthly,
         "title: Goal performance\nsubtitle: Monthly attainment across completed periods\n"
         "empty: No completed monthly goal periods yet.\n"
         "summary: [Goal performance. 0 met, 0 missed, success rate 0 percent.]",
         {{"Met", "0"}, {"Missed", "0"}, {"Success", "0%"}, {"Median", "0%"}, {"Best run", "0"}}},
        {"daily, none",
         daily,
         "title: Goal performance\nsubtitle: Daily attainment across completed periods\n"
         "empty: No completed daily goal periods yet.\n"
         "summary: [Goal performance. 0 met, 0 missed, success rate 0 percent.]",
         {{"Met", "0"}, {"Missed", "0"}, {"Success", "0%"}, {"Median", "0%"}, {"Best run", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoalPerformanceChart chart(calendar);
        chart.setHistory(c.history);
        EXPECT_EQ(texts(chart, chart.chart(), chart.keyRow()), c.expected);
        EXPECT_EQ(chart.summaryFigures(), c.figures);
    }

    // The categories at their edges, and a target of 0.
    struct Edge {
        double target;
        double actual;
        const char* category;
    };
    for (const Edge& edge : {Edge{100, 100, "Met"}, Edge{100, 80, "Close"},
                             Edge{1000, 799, "Missed"}, Edge{0, 50, "Missed"}}) {
        EXPECT_EQ(GoalPerformanceChart::category(period(Date(0), edge.target, edge.actual)),
                  edge.category)
            << edge.target << " " << edge.actual;
    }
}

ProjectPhaseEffort effort(const char* name, double seconds,
                          std::vector<std::pair<SessionType, double>> shares) {
    ProjectPhaseEffort made;
    made.projectID = name;
    made.projectName = name;
    made.totalActiveSeconds = seconds;
    for (const auto& [type, fraction] : shares) {
        made.slices.push_back({type, seconds * fraction, fraction});
    }
    return made;
}

TEST_F(ChartTexts, PhaseEffort) {
    const std::string legend =
        "legend: Drafting Editing Revising Proofreading Research Planning Other Unknown";
    struct Case {
        const char* name;
        std::vector<ProjectPhaseEffort> efforts;
        std::string expected;
    };
    const Case cases[] = {
        {"two projects and one without time",
         {effort("Novel", 3600, {{SessionType::drafting, 0.7}, {SessionType::editing, 0.3}}),
          effort("Idle", 0, {}), effort("Essay", 600, {{SessionType::research, 1.0}})},
         "title: Effort by phase\nsubtitle: Share of active time per session type\nempty: no\n"
         "summary: [Novel: Drafting 70 percent, Editing 30 percent. Essay: Research 100 "
         "percent]\nx axis: % of active time\ny axis: \n" +
             legend},
        {"an eighth rounds up",
         {effort("Notes", 800, {{SessionType::planning, 0.125}, {SessionType::other, 0.875}})},
         "title: Effort by phase\nsubtitle: Share of active time per session type\nempty: no\n"
         "summary: [Notes: Planning 13 percent, Other 88 percent]\nx axis: % of active time\n"
         "y axis: \n" +
             legend},
        {"no active time",
         {effort("Idle", 0, {})},
         "title: Effort by phase\nsubtitle: Share of active time per session type\n"
         "empty: No active time recorded for these projects.\nsummary: []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhaseEffortChart chart;
        chart.setEfforts(c.efforts);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

WorkTypeProductivity workType(SessionType type, std::optional<double> median, std::int64_t samples,
                              bool sufficient) {
    WorkTypeProductivity made;
    made.type = type;
    made.medianWordsPerHour = median;
    made.meanWordsPerHour = 99999;
    made.p25WordsPerHour = median ? std::optional(*median * 0.8) : std::nullopt;
    made.p75WordsPerHour = median ? std::optional(*median * 1.2) : std::nullopt;
    made.sampleCount = samples;
    made.isSufficient = sufficient;
    return made;
}

TEST_F(ChartTexts, WorkTypeProductivity) {
    struct Case {
        const char* name;
        std::vector<WorkTypeProductivity> items;
        std::string expected;
    };
    const Case cases[] = {
        {"two sufficient, one without median, one too small",
         {workType(SessionType::drafting, 849.5, 12, true),
          workType(SessionType::editing, 310, 4, true),
          workType(SessionType::revising, std::nullopt, 5, true),
          workType(SessionType::research, 400, 2, false)},
         "title: Productivity by work type\nsubtitle: Median net words per active hour "
         "(descriptive, not a ranking of value)\nempty: no\nsummary: [Drafting: median 850 words "
         "per hour, 12 sessions. Editing: median 310 words per hour, 4 sessions]\n"
         "x axis: words / hour\ny axis: \nlegend:"},
        {"none sufficient",
         {workType(SessionType::research, 400, 2, false)},
         "title: Productivity by work type\nsubtitle: Median net words per active hour "
         "(descriptive, not a ranking of value)\nempty: Not enough sessions of any type yet.\n"
         "summary: []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkTypeProductivityChart chart;
        chart.setItems(c.items);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

TEST_F(ChartTexts, CumulativeOutput) {
    struct Case {
        const char* name;
        std::vector<CumulativeOutputPoint> points;
        CumulativeOutputMetric metric;
        std::string expected;
    };
    const Case cases[] = {
        {"two points, net",
         {{utc(2025, 3, 2, 23), 400}, {utc(2025, 3, 3, 23), 950}},
         CumulativeOutputMetric::netWords,
         "title: Cumulative lifetime output\nsubtitle: Net manuscript words, cumulated\n"
         "empty: no\nsummary: [Cumulative output. Total 950 words by Mar 4, 2025.]\nx axis: \n"
         "y axis: cumulative words\nlegend:"},
        {"one point, gross",
         {{utc(2025, 3, 3, 23), 950}},
         CumulativeOutputMetric::grossWorked,
         "title: Cumulative lifetime output\n"
         "subtitle: Gross words worked (estimated), cumulated\nempty: No writing history yet.\n"
         "summary: [Cumulative output. Total 950 words by Mar 4, 2025.]"},
        {"none",
         {},
         CumulativeOutputMetric::netWords,
         "title: Cumulative lifetime output\nsubtitle: Net manuscript words, cumulated\n"
         "empty: No writing history yet.\nsummary: [Cumulative output. No data.]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CumulativeOutputChart chart(calendar);
        chart.setPoints(c.points, c.metric);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

TEST_F(ChartTexts, ProjectVelocity) {
    struct Case {
        const char* name;
        ProjectVelocity velocity;
        std::string expected;
    };
    const Case cases[] = {
        {"weekly with a rolling average",
         {"p",
          VelocityGranularity::weekly,
          {{utc(2025, 3, 2, 23), 400, std::nullopt}, {utc(2025, 3, 9, 23), 850, 625.0}}},
         "title: Project velocity\nsubtitle: Words per week with a rolling average\nempty: no\n"
         "summary: [Project velocity. Latest period 850 words.]\nx axis: \ny axis: words\n"
         "legend:"},
        {"daily without",
         {"p",
          VelocityGranularity::daily,
          {{utc(2025, 3, 2, 23), 400, std::nullopt}, {utc(2025, 3, 3, 23), 120, std::nullopt}}},
         "title: Project velocity\nsubtitle: Words per day\nempty: no\n"
         "summary: [Project velocity. Latest period 120 words.]\nx axis: \ny axis: words\n"
         "legend:"},
        {"one point",
         {"p", VelocityGranularity::daily, {{utc(2025, 3, 2, 23), 400, std::nullopt}}},
         "title: Project velocity\nsubtitle: Words per day\n"
         "empty: Not enough project activity in this range.\n"
         "summary: [Project velocity. Latest period 400 words.]"},
        {"none",
         {"p", VelocityGranularity::daily, {}},
         "title: Project velocity\nsubtitle: Words per day\n"
         "empty: Not enough project activity in this range.\n"
         "summary: [Project velocity. No data.]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectVelocityChart chart(calendar);
        chart.setVelocity(c.velocity);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

VariabilityPoint variability(int day, double deviation, std::optional<double> coefficient) {
    return {utc(2025, 3, day, 23), 7, 500, deviation, coefficient};
}

TEST_F(ChartTexts, OutputVariability) {
    struct Case {
        const char* name;
        OutputVariability series;
        std::string expected;
    };
    const Case cases[] = {
        {"no points",
         {7, {}, true},
         "title: Output variability\nsubtitle: Rolling 7-writing-day standard deviation\n"
         "empty: Need at least 7 writing days for this window.\n"
         "summary: [Output variability. Not enough data.]"},
        {"coefficients on the last two of five",
         {7,
          {variability(1, 10, std::nullopt), variability(2, 11, std::nullopt),
           variability(3, 12, std::nullopt), variability(4, 13, 0.3), variability(5, 14, 0.4249)},
          true},
         "title: Output variability\nsubtitle: Rolling 7-writing-day coefficient of variation "
         "(lower is steadier)\nempty: no\n"
         "summary: [Output variability. Latest coefficient of variation 0.42.]\nx axis: \n"
         "y axis: coefficient of variation\nlegend:"},
        {"no coefficients",
         {7, {variability(1, 99, std::nullopt), variability(2, 123.456, std::nullopt)}, true},
         "title: Output variability\nsubtitle: Rolling 7-writing-day standard deviation\n"
         "empty: no\nsummary: [Output variability. Latest standard deviation 123.46.]\n"
         "x axis: \ny axis: std. deviation (words)\nlegend:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VariabilityChart chart(calendar);
        chart.setSeries(c.series);
        EXPECT_EQ(texts(chart, chart.chart()), c.expected);
    }
}

}  // namespace
}  // namespace lexmoor::app::charts
