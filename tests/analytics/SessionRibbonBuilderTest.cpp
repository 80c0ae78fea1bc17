#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "analytics/SessionRibbon.h"
#include "analytics/SessionRibbonBuilder.h"
#include "model/Date.h"
#include "model/Session.h"
#include "model/TimeRange.h"
#include "statistics/SessionTimeline.h"

namespace lexmoor {
namespace {

using Kind = SessionTimeline::Segment::Kind;

SessionTimeline activeTimeline(double seconds, std::optional<std::int64_t> net) {
    SessionTimeline timeline;
    timeline.totalDuration = seconds;
    timeline.segments = {{.kind = Kind::active, .startOffset = 0, .duration = seconds}};
    timeline.netChange = net;
    return timeline;
}

TEST(SessionRibbonBuilder, IntensityFollowsWordsPerActiveMinute) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        double activeSeconds;
        std::optional<std::int64_t> net;
        double intensity;
        bool isPositive;
        std::int64_t netWords;
    };
    const Case cases[] = {
        {"60 wpm saturates", 1200, 1200, 1.0, true, 1200},
        {"20 wpm is half", 1200, 400, 0.5, true, 400},
        {"deleting heats as much", 1200, -400, 0.5, false, -400},
        {"no active time", 0, 5000, 0.0, true, 5000},
        {"no net change", 1200, std::nullopt, 0.0, true, 0},
        {"lowest int64", 60, lowest, 1.0, false, lowest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionTimeline timeline = activeTimeline(c.activeSeconds, c.net);
        if (c.activeSeconds == 0) {
            timeline.totalDuration = 100;
            timeline.segments = {{.kind = Kind::paused, .startOffset = 0, .duration = 100}};
        }
        const SessionRibbon ribbon = SessionRibbonBuilder::ribbon(timeline, 77);
        EXPECT_EQ(ribbon.intensity, c.intensity);
        EXPECT_EQ(ribbon.isPositive, c.isPositive);
        EXPECT_EQ(ribbon.netWords, c.netWords);
        EXPECT_EQ(ribbon.seed, 77u);
        EXPECT_EQ(ribbon.activeSeconds, c.activeSeconds);
    }
}

TEST(SessionRibbonBuilder, BandsAreFractionsWithVisibleMinimumWidth) {
    SessionTimeline timeline;
    timeline.totalDuration = 10000;
    timeline.segments = {
        {.kind = Kind::active, .startOffset = 0, .duration = 5000},
        {.kind = Kind::focused, .startOffset = 5000, .duration = 0},
        {.kind = Kind::paused, .startOffset = 5000, .duration = 10},
        {.kind = Kind::focused, .startOffset = 5010, .duration = 4990},
    };
    const SessionRibbon ribbon = SessionRibbonBuilder::ribbon(timeline, 1);
    const std::vector<SessionRibbon::Band> expected{
        {.kind = Kind::active, .start = 0, .width = 0.5},
        {.kind = Kind::paused, .start = 0.5, .width = 0.004},
        {.kind = Kind::focused, .start = 0.501, .width = 0.499},
    };
    EXPECT_EQ(ribbon.bands, expected);
}

TEST(SessionRibbonBuilder, ZeroDurationUsesMinimumSpanAndHasNoCurve) {
    SessionTimeline timeline;
    timeline.totalDuration = 0;
    timeline.segments = {{.kind = Kind::active, .startOffset = 0, .duration = 0.0005}};
    const SessionRibbon ribbon = SessionRibbonBuilder::ribbon(timeline, 1);
    ASSERT_EQ(ribbon.bands.size(), 1u);
    EXPECT_EQ(ribbon.bands[0].width, 0.5);
    EXPECT_TRUE(ribbon.wordCurve.empty());
    EXPECT_FALSE(ribbon.isEmpty());
    EXPECT_TRUE(SessionRibbon{}.isEmpty());
}

TEST(SessionRibbonBuilder, SyntheticCurveBelowTwoSamples) {
    struct Case {
        const char* name;
        std::int64_t net;
        double first, middle, last;
    };
    const Case cases[] = {
        {"rising", 300, 0.0, 0.5, 1.0},
        {"falling", -300, 1.0, 0.5, 0.0},
        {"flat", 0, 0.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionTimeline timeline = activeTimeline(600, c.net);
        timeline.samples = {{.offset = 10, .wordCount = 50}};
        const auto curve = SessionRibbonBuilder::ribbon(timeline, 0).wordCurve;
        ASSERT_EQ(curve.size(), 41u);
        EXPECT_EQ(curve[0], c.first);
        EXPECT_EQ(curve[20], c.middle);
        EXPECT_EQ(curve[40], c.last);
        // A quarter of the way the smoothstep is 0.15625 exactly.
        if (c.net > 0) {
            EXPECT_EQ(curve[10], 0.15625);
        }
    }
}

TEST(SessionRibbonBuilder, SampledCurveInterpolatesAndNormalises) {
    SessionTimeline timeline = activeTimeline(400, 200);
    // Before the first sample the first count holds; after the last the last count holds.
    timeline.samples = {{.offset = 100, .wordCount = 1000}, {.offset = 300, .wordCount = 1200}};
    const auto curve = SessionRibbonBuilder::ribbon(timeline, 0).wordCurve;
    ASSERT_EQ(curve.size(), 41u);
    EXPECT_EQ(curve[0], 0.0);
    EXPECT_EQ(curve[10], 0.0);   // t = 100, at the first sample
    EXPECT_EQ(curve[20], 0.5);   // t = 200, halfway between
    EXPECT_EQ(curve[25], 0.75);  // t = 250
    EXPECT_EQ(curve[30], 1.0);
    EXPECT_EQ(curve[40], 1.0);
}

TEST(SessionRibbonBuilder, SampledCurveEdgeCases) {
    SessionTimeline flat = activeTimeline(100, 0);
    flat.samples = {{.offset = 0, .wordCount = 7},
                    {.offset = 50, .wordCount = 7},
                    {.offset = 100, .wordCount = 7}};
    for (double value : SessionRibbonBuilder::ribbon(flat, 0).wordCurve) {
        EXPECT_EQ(value, 0.0);
    }

    // Samples closer than 0.001 seconds interpolate over a gap of 0.001 seconds, never less.
    SessionTimeline close = activeTimeline(100, 10);
    close.samples = {{.offset = 0, .wordCount = 0},
                     {.offset = 49.9999, .wordCount = 0},
                     {.offset = 50, .wordCount = 10}};
    const auto curve = SessionRibbonBuilder::ribbon(close, 0).wordCurve;
    ASSERT_EQ(curve.size(), 41u);
    EXPECT_NEAR(curve[20], 0.1, 1e-6);
    EXPECT_EQ(curve[40], 1.0);

    // The extremes of int64 do not overflow the range.
    SessionTimeline extreme = activeTimeline(100, 0);
    extreme.samples = {{.offset = 0, .wordCount = std::numeric_limits<std::int64_t>::min()},
                       {.offset = 100, .wordCount = std::numeric_limits<std::int64_t>::max()}};
    const auto wide = SessionRibbonBuilder::ribbon(extreme, 0).wordCurve;
    EXPECT_EQ(wide.front(), 0.0);
    EXPECT_EQ(wide.back(), 1.0);
}

TEST(SessionRibbon, ActivityUsesHalfOpenBands) {
    SessionRibbon ribbon;
    ribbon.bands = {
        {.kind = Kind::active, .start = 0, .width = 0.5},
        {.kind = Kind::focused, .start = 0.5, .width = 0.25},
        {.kind = Kind::paused, .start = 0.75, .width = 0.25},
    };
    struct Case {
        double position;
        double level;
    };
    const Case cases[] = {
        {0.0, 1.0},  {0.25, 1.0},         {0.5, 0.55},
        {0.8, 0.12}, {1.0, 0.12},  // the last band ends exactly at 1 and does not hold it
        {-3, 1.0},   {std::nan(""), 1.0}, {7, 0.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ribbon.activity(c.position), c.level);
    }
    EXPECT_EQ(SessionRibbon{}.activity(0.3), 0.12);
}

TEST(SessionRibbonBuilder, RibbonOfSessionUsesItsIdAndTheGivenNow) {
    Session session;
    session.id = "session-1";
    session.startedAt = Date(1000);
    session.activeSeconds = 60;
    session.activeRanges = {TimeRange(Date(1000), Date(1060))};
    session.netWordChange = 20;
    // Open: the timeline runs to the given time, never the system clock.
    const SessionRibbon ribbon = SessionRibbonBuilder::ribbon(session, Date(1120));
    EXPECT_EQ(ribbon.seed, SessionRibbonBuilder::seed("session-1"));
    const std::vector<SessionRibbon::Band> expected{
        {.kind = Kind::active, .start = 0, .width = 0.5},
        {.kind = Kind::paused, .start = 0.5, .width = 0.5},
    };
    EXPECT_EQ(ribbon.bands, expected);
    EXPECT_EQ(ribbon.intensity, 0.5);
    EXPECT_EQ(ribbon.wordCurve.size(), 41u);
    EXPECT_EQ(ribbon, SessionRibbonBuilder::ribbon(session, Date(1120)));
}

}  // namespace
}  // namespace lexmoor
