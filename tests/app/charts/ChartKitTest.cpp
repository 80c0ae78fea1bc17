#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "app/QtTestApplication.h"
#include "charts/kit/BandScale.h"
#include "charts/kit/ChartView.h"
#include "charts/kit/Legend.h"
#include "charts/kit/LinePath.h"
#include "charts/kit/LinearScale.h"
#include "charts/kit/Stacking.h"
#include "charts/kit/Ticks.h"
#include "charts/kit/TimeScale.h"
#include "model/CalendarTestSupport.h"

namespace lexmoor::app::charts {
namespace {

using lexmoor::testing::calendarIn;
using lexmoor::testing::utc;

TEST(ChartTicks, StepsOfOneTwoTwoAndAHalfOrFiveCoverTheRangeInAboutFive) {
    struct Case {
        const char* name;
        double lower;
        double upper;
        std::vector<double> ticks;
        int decimals;
    };
    const Case cases[] = {
        {"0 to 1234", 0, 1234, {0, 250, 500, 750, 1000, 1250}, 0},
        {"0 to 0 widens to one unit", 0, 0, {0, 0.25, 0.5, 0.75, 1}, 2},
        {"-300 to 1200", -300, 1200, {-500, 0, 500, 1000, 1500}, 0},
        {"reversed", 1234, 0, {0, 250, 500, 750, 1000, 1250}, 0},
        {"small fractions", 0, 0.07, {0, 0.02, 0.04, 0.06, 0.08}, 2},
        {"not a number counts as 0", std::nan(""), 4, {0, 1, 2, 3, 4}, 0},
        {"a sum a hair above 100",
         0,
         0.7 * 100 + 0.2 * 100 + 0.1 * 100 + 1e-12,
         {0, 25, 50, 75, 100},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NiceTicks ticks = niceTicks(c.lower, c.upper);
        ASSERT_EQ(ticks.values.size(), c.ticks.size());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_DOUBLE_EQ(ticks.values[i], c.ticks[i]) << i;
        }
        EXPECT_EQ(ticks.decimals, c.decimals);
        EXPECT_DOUBLE_EQ(ticks.lower, c.ticks.front());
        EXPECT_DOUBLE_EQ(ticks.upper, c.ticks.back());
    }
}

// Counts (every value whole, or no value at all) never get ticks between whole numbers; any
// fraction among the values keeps the finer steps.
TEST(ChartTicks, CountsTakeWholeSteps) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {"no values", {}, {0, 1}},
        {"all zero", {0, 0, 0}, {0, 1}},
        {"a count of one", {1}, {0, 1}},
        {"a count of three", {3, 1}, {0, 1, 2, 3}},
        {"counts to 1234", {1234}, {0, 250, 500, 750, 1000, 1250}},
        {"a fraction", {0.5}, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinearScale scale = LinearScale::including(c.values);
        const NiceTicks& ticks = scale.ticks();
        ASSERT_EQ(ticks.values.size(), c.ticks.size());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_DOUBLE_EQ(ticks.values[i], c.ticks[i]) << i;
        }
    }
}

TEST(ChartTicks, DateTicksTakeTheFinestCalendarUnitThatFits) {
    const CalendarContext calendar = calendarIn("Europe/Berlin", 2);
    struct Case {
        const char* name;
        Date lower;
        Date upper;
        DateTickUnit unit;
        int step;
        Date first;
    };
    const Case cases[] = {
        // Monday 10 March 2025 is the first week start after Wednesday 5 March.
        {"a month in weeks", utc(2025, 3, 5), utc(2025, 4, 2), DateTickUnit::week, 1,
         utc(2025, 3, 9, 23)},
        {"four days in days", utc(2025, 3, 5, 12), utc(2025, 3, 9), DateTickUnit::day, 1,
         utc(2025, 3, 5, 23)},
        {"a year in quarters", utc(2024, 1, 15), utc(2025, 1, 15), DateTickUnit::month, 3,
         utc(2024, 3, 31, 22)},
        {"ten years in two-year steps", utc(2015, 6, 1), utc(2025, 6, 1), DateTickUnit::year, 2,
         utc(2015, 12, 31, 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTicks ticks = dateTicks(calendar, c.lower, c.upper);
        EXPECT_EQ(ticks.unit, c.unit);
        EXPECT_EQ(ticks.step, c.step);
        ASSERT_FALSE(ticks.values.empty());
        EXPECT_LE(ticks.values.size(), 6u);
        EXPECT_EQ(ticks.values.front().secondsSince1970(), c.first.secondsSince1970());
        for (const Date tick : ticks.values) {
            EXPECT_TRUE(tick >= c.lower && tick <= c.upper);
        }
    }
}

TEST(ChartStacking, PositivesGoUpAndNegativesDownPerBinInMarkOrder) {
    const std::vector<StackInput> inputs{
        {"a", 3}, {"a", -2}, {"b", 5}, {"a", 4}, {"a", std::nan("")}, {"b", -1},
    };
    const std::vector<StackSpan> expected{
        {0, 3}, {-2, 0}, {0, 5}, {3, 7}, {7, 7}, {-1, 0},
    };
    EXPECT_EQ(stack(inputs), expected);
}

TEST(ChartTimeBins, DaysSpanTheirRealHoursAndWeeksStartOnTheCalendarsFirstWeekday) {
    struct Case {
        const char* name;
        int firstWeekday;
        CalendarUnit unit;
        Date inside;
        Date start;
        double hours;
    };
    const Case cases[] = {
        {"spring forward, 23 hours", 2, CalendarUnit::day, utc(2024, 3, 31, 10),
         utc(2024, 3, 30, 23), 23},
        {"fall back, 25 hours", 2, CalendarUnit::day, utc(2024, 10, 27, 10), utc(2024, 10, 26, 22),
         25},
        {"an ordinary day", 2, CalendarUnit::day, utc(2025, 3, 12, 8), utc(2025, 3, 11, 23), 24},
        // Wednesday 12 March 2025: Sunday weeks from the 9th, Monday weeks from the 10th.
        {"week from Sunday", 1, CalendarUnit::weekOfYear, utc(2025, 3, 12, 8), utc(2025, 3, 8, 23),
         168},
        {"week from Monday", 2, CalendarUnit::weekOfYear, utc(2025, 3, 12, 8), utc(2025, 3, 9, 23),
         168},
        {"week over the spring change", 2, CalendarUnit::weekOfYear, utc(2024, 3, 28, 8),
         utc(2024, 3, 24, 23), 167},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bin =
            TimeScale::bin(calendarIn("Europe/Berlin", c.firstWeekday), c.unit, c.inside);
        ASSERT_TRUE(bin);
        EXPECT_EQ(bin->start.secondsSince1970(), c.start.secondsSince1970());
        EXPECT_EQ(bin->duration(), c.hours * 3600);
    }
}

TEST(ChartBandScale, CategoriesKeepFirstSeenOrderAndSubBandsSplitTheBand) {
    BandScale scale;
    for (const char* name : {"b", "a", "b", "c"}) {
        scale.add(name);
    }
    EXPECT_EQ(scale.domain(), (std::vector<QString>{"b", "a", "c"}));
    scale.setRange(0, 290);
    // 3 bands, 0.2 inner and 0.1 outer padding: a step of 290 / (3 - 0.2 + 0.2) = 96.67.
    EXPECT_NEAR(scale.step(), 96.67, 0.01);
    EXPECT_NEAR(*scale.bandStart("b"), 9.667, 0.01);
    EXPECT_NEAR(*scale.bandStart("c") + scale.bandwidth() + scale.step() * 0.1, 290, 0.01);
    const auto second = scale.subBand("a", 1, 2);
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->start, *scale.bandStart("a") + scale.bandwidth() / 2, 1e-9);
    EXPECT_FALSE(scale.center("missing"));
    EXPECT_FALSE(scale.subBand("a", 2, 2));
}

// Fewer categories than the minimum keep the width they would have among so many, centred;
// as many or more ignore it.
TEST(ChartBandScale, AMinimumCountKeepsBandsNarrowAndCentred) {
    BandScale few;
    few.add("2024");
    few.setRange(0, 700);
    few.setMinimumCount(7);
    BandScale seven;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        seven.add(name);
    }
    seven.setRange(0, 700);
    EXPECT_NEAR(few.bandwidth(), seven.bandwidth(), 1e-9);
    EXPECT_NEAR(*few.center("2024"), 350, 1e-9);
    EXPECT_NEAR(*few.center("2024"), *seven.center("d"), 1e-9);
    seven.setMinimumCount(3);
    EXPECT_NEAR(*seven.bandStart("a"), seven.step() * 0.1, 1e-9);
}

TEST(ChartLabels, ThinningKeepsEveryKthLabelAndNoTwoOverlap) {
    struct Case {
        const char* name;
        std::vector<LabelExtent> labels;
        std::vector<std::size_t> kept;
    };
    const Case cases[] = {
        {"room for all", {{0, 10}, {20, 30}, {40, 50}}, {0, 1, 2}},
        {"every second", {{0, 10}, {8, 18}, {16, 26}, {24, 34}, {32, 42}}, {0, 2, 4}},
        {"one wide label among the kept forces every third",
         {{0, 10}, {8, 18}, {16, 40}, {24, 34}, {32, 42}, {40, 50}, {48, 58}},
         {0, 3, 6}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thinnedLabels(c.labels, 4), c.kept);
    }
}

QFont labelFont() {
    QFont font;
    font.setPixelSize(10);
    return font;
}

TEST(ChartViewLayout, ThinnedAxisLabelsNeverOverlapAtAnyWidth) {
    lexmoor::testing::qtTestApplication();
    ChartSpec spec;
    spec.labelFont = labelFont();
    for (int i = 0; i < 60; ++i) {
        spec.marks.push_back(BarMark{PlotValue::category(QString("%1-%2 min").arg(i).arg(i + 1)),
                                     PlotValue::number(i * 1000.0),
                                     std::nullopt,
                                     MarkColor::fixed(Qt::red),
                                     0,
                                     {}});
    }
    ChartView view;
    view.setData(spec);
    view.show();
    for (const int width : {120, 333, 640, 1280}) {
        SCOPED_TRACE(width);
        view.resize(width, 190);
        for (const auto* labels : {&view.xLabels(), &view.yLabels()}) {
            ASSERT_FALSE(labels->empty());
            for (std::size_t i = 1; i < labels->size(); ++i) {
                EXPECT_FALSE((*labels)[i].rect.intersects((*labels)[i - 1].rect)) << i;
            }
            // Nothing the axes show is cut off at the widget's edges.
            for (const AxisLabel& label : *labels) {
                EXPECT_GE(label.rect.left(), -0.01);
                EXPECT_LE(label.rect.right(), width + 0.01);
                EXPECT_GE(label.rect.top(), -0.01);
            }
        }
        // The y labels fall on the trailing side of the plot.
        EXPECT_GE(view.yLabels().front().rect.left(), view.plotRect().right());
    }
}

TEST(ChartViewLayout, APointsDiameterFollowsItsSymbolAreaAndRuleDashesAreInPoints) {
    lexmoor::testing::qtTestApplication();
    ChartSpec spec;
    spec.labelFont = labelFont();
    spec.xAxis.hidden = true;
    spec.yAxis.hidden = true;
    spec.marks.push_back(PointMark{PlotValue::category("a"), PlotValue::number(50), std::nullopt,
                                   MarkColor::fixed(Qt::blue), 400});
    spec.marks.push_back(RuleMark{
        std::nullopt, std::nullopt, PlotValue::number(90), std::nullopt, Qt::black, 2, {8, 6}});
    ChartView view;
    view.resize(200, 200);
    view.setData(spec);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);

    const QColor background = image.pixelColor(0, 0);
    const double cx = *view.xPosition(PlotValue::category("a"));
    const double cy = *view.yPosition(PlotValue::number(50));
    const double radius = std::sqrt(400 / std::numbers::pi);  // 11.28
    EXPECT_EQ(image.pixelColor(int(cx + radius - 1.5), int(cy)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(int(cx + radius + 1.5), int(cy)), background);

    // A dash of 8 and a gap of 6 points at width 2: on over [0, 8), off over [8, 14).
    const int ry = int(*view.yPosition(PlotValue::number(90)));
    const double x0 = view.plotRect().left();
    EXPECT_EQ(image.pixelColor(int(x0 + 4), ry), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(int(x0 + 11), ry), background);
    EXPECT_EQ(image.pixelColor(int(x0 + 18), ry), QColor(Qt::black));
}

TEST(ChartLegend, ListsTheDomainInOrderAndWrapsWithinTheWidth) {
    lexmoor::testing::qtTestApplication();
    ColorScale scale;
    for (const char* name : {"Drafting", "Editing", "Revising", "Proofreading", "Research",
                             "Planning", "Other", "Unknown"}) {
        scale.domain.push_back(name);
    }
    scale.range = {Qt::red, Qt::blue};
    const std::vector<Legend::Entry> entries = Legend::layout(scale, labelFont(), 180);
    ASSERT_EQ(entries.size(), 8u);
    double rowTop = entries.front().text.top();
    int rows = 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].label, scale.domain[i]);
        EXPECT_EQ(entries[i].color, i % 2 == 0 ? QColor(Qt::red) : QColor(Qt::blue));
        EXPECT_LE(entries[i].text.right(), 180);
        if (i > 0 && entries[i].text.top() > rowTop) {
            rowTop = entries[i].text.top();
            ++rows;
        } else if (i > 0) {
            EXPECT_GE(entries[i].swatch.left(), entries[i - 1].text.right());
        }
    }
    EXPECT_GT(rows, 1);
    EXPECT_NEAR(Legend::height(entries), entries.back().text.bottom(), 1e-9);
}

TEST(ChartLinePath, ADenseLineKeepsFirstLowestHighestAndLastOfEachColumn) {
    std::vector<QPointF> points;
    for (int i = 0; i < 1000; ++i) {
        // Ten points per pixel column, a spike in column 42.
        points.emplace_back(i / 10.0, i == 425 ? 500.0 : std::sin(i * 0.1) * 10);
    }
    const std::vector<QPointF> kept = decimatedToColumns(points);
    EXPECT_LE(kept.size(), 4u * 100u);
    EXPECT_EQ(kept.front(), points.front());
    EXPECT_EQ(kept.back(), points.back());
    EXPECT_NE(std::find(kept.begin(), kept.end(), points[425]), kept.end());
    for (std::size_t i = 1; i < kept.size(); ++i) {
        EXPECT_LE(kept[i - 1].x(), kept[i].x());
    }
    // Sparse lines are left alone.
    const std::vector<QPointF> sparse{{0, 0}, {10, 5}, {20, 1}, {30, 9}, {40, 2}};
    EXPECT_EQ(decimatedToColumns(sparse), sparse);
}

TEST(ChartLinePath, MonotoneCurvesNeverOvershootTheirPoints) {
    const std::vector<QPointF> steps{{0, 0}, {10, 0}, {20, 100}, {30, 100}, {40, 40}, {50, 40}};
    const QPainterPath path = linePath(steps, Interpolation::monotone);
    for (int i = 0; i <= 200; ++i) {
        const QPointF at = path.pointAtPercent(i / 200.0);
        EXPECT_GE(at.y(), -1e-6);
        EXPECT_LE(at.y(), 100 + 1e-6);
    }
    // The flat stretches stay flat.
    EXPECT_NEAR(path.pointAtPercent(0.02).y(), 0, 1e-6);
}

}  // namespace
}  // namespace lexmoor::app::charts
