#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "app/QtTestApplication.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "charts/DistributionHistograms.h"
#include "charts/GoalPerformanceChart.h"
#include "charts/OutputOverTimeCharts.h"
#include "charts/ProductivityByLengthChart.h"
#include "charts/WorkBreakdownCharts.h"
#include "design/Theme.h"
#include "services/AppContainer.h"

namespace lexmoor::app::charts {
namespace {

using design::Theme;
using lexmoor::testing::renderTransparent;
using lexmoor::testing::saveArtifact;

// Probes at coordinates the chart's own scales give, on the chart view drawn alone into a
// transparent image (so a bar's or line's opacity is what it painted).
class ChartPixels : public ::testing::Test {
  protected:
    ChartPixels() { lexmoor::testing::qtTestApplication(); }

    // Lays the card out at the width and draws its chart view.
    QImage drawChart(AnalyticsCard& card, ChartView* chart, const QString& name) {
        card.resize(640, card.sizeHint().height());
        card.show();
        EXPECT_NE(chart, nullptr);
        if (!chart) {
            return {};
        }
        QImage image = renderTransparent(*chart);
        saveArtifact(image, name);
        return image;
    }

    static QColor at(const QImage& image, double x, double y) {
        return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    static bool near(const QColor& a, const QColor& b, double tolerance = 0.02) {
        return std::abs(a.redF() - b.redF()) <= tolerance &&
               std::abs(a.greenF() - b.greenF()) <= tolerance &&
               std::abs(a.blueF() - b.blueF()) <= tolerance &&
               std::abs(a.alphaF() - b.alphaF()) <= tolerance;
    }

    lexmoor::testing::ScreenFixture ground{{.timeZone = "Europe/Berlin", .locale = "en_US"}};
    CalendarContext calendar = ground.container().statistics()->calendar();
};

TEST_F(ChartPixels, HistogramBarsFillWithEmbersGradientAndAnEmptyBinKeepsItsBand) {
    SessionDurationHistogramChart card;
    card.setDistribution(
        {{{"0-10 min", 0, 10, 3}, {"10-20 min", 10, 20, 0}, {"20-30 min", 20, 30, 5}},
         {8, 15, 14, 8, 22, 1, 29},
         8});
    const QImage image = drawChart(card, card.chart(), "chart-probe-histogram");
    const ChartView& chart = *card.chart();
    EXPECT_EQ(chart.xCategories(), (std::vector<QString>{"0-10 min", "10-20 min", "20-30 min"}));
    ASSERT_EQ(chart.xLabels().size(), 3u);
    EXPECT_EQ(chart.xLabels()[1].text, "10-20 min");

    // Between the gradient's two ends: ember lightened at the top, ember itself at the bottom.
    const QColor ember = Theme::ember();
    for (const auto& [label, count] : {std::pair{"0-10 min", 3.0}, {"20-30 min", 5.0}}) {
        SCOPED_TRACE(label);
        const double x = *chart.xPosition(PlotValue::category(label));
        const double y =
            (*chart.yPosition(PlotValue::number(0)) + *chart.yPosition(PlotValue::number(count))) /
            2;
        const QColor centre = at(image, x, y);
        EXPECT_EQ(centre.alpha(), 255);
        EXPECT_GE(centre.redF(), ember.redF() - 0.01);
        EXPECT_LE(centre.redF(), ember.redF() + (1 - ember.redF()) * 0.15 + 0.01);
        EXPECT_GE(centre.greenF(), ember.greenF() - 0.01);
        EXPECT_LE(centre.greenF(), ember.greenF() + (1 - ember.greenF()) * 0.15 + 0.01);
        EXPECT_GE(centre.blueF(), ember.blueF() - 0.01);
        EXPECT_LE(centre.blueF(), ember.blueF() + (1 - ember.blueF()) * 0.15 + 0.01);
    }
    // The empty bin draws nothing just above its baseline.
    const double emptyX = *chart.xPosition(PlotValue::category("10-20 min"));
    EXPECT_EQ(at(image, emptyX, *chart.yPosition(PlotValue::number(0)) - 3).alpha(), 0);
}

TEST_F(ChartPixels, InsufficientLengthBandsLeaveNoGap) {
    SessionLengthProductivity data;
    data.minimumSampleSize = 3;
    const char* labels[] = {"<15 min", "15-30 min", "30-60 min", "60-90 min"};
    const bool sufficient[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SessionLengthProductivityBin bin;
        bin.label = labels[i];
        bin.isSufficient = sufficient[i];
        bin.sampleCount = sufficient[i] ? 5 : 1;
        bin.medianWordsPerHour = sufficient[i] ? 600.0 + 100 * i : 0;
        bin.p25WordsPerHour = bin.medianWordsPerHour - 100;
        bin.p75WordsPerHour = bin.medianWordsPerHour + 150;
        data.bins.push_back(bin);
    }
    ProductivityByLengthChart card;
    card.setData(data);
    const QImage image = drawChart(card, card.chart(), "chart-probe-length-bands");
    const ChartView& chart = *card.chart();
    EXPECT_EQ(chart.xCategories(), (std::vector<QString>{"<15 min", "30-60 min", "60-90 min"}));
    // Neighbouring bands sit one step apart: the missing band left no hole.
    const double first = *chart.xPosition(PlotValue::category("<15 min"));
    const double second = *chart.xPosition(PlotValue::category("30-60 min"));
    const double third = *chart.xPosition(PlotValue::category("60-90 min"));
    EXPECT_NEAR(second - first, third - second, 0.01);
    EXPECT_NEAR((first + third) / 2, chart.plotRect().center().x(), 0.01);
    for (const auto& [label, median] : {std::pair{"<15 min", 600.0}, {"60-90 min", 900.0}}) {
        const double x = *chart.xPosition(PlotValue::category(label));
        EXPECT_TRUE(near(at(image, x, *chart.yPosition(PlotValue::number(median))), Theme::ember()))
            << label;
        // The spread rule below the point, at 0.3 opacity.
        EXPECT_NEAR(at(image, x, *chart.yPosition(PlotValue::number(median - 60))).alphaF(), 0.3,
                    0.02)
            << label;
    }
}

TEST_F(ChartPixels, GoalPointsTakeTheirCategoryColourAndTheRuleIsDashedAt100) {
    GoalPerformanceHistory history;
    history.period = GoalPeriod::weekly;
    const double attainments[] = {100, 80, 79.9, 130, 50};
    for (int i = 0; i < 5; ++i) {
        GoalPeriodResult result;
        result.id = std::to_string(i);
        result.start = calendar.addingDays(7 * i, ground.local(2025, 1, 6));
        result.target = 1000;
        result.actual = attainments[i] * 10;
        history.results.push_back(result);
    }
    history.met = 2;
    history.missed = 3;
    history.successRate = 0.4;
    GoalPerformanceChart card(calendar);
    card.setHistory(history);
    const QImage image = drawChart(card, card.chart(), "chart-probe-goal");
    const ChartView& chart = *card.chart();

    const QColor expected[] = {GoalPerformanceChart::metGreen(), Theme::gold(), Theme::ember(),
                               GoalPerformanceChart::metGreen()};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(attainments[i]);
        const double x = *chart.xPosition(PlotValue::time(history.results[i].start));
        const double y = *chart.yPosition(PlotValue::number(attainments[i]));
        // Beside the centre, within the point's radius wherever its sprite rounds to.
        EXPECT_TRUE(near(at(image, x + 1, y - 1), expected[i]))
            << at(image, x + 1, y - 1).name(QColor::HexArgb).toStdString();
    }
    // 130 is plotted above the rule at 100, clear of it by more than the point's radius.
    const double rule = *chart.yPosition(PlotValue::number(100));
    const double radius = std::sqrt(48 / M_PI);
    EXPECT_LT(*chart.yPosition(PlotValue::number(130)) + radius, rule);

    // The rule at y(100) runs in dashes: between the first two points it turns on and off.
    const double from = *chart.xPosition(PlotValue::time(history.results[0].start)) + 8;
    const double to = *chart.xPosition(PlotValue::time(history.results[1].start)) - 8;
    int changes = 0;
    bool wasOn = at(image, from, rule).alpha() > 60;
    for (double x = from; x < to; x += 1) {
        const bool on = at(image, x, rule).alpha() > 60;
        changes += on != wasOn;
        wasOn = on;
    }
    EXPECT_GE(changes, 6);

    // The rule is in the secondary text colour of the scheme in force, through a switch too.
    const auto ruleColour = [&chart] {
        QCoreApplication::processEvents();  // the palette reaches the chart by posted events
        for (const Mark& mark : chart.data().marks) {
            if (const auto* rule = std::get_if<RuleMark>(&mark)) {
                return rule->color;
            }
        }
        return QColor();
    };
    {
        lexmoor::testing::ScopedApplicationScheme dark(design::ColorScheme::dark);
        EXPECT_EQ(ruleColour(), Theme::secondaryText(design::darkPalette()));
    }
    EXPECT_EQ(ruleColour(), Theme::secondaryText(design::lightPalette()));
}

ProjectPhaseEffort effortOf(const char* name) {
    ProjectPhaseEffort effort;
    effort.projectID = name;
    effort.projectName = name;
    effort.totalActiveSeconds = 1000;
    effort.slices = {{SessionType::drafting, 600, 0.6}, {SessionType::revising, 400, 0.4}};
    return effort;
}

WorkTypeProductivity itemOf(SessionType type) {
    WorkTypeProductivity item;
    item.type = type;
    item.medianWordsPerHour = 700;
    item.p25WordsPerHour = 500;
    item.p75WordsPerHour = 900;
    item.sampleCount = 6;
    item.isSufficient = true;
    return item;
}

TEST_F(ChartPixels, BreakdownChartsGrowWithTheirRowsAndTheEffortKeyListsEveryType) {
    struct Case {
        const char* name;
        int rows;
        int effortHeight;
        int workTypeHeight;
    };
    const Case cases[] = {
        {"one row", 1, 80, 100}, {"two rows", 2, 92, 100}, {"three rows", 3, 138, 120}};
    const SessionType types[] = {SessionType::drafting, SessionType::editing,
                                 SessionType::research};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ProjectPhaseEffort> efforts;
        std::vector<WorkTypeProductivity> items;
        for (int i = 0; i < c.rows; ++i) {
            efforts.push_back(effortOf(i == 0 ? "Novel" : i == 1 ? "Essay" : "Notes"));
            items.push_back(itemOf(types[i]));
        }
        PhaseEffortChart effort;
        effort.setEfforts(efforts);
        WorkTypeProductivityChart workType;
        workType.setItems(items);
        ASSERT_NE(effort.chart(), nullptr);
        ASSERT_NE(workType.chart(), nullptr);
        EXPECT_EQ(effort.chart()->height(), c.effortHeight);
        EXPECT_EQ(workType.chart()->height(), c.workTypeHeight);
        // Data of two session types, a key of all eight.
        effort.resize(640, effort.sizeHint().height());
        effort.show();
        EXPECT_EQ(effort.chart()->legend().size(), 8u);
    }

    // The slices stack along the row: drafting's violet-free ember from 0 to 60, revising's
    // violet from 60 to 100.
    PhaseEffortChart effort;
    effort.setEfforts({effortOf("Novel")});
    const QImage image = drawChart(effort, effort.chart(), "chart-probe-effort");
    const ChartView& chart = *effort.chart();
    const double row = *chart.yPosition(PlotValue::category("Novel"));
    EXPECT_TRUE(near(at(image, *chart.xPosition(PlotValue::number(30)), row), Theme::ember()));
    EXPECT_TRUE(near(at(image, *chart.xPosition(PlotValue::number(80)), row),
                     QColor::fromRgbF(0.55f, 0.40f, 0.78f)));
}

// The sample counts sit clear of the quartile lines, upright in one chart and lying in the
// other, and inside the chart.
TEST_F(ChartPixels, SampleCountsStayClearOfTheQuartileLines) {
    SessionLengthProductivity data;
    data.minimumSampleSize = 3;
    for (const char* label : {"<15 min", "15-30 min"}) {
        SessionLengthProductivityBin bin;
        bin.label = label;
        bin.isSufficient = true;
        bin.sampleCount = 12;
        bin.medianWordsPerHour = 700;
        bin.p25WordsPerHour = 300;
        bin.p75WordsPerHour = 1'400;
        data.bins.push_back(bin);
    }
    ProductivityByLengthChart length;
    length.setData(data);
    drawChart(length, length.chart(), "chart-probe-length-counts");
    WorkTypeProductivityChart workType;
    workType.setItems({itemOf(SessionType::drafting), itemOf(SessionType::editing)});
    drawChart(workType, workType.chart(), "chart-probe-work-type-counts");

    const auto check = [](const ChartView& chart, const QRectF& rule) {
        ASSERT_FALSE(chart.annotationLabels().empty());
        for (const AxisLabel& label : chart.annotationLabels()) {
            EXPECT_TRUE(label.text.startsWith(QStringLiteral("n="))) << label.text.toStdString();
            EXPECT_TRUE(QRectF(chart.rect()).contains(label.rect));
            EXPECT_FALSE(label.rect.intersects(rule)) << label.text.toStdString();
        }
    };
    {
        const ChartView& chart = *length.chart();
        const double x = *chart.xPosition(PlotValue::category("<15 min"));
        const double top = *chart.yPosition(PlotValue::number(1'400));
        const double bottom = *chart.yPosition(PlotValue::number(300));
        SCOPED_TRACE("by length");
        check(chart, QRectF(QPointF(x - 3, top), QPointF(x + 3, bottom)));
    }
    {
        const ChartView& chart = *workType.chart();
        const double y = *chart.yPosition(PlotValue::category(QStringLiteral("Drafting")));
        const double left = *chart.xPosition(PlotValue::number(500));
        const double right = *chart.xPosition(PlotValue::number(900));
        SCOPED_TRACE("by work type");
        // Only the first row's label can meet the first row's line.
        ASSERT_FALSE(chart.annotationLabels().empty());
        const AxisLabel& first = chart.annotationLabels().front();
        EXPECT_FALSE(first.rect.intersects(QRectF(QPointF(left, y - 3), QPointF(right, y + 3))));
    }
}

TEST_F(ChartPixels, VelocityLineStartsAtTheFirstAverageAndWeeklyBarsSpanTheirWeek) {
    ProjectVelocity daily{"alpha", VelocityGranularity::daily, {}};
    for (int day = 0; day < 6; ++day) {
        daily.points.push_back({ground.local(2025, 3, 3 + day), 300 + 40 * day,
                                day >= 2 ? std::optional(350.0 + 10 * day) : std::nullopt});
    }
    ProjectVelocityChart dailyCard(calendar);
    dailyCard.setVelocity(daily);
    const QImage lineImage = drawChart(dailyCard, dailyCard.chart(), "chart-probe-velocity-daily");
    const ChartView& dailyChart = *dailyCard.chart();
    const double startX =
        *dailyChart.xPosition(PlotValue::time(daily.points[2].date), CalendarUnit::day);
    const double startY = *dailyChart.yPosition(PlotValue::number(370));
    // Opaque where the line is, only the faint bar before its first point.
    EXPECT_EQ(at(lineImage, startX + 2, startY).alpha(), 255);
    EXPECT_LT(at(lineImage, startX - 3, startY).alpha(), 128);

    ProjectVelocity weekly{"alpha", VelocityGranularity::weekly, {}};
    // Mondays: weeks of the 3rd and the 17th of March, none for the 10th.
    weekly.points = {{ground.local(2025, 3, 3), 1200, std::nullopt},
                     {ground.local(2025, 3, 17), 900, std::nullopt}};
    ProjectVelocityChart weeklyCard(calendar);
    weeklyCard.setVelocity(weekly);
    const QImage image = drawChart(weeklyCard, weeklyCard.chart(), "chart-probe-velocity-weekly");
    const ChartView& chart = *weeklyCard.chart();
    const auto week =
        chart.xBin(PlotValue::time(ground.local(2025, 3, 19)), CalendarUnit::weekOfYear);
    ASSERT_TRUE(week);
    // The week of the 17th fills its seven days and stops at them.
    const double y = *chart.yPosition(PlotValue::number(450));
    EXPECT_GT(at(image, week->first + 1.5, y).alpha(), 0);
    EXPECT_GT(at(image, week->second - 1.5, y).alpha(), 0);
    EXPECT_EQ(at(image, week->first - 2, y).alpha(), 0);
    EXPECT_EQ(at(image, week->second + 2, y).alpha(), 0);
    const double plotDays = 21;
    EXPECT_NEAR((week->second - week->first) / chart.plotRect().width(), 7 / plotDays, 0.001);
}

}  // namespace
}  // namespace lexmoor::app::charts
