#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "analytics/AnalyticsDateID.h"
#include "analytics/CumulativeOutputMetric.h"
#include "analytics/CumulativeOutputPoint.h"
#include "analytics/DailyOutputDistribution.h"
#include "analytics/DailyOutputMetric.h"
#include "analytics/GoalPerformanceHistory.h"
#include "analytics/OutputVariability.h"
#include "analytics/ProjectPhaseEffort.h"
#include "analytics/ProjectVelocity.h"
#include "analytics/SessionDurationDistribution.h"
#include "analytics/SessionLengthProductivity.h"
#include "analytics/VelocityGranularity.h"
#include "analytics/WorkTypeProductivity.h"
#include "analytics/WritingCadence.h"

namespace lexmoor {
namespace {

TEST(AnalyticsDateID, ShortestFixedTextWithWholeSecondsEndingInPointZero) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {1740805200, "1740805200.0"},
        {1728000000, "1728000000.0"},
        {-86400, "-86400.0"},
        {1740805200.5, "1740805200.5"},
        {0, "0.0"},
        {0.1, "0.1"},
        {1e21, "1000000000000000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(analyticsDateID(Date(c.seconds)), c.text);
    }
    const VelocityPoint velocity{.date = Date(1740805200)};
    const CumulativeOutputPoint cumulative{.date = Date(-86400)};
    const VariabilityPoint variability{.date = Date(1740805200.5)};
    EXPECT_EQ(velocity.id(), "1740805200.0");
    EXPECT_EQ(cumulative.id(), "-86400.0");
    EXPECT_EQ(variability.id(), "1740805200.5");
}

TEST(AnalyticsEnumerations, RawValuesAreExactCaseNamesInDeclarationOrder) {
    EXPECT_EQ(enumFromRaw<DailyOutputMetric>("grossWorked"), DailyOutputMetric::grossWorked);
    EXPECT_EQ(enumFromRaw<DailyOutputMetric>("GrossWorked"), std::nullopt);
    EXPECT_EQ(enumFromRaw<DailyOutputMetric>("networds"), std::nullopt);
    EXPECT_EQ(enumFromRaw<CumulativeOutputMetric>("netWords"), CumulativeOutputMetric::netWords);
    EXPECT_EQ(enumFromRaw<VelocityGranularity>("weekly"), VelocityGranularity::weekly);
    EXPECT_EQ(enumFromRaw<VelocityGranularity>("Weekly"), std::nullopt);

    EXPECT_EQ(allCases<DailyOutputMetric>()[0], DailyOutputMetric::netWords);
    EXPECT_EQ(allCases<VelocityGranularity>()[1], VelocityGranularity::weekly);

    EXPECT_EQ(title(DailyOutputMetric::netWords), "Net words");
    EXPECT_EQ(title(DailyOutputMetric::grossWorked), "Gross words worked");
    EXPECT_EQ(title(CumulativeOutputMetric::netWords), "Net manuscript words");
    EXPECT_EQ(title(CumulativeOutputMetric::grossWorked), "Gross words worked");
    EXPECT_EQ(title(VelocityGranularity::daily), "Daily");
    EXPECT_EQ(id(CumulativeOutputMetric::grossWorked), "grossWorked");

    EXPECT_FALSE(isEstimated(DailyOutputMetric::netWords));
    EXPECT_TRUE(isEstimated(DailyOutputMetric::grossWorked));
    EXPECT_FALSE(isEstimated(CumulativeOutputMetric::netWords));
    EXPECT_TRUE(isEstimated(CumulativeOutputMetric::grossWorked));
}

TEST(AnalyticsRecords, DerivedPropertiesFollowTheirFields) {
    struct Case {
        double target;
        double actual;
        double attainment;
    };
    for (const Case& c :
         {Case{500, 750, 150}, Case{0, 750, 0}, Case{-10, 5, 0}, Case{400, 100, 25}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ((GoalPeriodResult{.target = c.target, .actual = c.actual}.attainment()),
                  c.attainment);
    }

    ProjectVelocity velocity;
    EXPECT_FALSE(velocity.hasSufficientData());
    EXPECT_FALSE(velocity.hasRollingSeries());
    velocity.points = {VelocityPoint{.date = Date(0)}};
    EXPECT_FALSE(velocity.hasSufficientData());
    velocity.points.push_back(VelocityPoint{.date = Date(86400)});
    EXPECT_TRUE(velocity.hasSufficientData());
    EXPECT_FALSE(velocity.hasRollingSeries());
    velocity.points[1].rollingAverage = 0.0;
    EXPECT_TRUE(velocity.hasRollingSeries());

    const ProjectPhaseEffort effort{
        .projectID = "P",
        .slices = {PhaseEffortSlice{.type = SessionType::drafting, .activeSeconds = 10}},
        .totalActiveSeconds = 0};
    EXPECT_TRUE(effort.isEmpty());
    EXPECT_EQ(effort.id(), "P");
    EXPECT_EQ(effort.slices[0].id(), "drafting");
    EXPECT_FALSE(ProjectPhaseEffort{.totalActiveSeconds = 1}.isEmpty());

    EXPECT_FALSE(SessionLengthProductivity{}.hasSufficientBins());
    const SessionLengthProductivity oneSufficient{.bins = {{}, {.isSufficient = true}}};
    EXPECT_TRUE(oneSufficient.hasSufficientBins());
    EXPECT_TRUE(DailyOutputDistribution{}.isEmpty());
    EXPECT_FALSE(DailyOutputDistribution{.writingDayCount = 1}.isEmpty());
    EXPECT_TRUE(WritingCadence{.bins = {HistogramBin{}}}.isEmpty());
    EXPECT_TRUE(SessionDurationDistribution{}.isEmpty());
    EXPECT_TRUE(OutputVariability{}.isEmpty());
    EXPECT_TRUE(GoalPerformanceHistory{}.isEmpty());
    EXPECT_EQ((WorkTypeProductivity{.type = SessionType::proofreading}.id()), "proofreading");
    EXPECT_EQ((SessionLengthProductivityBin{.label = "<15 min"}.id()), "<15 min");
}

TEST(AnalyticsRecords, EqualityAndHashCoverEveryField) {
    const VelocityPoint absent{.date = Date(10), .words = 5};
    const VelocityPoint zero{.date = Date(10), .words = 5, .rollingAverage = 0.0};
    EXPECT_NE(absent, zero);
    EXPECT_NE(std::hash<VelocityPoint>{}(absent), std::hash<VelocityPoint>{}(zero));

    // Equal values hash alike, 0.0 and -0.0 included.
    const VariabilityPoint positiveZero{.date = Date(0), .mean = 0.0};
    const VariabilityPoint negativeZero{.date = Date(-0.0), .mean = -0.0};
    EXPECT_EQ(positiveZero, negativeZero);
    EXPECT_EQ(std::hash<VariabilityPoint>{}(positiveZero),
              std::hash<VariabilityPoint>{}(negativeZero));

    const SessionLengthProductivityBin open{.label = "180+ min", .lowerMinutes = 180};
    SessionLengthProductivityBin bounded = open;
    bounded.upperMinutes = 240;
    EXPECT_NE(open, bounded);

    GoalPeriodResult result{.id = "G-1.0", .goalID = "G", .metric = GoalMetric::sessions};
    GoalPeriodResult renamed = result;
    renamed.id = "G-2.0";
    EXPECT_NE(result, renamed);

    std::unordered_set<WorkTypeProductivity> types{
        WorkTypeProductivity{.type = SessionType::drafting},
        WorkTypeProductivity{.type = SessionType::editing},
        WorkTypeProductivity{.type = SessionType::drafting}};
    EXPECT_EQ(types.size(), 2u);
    std::unordered_set<ProjectPhaseEffort> efforts{ProjectPhaseEffort{.projectID = "A"},
                                                   ProjectPhaseEffort{.projectID = "A"}};
    EXPECT_EQ(efforts.size(), 1u);
    std::unordered_set<CumulativeOutputPoint> points{CumulativeOutputPoint{.value = 1},
                                                     CumulativeOutputPoint{.value = 2}};
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(std::hash<GoalPeriodResult>{}(result),
              std::hash<GoalPeriodResult>{}(GoalPeriodResult(result)));
}

}  // namespace
}  // namespace lexmoor
