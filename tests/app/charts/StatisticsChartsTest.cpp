#include <cmath>
#include <limits>
#include <string>

#include "app/charts/ChartProbes.h"
#include "app/support/Grab.h"
#include "charts/ChartStyle.h"
#include "charts/DailyTrendCharts.h"
#include "charts/HeatmapAndClock.h"
#include "charts/PaceAndEditCharts.h"
#include "charts/SessionTypeCharts.h"
#include "design/Theme.h"
#include "model/CalendarTestSupport.h"

namespace lexmoor::app::charts {
namespace {

using design::Theme;
using lexmoor::testing::renderTransparent;
using lexmoor::testing::saveArtifact;
using namespace probes;

class StatisticsCharts : public ChartSuite {
  protected:
    // The view's x of a day's bin centre and y of a value.
    static double x(const ChartView& chart, Date date) {
        return *chart.xPosition(PlotValue::time(date), CalendarUnit::day);
    }
    static double y(const ChartView& chart, double value) {
        return *chart.yPosition(PlotValue::number(value));
    }
    static QString hex(const QColor& color) { return color.name(QColor::HexArgb); }
};

std::vector<PacePoint> paces(std::initializer_list<double> values) {
    std::vector<PacePoint> points;
    double start = 1'700'000'000;
    for (const double pace : values) {
        points.push_back({Date(start += 3600), pace});
    }
    return points;
}

TEST_F(StatisticsCharts, PaceBandsAreTenWordsWideAndOnlyOccupiedBandsExist) {
    using Bucket = PaceHistogramChart::Bucket;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<std::vector<PacePoint>, std::vector<Bucket>> cases[] = {
        {paces({9.99, 10, 19.5}), {{0, 1}, {10, 2}}},
        {paces({45, 5}), {{0, 1}, {40, 1}}},
        {paces({37.9, nan, inf, 1e300}), {{30, 1}}},
        {{}, {}},
    };
    for (const auto& [points, expected] : cases) {
        EXPECT_EQ(PaceHistogramChart::buckets(points), expected) << points.size();
    }

    PaceHistogramChart chart;
    chart.setHeight(200);
    chart.setData(paces({5, 45}));
    const QImage image = renderTransparent(chart, QSize(400, 200));
    saveArtifact(image, QStringLiteral("chart-probe-pace-bands"));
    const double middle = (y(chart, 0) + y(chart, 1)) / 2;
    // Each bar fills its band, the first one too (none is cut at the plot's edge).
    for (const double band : {0.0, 40.0}) {
        for (const double within : {1.0, 5.0, 9.0}) {
            EXPECT_GT(at(image, *chart.xPosition(PlotValue::number(band + within)), middle).alpha(),
                      200)
                << band << " + " << within;
        }
    }
    // A count of one: the count axis has whole ticks only.
    ASSERT_FALSE(chart.yLabels().empty());
    for (const AxisLabel& label : chart.yLabels()) {
        EXPECT_FALSE(label.text.contains(QLatin1Char('.'))) << label.text.toStdString();
    }
    for (const double band : {10.0, 20.0, 30.0}) {
        // Nothing but a faint grid line.
        EXPECT_LT(at(image, *chart.xPosition(PlotValue::number(band)) + 2, middle).alpha(), 40)
            << band;
    }
    EXPECT_EQ(chart.accessibleName(), "WPM, Sessions");
}

TEST_F(StatisticsCharts, AverageLinesStartOnTheDaysTheirWindowsFill) {
    std::vector<DailyStatistics> days;
    for (int i = 0; i < 35; ++i) {
        DailyStatistics dailyStatistics;
        dailyStatistics.date = calendar().addingDays(i, day(1, 1));
        dailyStatistics.netWords = i % 2 == 0 ? 700 : -100;
        days.push_back(dailyStatistics);
    }
    RollingAverageChart chart;
    chart.setHeight(200);
    chart.setData(days, calendar());
    const QImage image = renderTransparent(chart, QSize(600, 200));
    saveArtifact(image, QStringLiteral("chart-probe-rolling-average"));
    std::vector<const LineMark*> lines;
    for (const Mark& mark : chart.data().marks) {
        if (const auto* line = std::get_if<LineMark>(&mark)) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    // The 7-day line from the 7th day (index 6), the 30-day line from the 30th (index 29).
    for (const auto& [line, first, color] :
         {std::tuple{lines[0], 6, Theme::ember()}, std::tuple{lines[1], 29, Theme::gold()}}) {
        ASSERT_FALSE(line->points.empty());
        EXPECT_EQ(line->points.size(), days.size() - static_cast<std::size_t>(first));
        EXPECT_EQ(line->points.front().x.value,
                  days[static_cast<std::size_t>(first)].date.secondsSince1970());
        EXPECT_EQ(line->color, color);
    }
    // Day 7 (index 6) averages 4 × 700 and 3 × −100: 2500 / 7.
    const double week = 2500.0 / 7;
    EXPECT_DOUBLE_EQ(lines[0]->points.front().y.value, week);
    const QColor line = at(image, x(chart, days[6].date), y(chart, week));
    EXPECT_TRUE(near(withAlpha(line, 1), Theme::ember())) << hex(line).toStdString();
    EXPECT_GT(line.alpha(), 200);
    // A losing day's bar hangs below zero.
    EXPECT_GT(at(image, x(chart, days[1].date), y(chart, -50)).alpha(), 60);
    EXPECT_EQ(chart.data().colors.domain, (std::vector<QString>{"7-day", "30-day"}));
    ASSERT_EQ(chart.legend().size(), 2u);
    EXPECT_EQ(chart.accessibleName(), "Date, Words, 7-day average, 30-day average");
}

TEST_F(StatisticsCharts, SessionTypesStackInOneBarAndALosingDayHangsBelowZero) {
    const Date gain = day(3, 3);
    const Date loss = day(3, 4);
    SessionTypeStackChart chart;
    chart.setHeight(220);
    chart.setData({{"2025-03-03", gain, SessionType::drafting, 300, 0},
                   {"2025-03-03", gain, SessionType::editing, 200, 0},
                   {"2025-03-04", loss, SessionType::revising, -150, 0}},
                  calendar());
    const QImage image = renderTransparent(chart, QSize(400, 220));
    saveArtifact(image, QStringLiteral("chart-probe-session-types"));
    const std::vector<QColor> range = ChartStyle::sessionTypeRange();
    EXPECT_TRUE(near(at(image, x(chart, gain), y(chart, 150)), range[0]));
    EXPECT_TRUE(near(at(image, x(chart, gain), y(chart, 400)), range[1]));
    EXPECT_EQ(at(image, x(chart, gain), y(chart, 500) - 2).alpha(), 0);
    EXPECT_TRUE(near(at(image, x(chart, loss), y(chart, -75)), range[2]));
    EXPECT_EQ(at(image, x(chart, loss), y(chart, 0) - 3).alpha(), 0);
    EXPECT_EQ(chart.legend().size(), 8u);
}

TEST_F(StatisticsCharts, UnknownSessionsArePlottedInWarmGrey) {
    SessionScatterChart chart;
    chart.setHeight(240);
    SessionPoint unknown;
    unknown.id = "a";
    unknown.activeMinutes = 30;
    unknown.netWords = -400;
    unknown.sessionType = SessionType::unknown;
    SessionPoint drafting = unknown;
    drafting.id = "b";
    drafting.activeMinutes = 60;
    drafting.netWords = 900;
    drafting.sessionType = SessionType::drafting;
    chart.setData({unknown, drafting});
    const QImage image = renderTransparent(chart, QSize(400, 240));
    const QColor warmGrey = ChartStyle::palette()[7];
    EXPECT_TRUE(near(at(image, *chart.xPosition(PlotValue::number(30)), y(chart, -400)), warmGrey));
    EXPECT_TRUE(
        near(at(image, *chart.xPosition(PlotValue::number(60)), y(chart, 900)), Theme::ember()));
    EXPECT_LT(y(chart, 0), y(chart, -400));
    EXPECT_EQ(chart.legend().back().label, "Unknown");
    EXPECT_EQ(chart.data().xAxis.title, "Active minutes");
    EXPECT_EQ(chart.data().yAxis.title, "Net words");
}

TEST_F(StatisticsCharts, FocusWithoutInputStacksOverActiveMinutes) {
    const Date first = day(3, 3);
    DailyStatistics focused;
    focused.date = first;
    focused.dayKey = "2025-03-03";
    focused.focusSeconds = 3600;
    focused.activeSeconds = 1200;
    DailyStatistics overActive = focused;
    overActive.date = day(3, 4);
    overActive.focusSeconds = 600;
    overActive.activeSeconds = 900;
    FocusActiveStackChart chart;
    chart.setHeight(200);
    chart.setData({focused, overActive}, calendar());
    const QImage image = renderTransparent(chart, QSize(400, 200));
    saveArtifact(image, QStringLiteral("chart-probe-focus-active"));
    EXPECT_TRUE(near(at(image, x(chart, first), y(chart, 10)), Theme::ember()));
    // Probed off the grid lines, which show through the translucent gold.
    EXPECT_TRUE(near(at(image, x(chart, first), y(chart, 27)), withAlpha(Theme::gold(), 0.6)));
    EXPECT_TRUE(near(at(image, x(chart, first), y(chart, 58)), withAlpha(Theme::gold(), 0.6)));
    EXPECT_EQ(at(image, x(chart, first), y(chart, 60) - 2).alpha(), 0);
    // More input than focus: 15 active minutes and no thinking time on top.
    EXPECT_TRUE(near(at(image, x(chart, overActive.date), y(chart, 14)), Theme::ember()));
    EXPECT_EQ(at(image, x(chart, overActive.date), y(chart, 15) - 2).alpha(), 0);
    EXPECT_EQ(chart.data().colors.domain, (std::vector<QString>{"Active", "Reading / thinking"}));
}

TEST_F(StatisticsCharts, AddedRisesAndRemovedHangsOnTheSameDay) {
    const Date date = day(3, 5);
    AddedRemovedChart chart;
    chart.setHeight(200);
    chart.setData({{"2025-03-05", date, 300, 120}}, calendar());
    const QImage image = renderTransparent(chart, QSize(400, 200));
    EXPECT_TRUE(near(at(image, x(chart, date), y(chart, 150)), Theme::ember()));
    EXPECT_TRUE(near(at(image, x(chart, date), y(chart, -60)), Theme::gold()));
    EXPECT_EQ(at(image, x(chart, date), y(chart, 300) - 2).alpha(), 0);
    EXPECT_EQ(at(image, x(chart, date), y(chart, -120) + 2).alpha(), 0);
    EXPECT_EQ(chart.data().colors.domain, (std::vector<QString>{"Added", "Removed"}));
}

TEST_F(StatisticsCharts, HeatmapCellsAreOneHourWideAndColouredByShareOfTheMaximum) {
    // Under activeMinutes no cell reaches a full minute, so the maximum is 1.
    std::vector<HourWeekdayCell> cells;
    for (std::int64_t weekday = 1; weekday <= 7; ++weekday) {
        for (std::int64_t hour = 0; hour < 24; ++hour) {
            cells.push_back({weekday, hour, 0, 0});
        }
    }
    cells[3].activeSeconds = 30;     // Sunday 3 o'clock
    cells[24 + 5].words = -40;       // Monday 5 o'clock
    cells[2 * 24 + 23].words = 500;  // Tuesday 23 o'clock
    HourWeekdayHeatmap chart;
    chart.setData(cells, MatrixMetric::activeMinutes);
    EXPECT_EQ(chart.height(), 200);
    EXPECT_DOUBLE_EQ(HourWeekdayHeatmap::maxValue(cells, MatrixMetric::activeMinutes), 1);
    EXPECT_DOUBLE_EQ(HourWeekdayHeatmap::maxValue(cells, MatrixMetric::words), 500);
    EXPECT_DOUBLE_EQ(HourWeekdayHeatmap::maxValue({}, MatrixMetric::words), 1);
    const QImage image = renderTransparent(chart, QSize(480, 200));
    saveArtifact(image, QStringLiteral("chart-probe-heatmap"));

    std::vector<std::string> labels;
    for (const AxisLabel& label : chart.xLabels()) {
        labels.push_back(label.text.toStdString());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"12AM", "6AM", "12PM", "6PM", "11PM"}));
    EXPECT_EQ(chart.yCategories(),
              (std::vector<QString>{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // The hours fill the plot from −0.5 to 23.5.
    EXPECT_NEAR(*chart.xPosition(PlotValue::number(-0.5)), chart.plotRect().left(), 1e-9);
    EXPECT_NEAR(*chart.xPosition(PlotValue::number(23.5)), chart.plotRect().right(), 1e-9);

    const double sunday = *chart.yPosition(PlotValue::category("Sun"));
    const QColor half = Theme::heatmapColor(0.5, chart.palette());
    const QColor faint = Theme::heatmapColor(0, chart.palette());
    const double hour =
        *chart.xPosition(PlotValue::number(1)) - *chart.xPosition(PlotValue::number(0));
    for (const double offset : {-0.4, 0.0, 0.4}) {
        const QColor cell = at(image, *chart.xPosition(PlotValue::number(3 + offset)), sunday);
        EXPECT_TRUE(near(cell, half))
            << offset << " " << hex(cell).toStdString() << " " << hex(half).toStdString();
    }
    const QColor next = at(image, *chart.xPosition(PlotValue::number(3)) + hour, sunday);
    // A faint cell's colour is quantised by its low alpha.
    EXPECT_TRUE(near(next, faint, 0.05))
        << hex(next).toStdString() << " " << hex(faint).toStdString();
    const double monday = *chart.yPosition(PlotValue::category("Mon"));
    EXPECT_TRUE(near(at(image, *chart.xPosition(PlotValue::number(5)), monday), faint, 0.05));
    // Under words the Tuesday cell is the maximum: full gold.
    chart.setData(cells, MatrixMetric::words);
    const QImage words = renderTransparent(chart, QSize(480, 200));
    EXPECT_TRUE(near(at(words, *chart.xPosition(PlotValue::number(23)),
                        *chart.yPosition(PlotValue::category("Tue"))),
                     Theme::heatmapColor(1, chart.palette())));
    EXPECT_EQ(HourWeekdayHeatmap::value({1, 1, 0, 90}, MatrixMetric::activeMinutes), 1.5);
}

TEST_F(StatisticsCharts, ClockSpokesGrowWithTheirHoursShareAndSkipWhatIsNotANumber) {
    const double s = 200;
    WritingClock clock;
    clock.setData({0, 50, 100}, s);
    EXPECT_EQ(clock.size(), QSize(236, 236));
    const auto& spokes = clock.spokes();
    EXPECT_DOUBLE_EQ(spokes[2].degrees, 30);
    EXPECT_DOUBLE_EQ(spokes[2].capsule.height(), 0.44 * s);
    EXPECT_DOUBLE_EQ(spokes[2].capsule.width(), 0.035 * s);
    // It starts 0.15 s from the centre and ends at 0.59 s, the dial's edge and beyond.
    EXPECT_DOUBLE_EQ(spokes[2].capsule.bottom(), -0.15 * s);
    EXPECT_DOUBLE_EQ(spokes[2].capsule.top(), -0.59 * s);
    EXPECT_DOUBLE_EQ(spokes[1].capsule.height(), 0.27 * s);
    EXPECT_DOUBLE_EQ(spokes[23].capsule.height(), 0.1 * s);

    const QImage image = renderTransparent(clock);
    saveArtifact(image, QStringLiteral("chart-probe-clock"));
    const QPointF centre(118, 118);
    const double radians = 30 * M_PI / 180;
    const QPointF along = centre + QPointF(std::sin(radians), -std::cos(radians)) * 0.5 * s;
    EXPECT_TRUE(
        near(at(image, along.x(), along.y()), Theme::heatmapColor(1, clock.palette()), 0.03))
        << hex(at(image, along.x(), along.y())).toStdString();
    // The disc covers the centre in the palette's base colour.
    EXPECT_TRUE(
        near(at(image, centre.x() - 0.15 * s, centre.y()), clock.palette().color(QPalette::Base)));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<std::vector<double>, double> maxima[] = {
        {{}, 1}, {{0, 0}, 1}, {{nan, 40, -90}, 40}, {{0.5}, 1}, {std::vector<double>(30, 2), 2}};
    for (const auto& [values, maximum] : maxima) {
        EXPECT_DOUBLE_EQ(WritingClock::clockMaximum(values), maximum) << values.size();
    }
    // Zeros give faint spokes of the least length; a NaN hour draws as 0 beside full spokes.
    for (const auto& values : {std::vector<double>(24, 0), std::vector<double>{nan, 40}}) {
        clock.setData(values, s);
        const auto& drawn = clock.spokes();
        EXPECT_DOUBLE_EQ(drawn[0].capsule.height(), 0.1 * s);
        EXPECT_EQ(drawn[0].color, Theme::heatmapColor(0, clock.palette()));
        EXPECT_FALSE(fullyTransparent(renderTransparent(clock)));
    }
    EXPECT_DOUBLE_EQ(clock.spokes()[1].capsule.height(), 0.44 * s);
}

TEST_F(StatisticsCharts, MomentumBandsStartOnTheCalendarsFirstWeekday) {
    std::vector<WeekdayMomentum> points;
    for (std::int64_t i = 0; i < 7; ++i) {
        points.push_back({i, 100 * (i + 1), 50 * (i + 1)});
    }
    struct Case {
        int firstWeekday;
        std::vector<QString> bands;
    };
    const Case cases[] = {{2, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
                          {1, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
                          {7, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}}};
    for (const Case& c : cases) {
        MomentumChart chart;
        chart.setHeight(180);
        chart.setData(points, lexmoor::testing::calendarIn("Europe/Berlin", c.firstWeekday));
        const QImage image = renderTransparent(chart, QSize(420, 180));
        EXPECT_EQ(chart.xCategories(), c.bands) << c.firstWeekday;
        // Last week's gold bar stands left of this week's ember one in the first band.
        const QString first = c.bands.front();
        const double centre = *chart.xPosition(PlotValue::category(first));
        const double low = y(chart, 20);
        EXPECT_TRUE(near(at(image, centre - 6, low), withAlpha(Theme::gold(), 0.45)));
        EXPECT_TRUE(near(at(image, centre + 6, low), Theme::ember()));
    }
    EXPECT_EQ(MomentumChart::weekdayLabel(7, 1), "?");
    EXPECT_EQ(MomentumChart::weekdayLabel(-1, 1), "?");
}

}  // namespace
}  // namespace lexmoor::app::charts
