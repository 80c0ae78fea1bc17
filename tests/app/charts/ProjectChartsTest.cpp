#include <QLabel>

#include <algorithm>
#include <limits>
#include <string>

#include "app/charts/ChartProbes.h"
#include "app/support/Grab.h"
#include "charts/CareerOutputChart.h"
#include "charts/ChartStyle.h"
#include "charts/DocumentWordCountChart.h"
#include "charts/MilestoneTimeline.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/ProjectionCharts.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {
namespace {

using design::Theme;
using lexmoor::testing::renderTransparent;
using lexmoor::testing::saveArtifact;
using namespace probes;

class ProjectCharts : public ChartSuite {
  protected:
    static double x(const ChartView& chart, Date date) {
        return *chart.xPosition(PlotValue::time(date));
    }
    static double y(const ChartView& chart, double value) {
        return *chart.yPosition(PlotValue::number(value));
    }
    template <class M>
    static std::vector<const M*> marksOf(const ChartView& chart) {
        std::vector<const M*> found;
        for (const Mark& mark : chart.data().marks) {
            if (const auto* m = std::get_if<M>(&mark)) {
                found.push_back(m);
            }
        }
        return found;
    }
};

CompletionProjection projection(const char* label, std::optional<Date> date, bool sufficient) {
    CompletionProjection made;
    made.label = label;
    made.projectedDate = date;
    made.isSufficient = sufficient;
    return made;
}

TEST_F(ProjectCharts, ProjectionsNeedATargetASufficientPaceAndADate) {
    const std::vector<CumulativePoint> cumulative{
        {day(1, 1), 10'000}, {day(2, 1), 30'000}, {day(3, 1), 50'000}};
    const std::vector<CompletionProjection> projections{
        projection("7-day pace", day(6, 1), true), projection("30-day pace", day(7, 1), false),
        projection("Project average", std::nullopt, true),
        // Before the last point: drawn backwards in time all the same.
        projection("Backwards", day(2, 15), true)};

    ProjectionConeChart chart;
    chart.setHeight(240);
    chart.setData(cumulative, std::nullopt, projections, calendar());
    EXPECT_EQ(marksOf<LineMark>(chart).size(), 1u);
    EXPECT_TRUE(marksOf<RuleMark>(chart).empty());
    EXPECT_TRUE(chart.data().annotations.empty());

    chart.setData({}, 80'000, projections, calendar());
    EXPECT_TRUE(marksOf<RuleMark>(chart).empty());
    EXPECT_TRUE(chart.data().annotations.empty());
    EXPECT_EQ(marksOf<LineMark>(chart).size(), 1u);

    chart.setData(cumulative, 80'000, projections, calendar());
    const QImage image = renderTransparent(chart, QSize(480, 240));
    saveArtifact(image, QStringLiteral("chart-probe-projection"));
    ASSERT_EQ(chart.data().annotations.size(), 1u);
    EXPECT_EQ(chart.data().annotations[0].text, "Target 80,000");
    std::vector<std::string> drawn;
    for (const CompletionProjection& shown : chart.drawnProjections()) {
        drawn.push_back(shown.label);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"7-day pace", "Backwards"}));
    const auto lines = marksOf<LineMark>(chart);
    ASSERT_EQ(lines.size(), 3u);
    for (const LineMark* line : {lines[1], lines[2]}) {
        ASSERT_EQ(line->points.size(), 2u);
        EXPECT_EQ(line->points[0].x.value, day(3, 1).secondsSince1970());
        EXPECT_EQ(line->points[0].y.value, 50'000);
        EXPECT_EQ(line->points[1].y.value, 80'000);
        EXPECT_EQ(line->dashes, (std::vector<double>{3, 3}));
    }
    // The target rule runs dashed across the plot at y(80,000).
    const double rule = y(chart, 80'000);
    int changes = 0;
    bool wasOn = at(image, chart.plotRect().left() + 1, rule).alpha() > 40;
    for (double px = chart.plotRect().left() + 1; px < chart.plotRect().right() - 1; ++px) {
        const bool on = at(image, px, rule).alpha() > 40;
        changes += on != wasOn;
        wasOn = on;
    }
    EXPECT_GE(changes, 20);
    EXPECT_EQ(chart.accessibleName(), "Date, Words, Target");
}

TEST_F(ProjectCharts, BurnDownRemainingWordsSaturateAndNeverGoBelowZero) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> cases[] = {
        {80'000, 30'000, 50'000}, {80'000, 90'000, 0}, {0, 1'234, 0},
        {kMax, -5, kMax},         {kMin, 5, 0},        {5, kMin, kMax}};
    for (const auto& [target, words, remaining] : cases) {
        EXPECT_EQ(BurnDownChart::remaining(target, words), remaining) << target << " " << words;
    }

    BurnDownChart chart;
    chart.setHeight(220);
    chart.setData({{day(1, 1), 10'000}, {day(2, 1), 85'000}}, 80'000,
                  {{day(1, 1), 10'000}, {day(4, 1), 80'000}}, calendar());
    const QImage image = renderTransparent(chart, QSize(480, 220));
    saveArtifact(image, QStringLiteral("chart-probe-burn-down"));
    const auto lines = marksOf<LineMark>(chart);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points[1].y.value, 0);
    EXPECT_EQ(lines[1]->points[1].y.value, 0);
    EXPECT_EQ(lines[0]->color, Theme::ember());
    EXPECT_EQ(lines[1]->color, Theme::gold());
    EXPECT_EQ(chart.data().colors.domain, (std::vector<QString>{"Actual", "Required"}));
    EXPECT_EQ(chart.data().yAxis.title, "words remaining");
    // Halfway between its first two points the actual line passes 35,000 remaining, in ember.
    const double middle = (x(chart, day(1, 1)) + x(chart, day(2, 1))) / 2;
    EXPECT_TRUE(near(withAlpha(at(image, middle, y(chart, 35'000)), 1), Theme::ember(), 0.05));
}

Milestone milestone(const char* title, std::optional<Date> completed) {
    Milestone made;
    made.title = title;
    made.completedAt = completed;
    return made;
}

TEST_F(ProjectCharts, MilestonesSortByDateKeepingTiesInTheirOrderAndJoinAllButTheLastTitle) {
    struct Case {
        const char* name;
        std::optional<Date> started;
        std::optional<Date> completed;
        std::vector<Milestone> milestones;
        std::optional<Date> projected;
        std::vector<std::string> expected;
        std::vector<bool> connectors;
    };
    const Case cases[] = {
        {"nothing dated",
         std::nullopt,
         std::nullopt,
         {milestone("Open", std::nullopt)},
         std::nullopt,
         {},
         {}},
        {"before the start, ties after it, open ones left out",
         day(2, 1),
         std::nullopt,
         {milestone("Outline", day(1, 20)), milestone("Open", std::nullopt),
          milestone("Kick-off", day(2, 1))},
         day(9, 1),
         {"Outline", "Started", "Kick-off", "Projected completion"},
         {true, true, true, false}},
        {"completed: no projection, a title equal to the last is not joined",
         day(1, 1),
         day(5, 1),
         {milestone("Completed", day(3, 1)), milestone("Draft", day(2, 1))},
         day(9, 1),
         {"Started", "Draft", "Completed", "Completed"},
         {true, true, false, false}},
        {"one entry, no connector",
         std::nullopt,
         day(5, 1),
         {},
         std::nullopt,
         {"Completed"},
         {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.startedAt = c.started;
        project.completedAt = c.completed;
        MilestoneTimeline timeline;
        timeline.setData(project, c.milestones, c.projected);
        std::vector<std::string> titles;
        std::vector<bool> connectors;
        for (std::size_t i = 0; i < timeline.shown().size(); ++i) {
            titles.push_back(timeline.shown()[i].title.toStdString());
            connectors.push_back(timeline.hasConnectorAfter(i));
        }
        EXPECT_EQ(titles, c.expected);
        EXPECT_EQ(connectors, c.connectors);
        bool saysNone = false;
        for (const QLabel* label : timeline.findChildren<QLabel*>()) {
            saysNone = saysNone || label->text() == "No milestones yet.";
        }
        EXPECT_EQ(saysNone, c.expected.empty());
    }
    const auto projected = MilestoneTimeline::entries({}, {}, day(9, 1));
    ASSERT_EQ(projected.size(), 1u);
    EXPECT_FALSE(projected[0].done);
}

TEST_F(ProjectCharts, MixNamesSortByCodePointAndTakePaletteColoursByPosition) {
    const Date first = day(3, 3);
    ProjectMixChart chart;
    chart.setHeight(220);
    chart.setData({{"2025-03-03", first, "b", 40},
                   {"2025-03-03", first, std::nullopt, 50},
                   {"2025-03-03", first, "a", 100},
                   {"2025-03-04", day(3, 4), "a", 100},
                   {"2025-03-04", day(3, 4), "gone", 10}},
                  {{"a", "Alpha"}, {"b", "beta"}}, calendar());
    EXPECT_EQ(chart.projectNames(),
              (std::vector<QString>{"Alpha", "Project", "Unassigned", "beta"}));
    const std::vector<QColor>& palette = ChartStyle::palette();
    EXPECT_EQ(chart.data().colors.range,
              (std::vector<QColor>{palette[0], palette[1], palette[2], palette[3]}));
    // One area per name, stacked in name order on the day's centre.
    EXPECT_EQ(marksOf<AreaMark>(chart).size(), 4u);
    const QImage image = renderTransparent(chart, QSize(480, 220));
    saveArtifact(image, QStringLiteral("chart-probe-project-mix"));
    const double centre = *chart.xPosition(PlotValue::time(first), CalendarUnit::day);
    const double probe = centre + 1;
    EXPECT_TRUE(near(at(image, probe, y(chart, 50)), palette[0]));   // Alpha 0…100
    EXPECT_TRUE(near(at(image, probe, y(chart, 125)), palette[2]));  // Unassigned 100…150
    EXPECT_TRUE(near(at(image, probe, y(chart, 170)), palette[3]));  // beta 150…190
    EXPECT_EQ(at(image, probe, y(chart, 190) - 3).alpha(), 0);

    std::vector<ProjectDayWords> nine;
    std::map<std::string, std::string> names;
    for (int i = 0; i < 9; ++i) {
        const std::string id(1, static_cast<char>('a' + i));
        nine.push_back({"2025-03-03", first, id, 10});
        names.emplace(id, "Name " + id);
    }
    chart.setData(nine, names, calendar());
    ASSERT_EQ(chart.data().colors.range.size(), 9u);
    EXPECT_EQ(chart.data().colors.range[8], Theme::ember());
    EXPECT_EQ(chart.accessibleName(), "Date, Words");
}

TEST_F(ProjectCharts, CareerTypesTakeColoursByTheirStoredValuesOrder) {
    CareerOutputChart chart;
    chart.setHeight(220);
    chart.setData({{"2024", ProjectType::shortStory, 800},
                   {"2024", ProjectType::novel, 5'000},
                   {"2025", ProjectType::novel, 1'000}});
    EXPECT_EQ(chart.typeLabels(), (std::vector<QString>{"Novel", "Short Story"}));
    EXPECT_EQ(chart.data().colors.range, ChartStyle::paletteRange(2));

    std::vector<YearTypeWords> all;
    for (const ProjectType type : allCases<ProjectType>()) {
        all.push_back({"2023", type, 100});
    }
    all.push_back({"2022", ProjectType::article, 300});
    chart.setData(all);
    EXPECT_EQ(chart.typeLabels(),
              (std::vector<QString>{"Academic", "Article", "Collection", "Nonfiction", "Novel",
                                    "Novella", "Other", "Screenplay", "Short Story"}));
    // Years keep the data's order; the ninth type shares ember with the first.
    EXPECT_EQ(chart.xCategories(), (std::vector<QString>{"2023", "2022"}));
    EXPECT_EQ(chart.data().colors.range[8], Theme::ember());

    chart.setData({{"2024", ProjectType::novel, 500},
                   {"2024", ProjectType::article, 300},
                   {"2024", ProjectType::shortStory, 200}});
    const QImage image = renderTransparent(chart, QSize(400, 220));
    saveArtifact(image, QStringLiteral("chart-probe-career"));
    const double bar = *chart.xPosition(PlotValue::category("2024"));
    const std::vector<QColor>& palette = ChartStyle::palette();
    EXPECT_TRUE(near(at(image, bar, y(chart, 250)), palette[1]));  // Novel 0…500, gold
    EXPECT_TRUE(near(at(image, bar, y(chart, 650)), palette[0]));  // Article 500…800, ember
    EXPECT_TRUE(near(at(image, bar, y(chart, 900)), palette[2]));  // Short Story, teal
}

// A short history keeps the bar width of a week's seven bands, its bars in the middle; a long
// one narrows them to fit.
TEST_F(ProjectCharts, CareerBarsKeepAWeekdaysWidthWhateverFewYearsThereAre) {
    for (const int years : {1, 2, 7, 12}) {
        SCOPED_TRACE(years);
        std::vector<YearTypeWords> points;
        for (int year = 0; year < years; ++year) {
            points.push_back({std::to_string(2010 + year), ProjectType::novel, 1'000});
        }
        CareerOutputChart chart;
        chart.setHeight(220);
        chart.setData(points);
        const QImage image = renderTransparent(chart, QSize(700, 220));
        saveArtifact(image, QStringLiteral("chart-probe-career-%1").arg(years));
        const QRectF plot = chart.plotRect();
        // Painted pixels across the middle of the bars, and where they start and end.
        const int row = static_cast<int>(y(chart, 430));
        std::vector<int> inked;
        for (int column = static_cast<int>(plot.left()); column < plot.right(); ++column) {
            if (qAlpha(image.pixel(column, row)) > 128) {
                inked.push_back(column);
            }
        }
        ASSERT_FALSE(inked.empty());
        const double band = plot.width() / std::max(years, 7) * 0.8;
        EXPECT_NEAR(static_cast<double>(inked.size()) / years, band, 2.0);
        // As much room before the first bar as after the last.
        EXPECT_NEAR(inked.front() - plot.left(), plot.right() - 1 - inked.back(), 2.0);
    }
}

TEST_F(ProjectCharts, ComparisonFiguresAreGroupedCountsOrShortDurations) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::tuple<double, bool, std::string> cases[] = {
        {1234.5, false, "1,235"}, {-0.5, false, "-1"},       {0, false, "0"},
        {7500, true, "2h 5m"},    {42, true, "42s"},         {nan, false, "\u2014"},
        {1e19, false, "\u2014"},  {-1e300, false, "\u2014"},
    };
    for (const auto& [value, isTime, text] : cases) {
        EXPECT_EQ(ProjectComparisonChart::valueText(value, isTime).toStdString(), text) << value;
    }

    ProjectComparisonChart chart;
    chart.setHeight(160);
    chart.setData({{"Alpha", 48'250}, {"Gamma", 12'040}}, false);
    const QImage image = renderTransparent(chart, QSize(400, 160));
    saveArtifact(image, QStringLiteral("chart-probe-comparison"));
    ASSERT_EQ(chart.data().annotations.size(), 2u);
    EXPECT_EQ(chart.data().annotations[0].text, "48,250");
    // The bars fill with ember's gradient: ember, lightened a little towards the top.
    const QColor bar = at(image, *chart.xPosition(PlotValue::category("Gamma")), y(chart, 6'000));
    EXPECT_TRUE(near(bar, Theme::ember(), 0.12)) << bar.name(QColor::HexArgb).toStdString();
    // The tallest bar's figure stays inside the chart.
    EXPECT_GT(y(chart, 48'250) - QFontMetricsF(chart.data().labelFont).height() - 4, 0);
    EXPECT_EQ(chart.accessibleName(), "Project, Value");
}

TEST_F(ProjectCharts, DocumentsOfOneNameDrawTwoLinesInTheirPositionsColours) {
    const std::vector<DocumentWordSeries> series{
        {"doc-a", "Chapter 1", {{day(3, 1), 100}, {day(3, 5), 100}}},
        {"doc-b", "Chapter 1", {{day(3, 1), 500}, {day(3, 5), 500}}},
        {"doc-c", "Notes", {}},
    };
    DocumentWordCountChart chart;
    chart.setHeight(220);
    chart.setData(series, calendar());
    const QImage image = renderTransparent(chart, QSize(480, 220));
    saveArtifact(image, QStringLiteral("chart-probe-documents"));
    const auto lines = marksOf<LineMark>(chart);
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<QColor>& palette = ChartStyle::palette();
    EXPECT_EQ(lines[0]->color, palette[0]);
    EXPECT_EQ(lines[1]->color, palette[1]);
    EXPECT_EQ(chart.data().colors.domain,
              (std::vector<QString>{"Chapter 1", "Chapter 1", "Notes"}));
    ASSERT_EQ(chart.legend().size(), 3u);
    EXPECT_EQ(chart.legend()[1].color, palette[1]);
    const double middle = x(chart, day(3, 3));
    EXPECT_TRUE(near(withAlpha(at(image, middle, y(chart, 100)), 1), palette[0], 0.05));
    EXPECT_TRUE(near(withAlpha(at(image, middle, y(chart, 500)), 1), palette[1], 0.05));
}

}  // namespace
}  // namespace lexmoor::app::charts
