#include <gtest/gtest.h>

#include <QPushButton>

#include <memory>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "charts/DistributionHistograms.h"
#include "charts/GoalPerformanceChart.h"
#include "charts/OutputOverTimeCharts.h"
#include "charts/ProductivityByLengthChart.h"
#include "charts/VariabilityChart.h"
#include "charts/WorkBreakdownCharts.h"
#include "services/AppContainer.h"
#include "store/SessionFilter.h"

namespace lexmoor::app::charts {
namespace {

// Every chart over the fixture's generated history, computed by the engine as the screens
// will ask for it, grabbed at the width of a half-page card to be looked at.
TEST(ChartGrabs, EveryChartDrawsTheFixturesHistory) {
    lexmoor::testing::qtTestApplication();
    lexmoor::testing::ScreenFixture ground({.timeZone = "Europe/Berlin", .locale = "en_US"});
    const AnalyticsService& analytics = *ground.container().analytics();
    const CalendarContext calendar = ground.container().statistics()->calendar();
    const DateInterval history{ground.ground().firstDay,
                               calendar.endOfDay(ground.ground().lastDay)};
    const auto& projects = ground.ground();

    QWidget screen;
    auto* metricPicker = new QPushButton(QStringLiteral("Net words"), &screen);
    auto* periodPicker = new QPushButton(QStringLiteral("Weekly"), &screen);
    auto* granularityPicker = new QPushButton(QStringLiteral("Weekly"), &screen);

    std::vector<std::pair<QString, std::unique_ptr<AnalyticsCard>>> cards;
    auto add = [&](const char* name, auto* card) {
        cards.emplace_back(QString::fromLatin1(name), std::unique_ptr<AnalyticsCard>(card));
        return card;
    };
    add("session-duration", new SessionDurationHistogramChart)
        ->setDistribution(analytics.sessionDurationDistribution({}));
    add("daily-output", new DailyOutputHistogramChart)
        ->setDistribution(analytics.dailyOutputDistribution(history, DailyOutputMetric::netWords),
                          metricPicker);
    add("writing-cadence", new WritingCadenceHistogramChart)
        ->setCadence(analytics.writingCadence({}));
    add("productivity-by-length", new ProductivityByLengthChart)
        ->setData(analytics.productivityBySessionLength({}, 3));
    add("goal-performance", new GoalPerformanceChart(calendar))
        ->setHistory(analytics.goalPerformance(GoalPeriod::weekly), periodPicker);
    add("phase-effort", new PhaseEffortChart)
        ->setEfforts(
            analytics.effortByPhase({projects.alpha, projects.beta, projects.gamma}, std::nullopt));
    add("work-type-productivity", new WorkTypeProductivityChart)
        ->setItems(analytics.productivityByWorkType({}, 3));
    add("cumulative-output", new CumulativeOutputChart(calendar))
        ->setPoints(analytics.cumulativeLifetimeOutput(CumulativeOutputMetric::netWords),
                    CumulativeOutputMetric::netWords);
    add("project-velocity", new ProjectVelocityChart(calendar))
        ->setVelocity(
            analytics.projectVelocity(projects.alpha, VelocityGranularity::weekly, std::nullopt),
            granularityPicker);
    add("output-variability", new VariabilityChart(calendar))
        ->setSeries(analytics.outputVariability(7, history));

    for (const auto& [name, card] : cards) {
        SCOPED_TRACE(name.toStdString());
        card->setParent(&screen);
        const QImage image = lexmoor::testing::grab(*card, QSize(640, card->sizeHint().height()));
        EXPECT_FALSE(lexmoor::testing::saveArtifact(image, "chart-" + name).isEmpty());
        // The fixture's history fills every chart.
        EXPECT_FALSE(card->fields().isEmpty) << card->fields().emptyMessage.toStdString();
    }
}

}  // namespace
}  // namespace lexmoor::app::charts
