#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "analytics/SessionRibbonBuilder.h"
#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "charts/CareerOutputChart.h"
#include "charts/DailyTrendCharts.h"
#include "charts/DocumentWordCountChart.h"
#include "charts/HeatmapAndClock.h"
#include "charts/MilestoneTimeline.h"
#include "charts/PaceAndEditCharts.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/ProjectionCharts.h"
#include "charts/RecordsAndStreakCharts.h"
#include "charts/SessionRibbonView.h"
#include "charts/SessionTimelineChart.h"
#include "charts/SessionTypeCharts.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "statistics/StatisticsService.h"
#include "store/SessionFilter.h"

namespace lexmoor::app::charts {
namespace {

// Every session, statistics and project chart over the fixture's generated history, computed
// by the engine as the screens will ask for it, at the heights the screens place them and the
// width of a card, grabbed to be looked at.
TEST(SessionAndProjectChartGrabs, EveryChartDrawsTheFixturesHistory) {
    lexmoor::testing::qtTestApplication();
    lexmoor::testing::ScreenFixture ground({.timeZone = "Europe/Berlin", .locale = "en_US"});
    StatisticsService& statistics = *ground.container().statistics();
    const CalendarContext calendar = statistics.calendar();
    const auto& history = ground.ground();
    const Date from = history.firstDay;
    const Date to = calendar.endOfDay(history.lastDay);
    const Date lastMonth = calendar.startOfDay(Date(to.secondsSince1970() - 35 * 86'400.0));

    const Session session = *ground.container().sessions()->session(history.characterSession);
    const SessionTimeline timeline = ground.container().sessions()->timeline(session);
    const SessionRibbon ribbon =
        SessionRibbonBuilder::ribbon(timeline, SessionRibbonBuilder::seed(session.id));
    const Project alpha = *ground.container().projects()->project(history.alpha);
    const ProjectStatistics alphaStatistics = statistics.projectStatistics(history.alpha);
    std::map<std::string, std::string> names;
    for (const Project& project : ground.container().projects()->allProjects(true)) {
        names.emplace(project.id, project.title);
    }
    const std::vector<DailyStatistics> days = statistics.dailyStatistics(from, to);
    const std::vector<DailyStatistics> recent = statistics.dailyStatistics(lastMonth, to);

    std::vector<std::pair<QString, std::function<QWidget*()>>> charts{
        {"session-timeline",
         [&] {
             auto* chart = new SessionTimelineChart;
             chart->setData(timeline);
             return chart;
         }},
        {"records",
         [&] {
             auto* chart = new RecordsStrip;
             chart->setData(statistics.lifetimeStatistics(), 4321);
             return chart;
         }},
        {"streak-ladder",
         [&] {
             auto* chart = new StreakLadderChart;
             chart->setHeight(180);
             chart->setData(statistics.streakHistory(), calendar);
             return chart;
         }},
        {"session-scatter",
         [&] {
             auto* chart = new SessionScatterChart;
             chart->setHeight(240);
             chart->setData(statistics.sessionPoints({}));
             return chart;
         }},
        {"session-type-stack",
         [&] {
             auto* chart = new SessionTypeStackChart;
             chart->setHeight(220);
             chart->setData(statistics.sessionTypeBreakdown(lastMonth, to), calendar);
             return chart;
         }},
        {"pace-trend",
         [&] {
             auto* chart = new PaceTrendChart;
             chart->setHeight(220);
             chart->setData(statistics.paceHistory(from, to), calendar);
             return chart;
         }},
        {"pace-histogram",
         [&] {
             auto* chart = new PaceHistogramChart;
             chart->setHeight(200);
             chart->setData(statistics.paceHistory(from, to));
             return chart;
         }},
        {"added-removed",
         [&] {
             auto* chart = new AddedRemovedChart;
             chart->setHeight(200);
             chart->setData(statistics.addedRemovedSeries(lastMonth, to), calendar);
             return chart;
         }},
        {"rolling-average",
         [&] {
             auto* chart = new RollingAverageChart;
             chart->setHeight(200);
             chart->setData(days, calendar);
             return chart;
         }},
        {"momentum",
         [&] {
             auto* chart = new MomentumChart;
             chart->setHeight(180);
             chart->setData(statistics.weekdayMomentum(to), calendar);
             return chart;
         }},
        {"focus-active",
         [&] {
             auto* chart = new FocusActiveStackChart;
             chart->setHeight(200);
             chart->setData(recent, calendar);
             return chart;
         }},
        {"heatmap",
         [&] {
             auto* chart = new HourWeekdayHeatmap;
             chart->setData(statistics.hourWeekdayMatrix(from, to), MatrixMetric::words);
             return chart;
         }},
        {"writing-clock",
         [&] {
             std::vector<double> hours(24);
             for (const HourWeekdayCell& cell : statistics.hourWeekdayMatrix(from, to)) {
                 hours[static_cast<std::size_t>(cell.hour)] += cell.activeSeconds / 60;
             }
             auto* chart = new WritingClock;
             chart->setData(hours, 180);
             return chart;
         }},
        {"projection-cone",
         [&] {
             auto* chart = new ProjectionConeChart;
             chart->setHeight(240);
             chart->setData(statistics.cumulativeProjectSeries(history.alpha),
                            alpha.targetWordCount, alphaStatistics.projections, calendar);
             return chart;
         }},
        {"burn-down",
         [&] {
             auto* chart = new BurnDownChart;
             chart->setHeight(220);
             chart->setData(statistics.cumulativeProjectSeries(history.alpha),
                            alpha.targetWordCount.value_or(0),
                            statistics.deadlinePaceSeries(history.alpha), calendar);
             return chart;
         }},
        {"milestones",
         [&] {
             std::optional<Date> projected;
             for (const CompletionProjection& projection : alphaStatistics.projections) {
                 if (projection.projectedDate &&
                     (!projected || *projection.projectedDate < *projected)) {
                     projected = projection.projectedDate;
                 }
             }
             auto* chart = new MilestoneTimeline;
             chart->setData(alpha, ground.container().projects()->milestonesForProject(alpha.id),
                            projected);
             return chart;
         }},
        {"document-words",
         [&] {
             auto* chart = new DocumentWordCountChart;
             chart->setHeight(220);
             chart->setData(statistics.documentWordCountSeries(history.alpha), calendar);
             return chart;
         }},
        {"project-comparison",
         [&] {
             auto* chart = new ProjectComparisonChart;
             chart->setHeight(160);
             chart->setData({{QStringLiteral("Alpha"), 48'250}, {QStringLiteral("Gamma"), 12'040}},
                            false);
             return chart;
         }},
        {"project-mix",
         [&] {
             auto* chart = new ProjectMixChart;
             chart->setHeight(220);
             chart->setData(statistics.dailyWordsByProject(lastMonth, to), names, calendar);
             return chart;
         }},
        {"career-output",
         [&] {
             auto* chart = new CareerOutputChart;
             chart->setHeight(220);
             chart->setData(statistics.careerOutputByYearType());
             return chart;
         }},
    };
    for (const RibbonStyle style : RibbonStyle::allCases()) {
        charts.push_back({QStringLiteral("ribbon-") + QString::fromUtf8(style.rawValue().data()),
                          [&, style] {
                              auto* view = new SessionRibbonView;
                              view->setData(ribbon, style, 44);
                              return view;
                          }});
    }

    for (const auto& [name, make] : charts) {
        SCOPED_TRACE(name.toStdString());
        // Each stands on a card's width with 20 points of padding around it.
        QWidget card;
        auto* column = new QVBoxLayout(&card);
        column->setContentsMargins(20, 20, 20, 20);
        QWidget* chart = make();
        column->addWidget(chart);
        card.resize(640, card.sizeHint().height());
        const int height = card.heightForWidth(640) > 0 ? card.heightForWidth(640)
                                                        : card.sizeHint().height();
        const QImage image = lexmoor::testing::grab(card, QSize(640, height));
        EXPECT_FALSE(lexmoor::testing::saveArtifact(image, "chart-" + name).isEmpty());
    }
}

}  // namespace
}  // namespace lexmoor::app::charts
