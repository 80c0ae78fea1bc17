#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/ActivityEventType.h"
#include "model/Session.h"
#include "model/TimeRange.h"
#include "model/WordCountSnapshot.h"
#include "statistics/SessionTimeline.h"
#include "statistics/SessionTimelineBuilder.h"

namespace lexmoor {

void PrintTo(const SessionTimeline::Segment& segment, std::ostream* out) {
    *out << rawValue(segment.kind) << "@" << segment.startOffset << "+" << segment.duration;
}

void PrintTo(const SessionTimeline::Marker& marker, std::ostream* out) {
    *out << rawValue(marker.type) << "@" << marker.offset;
}

void PrintTo(const SessionTimeline::Sample& sample, std::ostream* out) {
    *out << sample.wordCount << "@" << sample.offset;
}

namespace {

using Kind = SessionTimeline::Segment::Kind;
using Segment = SessionTimeline::Segment;
using Segments = std::vector<Segment>;
using Type = ActivityEventType;

constexpr double kStart = 1'700'000'000.0;
const Date start(kStart);

Date at(double offset) {
    return start + offset;
}

TimeRange range(double from, double to) {
    return TimeRange(at(from), at(to));
}

Session closedSession(double length) {
    Session session;
    session.id = "s";
    session.startedAt = start;
    session.endedAt = at(length);
    return session;
}

ActivityEvent event(Type type, double offset) {
    return ActivityEvent{.id = "e", .timestamp = at(offset), .eventType = type};
}

WordCountSnapshot snapshot(double offset, std::int64_t words) {
    return WordCountSnapshot{
        .id = "w", .timestamp = at(offset), .wordCount = words, .source = "word"};
}

SessionTimeline build(const Session& session, const std::vector<ActivityEvent>& events = {},
                      const std::vector<WordCountSnapshot>& snapshots = {},
                      Date reference = Date(0)) {
    return SessionTimelineBuilder::build(session, events, snapshots, reference);
}

TEST(SessionTimelineBuilder, SecondsWithoutRangesFallBackToRangesFromTheStart) {
    Session session = closedSession(1'800);
    session.activeSeconds = 600;
    session.focusSeconds = 1'200;

    const SessionTimeline timeline = build(session);

    EXPECT_EQ(timeline.totalDuration, 1'800);
    EXPECT_EQ(
        timeline.segments,
        (Segments{{Kind::active, 0, 600}, {Kind::focused, 600, 600}, {Kind::paused, 1'200, 600}}));
    EXPECT_EQ(timeline.activeSeconds(), 600);
    EXPECT_EQ(timeline.focusedSeconds(), 600);
    EXPECT_EQ(timeline.pausedSeconds(), 600);
}

TEST(SessionTimelineBuilder, Segments) {
    struct Case {
        const char* name;
        std::vector<TimeRange> active;
        std::vector<TimeRange> focus;
        double activeSeconds;
        double focusSeconds;
        Segments expected;
    };
    const Case cases[] = {
        {"no ranges and no seconds", {}, {}, 0, 0, {{Kind::paused, 0, 100}}},
        {"seconds beyond the session are cut at its end", {}, {}, 500, 0, {{Kind::active, 0, 100}}},
        {"zero-length ranges count as none",
         {range(10, 10)},
         {range(20, 20)},
         30,
         60,
         {{Kind::active, 0, 30}, {Kind::focused, 30, 30}, {Kind::paused, 60, 40}}},
        {"backward ranges are dropped before the fallback",
         {range(50, 10)},
         {},
         30,
         0,
         {{Kind::active, 0, 30}, {Kind::paused, 30, 70}}},
        {"stored ranges win over the seconds",
         {range(40, 60)},
         {},
         90,
         0,
         {{Kind::paused, 0, 40}, {Kind::active, 40, 20}, {Kind::paused, 60, 40}}},
        {"ranges reaching outside the session add nothing outside",
         {range(-50, 20)},
         {range(80, 300)},
         0,
         0,
         {{Kind::active, 0, 20}, {Kind::paused, 20, 60}, {Kind::focused, 80, 20}}},
        {"ranges wholly outside the session",
         {range(-50, -10), range(150, 200)},
         {},
         0,
         0,
         {{Kind::paused, 0, 100}}},
        {"active, focused, active",
         {range(0, 30), range(60, 100)},
         {range(0, 100)},
         0,
         0,
         {{Kind::active, 0, 30}, {Kind::focused, 30, 30}, {Kind::active, 60, 40}}},
        {"touching ranges merge",
         {range(10, 40), range(40, 70)},
         {},
         0,
         0,
         {{Kind::paused, 0, 10}, {Kind::active, 10, 60}, {Kind::paused, 70, 30}}},
        {"active wins over focus, stored order does not matter",
         {range(50, 70), range(20, 30)},
         {range(10, 80)},
         0,
         0,
         {{Kind::paused, 0, 10},
          {Kind::focused, 10, 10},
          {Kind::active, 20, 10},
          {Kind::focused, 30, 20},
          {Kind::active, 50, 20},
          {Kind::focused, 70, 10},
          {Kind::paused, 80, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session = closedSession(100);
        session.activeRanges = c.active;
        session.focusRanges = c.focus;
        session.activeSeconds = c.activeSeconds;
        session.focusSeconds = c.focusSeconds;

        const SessionTimeline timeline = build(session);

        EXPECT_EQ(timeline.segments, c.expected);
        // Gapless from 0 to the end.
        double reached = 0;
        for (const Segment& segment : timeline.segments) {
            EXPECT_NEAR(segment.startOffset, reached, 1e-9);
            reached = segment.endOffset();
        }
        EXPECT_NEAR(reached, 100, 1e-9);
    }
}

TEST(SessionTimelineBuilder, PausedSecondsAreTheRestOfTheSession) {
    Session session = closedSession(100);
    session.activeRanges = {range(0, 70)};
    session.focusRanges = {range(0, 90)};
    const SessionTimeline timeline = build(session);
    EXPECT_EQ(timeline.activeSeconds(), 70);
    EXPECT_EQ(timeline.focusedSeconds(), 20);
    EXPECT_EQ(timeline.pausedSeconds(), 10);

    // Read from the fields, not recomputed: a timeline whose segments overrun is not negative.
    SessionTimeline overrun = timeline;
    overrun.totalDuration = 50;
    EXPECT_EQ(overrun.pausedSeconds(), 0);
}

TEST(SessionTimelineBuilder, MarkersAndSamplesLieWithinTheSessionInTimeOrder) {
    const Session session = closedSession(100);
    const std::vector<ActivityEvent> events{
        event(Type::sessionResumed, 60),
        event(Type::sessionPaused, 0),      // exactly at the start
        event(Type::documentChanged, 100),  // exactly at the end
        event(Type::applicationFocused, -0.001),
        event(Type::applicationUnfocused, 100.001),
        event(Type::keyboardActivity, 10),
        event(Type::mouseActivity, 11),
        event(Type::wordCountSampled, 12),
        event(Type::sessionStarted, 13),
        event(Type::sessionEnded, 14),
        event(Type::systemSleep, 15),
        event(Type::systemWake, 16),
        event(Type::applicationUnfocused, 30),
        event(Type::applicationFocused, 30),  // same time: input order kept
    };
    const std::vector<WordCountSnapshot> snapshots{
        snapshot(50, 1'200), snapshot(-1, 900),    snapshot(0, 1'000),
        snapshot(50, 1'150), snapshot(100, 1'300), snapshot(101, 1'400),
    };

    const SessionTimeline timeline = build(session, events, snapshots);

    EXPECT_EQ(timeline.markers, (std::vector<SessionTimeline::Marker>{
                                    {0, Type::sessionPaused},
                                    {30, Type::applicationUnfocused},
                                    {30, Type::applicationFocused},
                                    {60, Type::sessionResumed},
                                    {100, Type::documentChanged},
                                }));
    EXPECT_EQ(timeline.samples, (std::vector<SessionTimeline::Sample>{
                                    {0, 1'000}, {50, 1'200}, {50, 1'150}, {100, 1'300}}));
}

TEST(SessionTimelineBuilder, OnlyTheFiveMarkerTypesBecomeMarkers) {
    const Session session = closedSession(100);
    std::vector<Type> markers;
    for (const Type type : allCases<Type>()) {
        if (!build(session, {event(type, 5)}).markers.empty()) {
            markers.push_back(type);
        }
    }
    EXPECT_EQ(markers, (std::vector<Type>{Type::applicationFocused, Type::applicationUnfocused,
                                          Type::documentChanged, Type::sessionPaused,
                                          Type::sessionResumed}));
    std::vector<Type> declared(SessionTimelineBuilder::markerTypes.begin(),
                               SessionTimelineBuilder::markerTypes.end());
    std::sort(declared.begin(), declared.end());
    EXPECT_EQ(declared, markers);
}

TEST(SessionTimelineBuilder, AnEndBeforeTheStartGivesAnEmptyTimelineWithTheCounts) {
    Session closed = closedSession(-60);
    Session open = closedSession(0);
    open.endedAt = std::nullopt;
    for (Session* session : {&closed, &open}) {
        SCOPED_TRACE(session->isOpen() ? "open, earlier reference date" : "closed");
        session->activeSeconds = 30;
        session->activeRanges = {range(-60, -10)};
        session->startingWordCount = 100;
        session->endingWordCount = 140;

        const SessionTimeline timeline =
            build(*session, {event(Type::sessionPaused, -30), event(Type::sessionPaused, 0)},
                  {snapshot(-30, 120), snapshot(0, 100)}, at(-60));

        EXPECT_EQ(timeline.totalDuration, 0);
        EXPECT_TRUE(timeline.segments.empty());
        EXPECT_TRUE(timeline.markers.empty());
        EXPECT_TRUE(timeline.samples.empty());
        EXPECT_EQ(timeline.startingWordCount, 100);
        EXPECT_EQ(timeline.endingWordCount, 140);
        EXPECT_EQ(timeline.netChange, 40);
    }
}

TEST(SessionTimelineBuilder, AnOpenSessionEndsAtTheReferenceDate) {
    Session session = closedSession(0);
    session.endedAt = std::nullopt;
    session.activeRanges = {range(0, 40)};
    const SessionTimeline timeline = build(
        session, {event(Type::sessionPaused, 40), event(Type::sessionResumed, 90)}, {}, at(60));
    EXPECT_EQ(timeline.totalDuration, 60);
    EXPECT_EQ(timeline.segments, (Segments{{Kind::active, 0, 40}, {Kind::paused, 40, 20}}));
    EXPECT_EQ(timeline.markers, (std::vector<SessionTimeline::Marker>{{40, Type::sessionPaused}}));
}

TEST(SessionTimelineBuilder, NetChange) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> starting;
        std::optional<std::int64_t> ending;
        std::optional<std::int64_t> stored;
        std::optional<std::int64_t> expected;
    };
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"the stored change wins", 100, 150, 70, 70},
        {"computed from the counts", 100, 150, std::nullopt, 50},
        {"shrinking", 150, 100, std::nullopt, -50},
        {"only the starting count", 100, std::nullopt, std::nullopt, std::nullopt},
        {"only the ending count", std::nullopt, 150, std::nullopt, std::nullopt},
        {"stored without counts", std::nullopt, std::nullopt, -3, -3},
        {"a difference beyond 64 bits", -kMax, kMax, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session = closedSession(10);
        session.startingWordCount = c.starting;
        session.endingWordCount = c.ending;
        session.netWordChange = c.stored;
        const SessionTimeline timeline = build(session);
        EXPECT_EQ(timeline.netChange, c.expected);
        EXPECT_EQ(timeline.startingWordCount, c.starting);
        EXPECT_EQ(timeline.endingWordCount, c.ending);
    }
}

TEST(SessionTimelineBuilder, NonFiniteTimesGiveAnOrderlyTimeline) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Session session = closedSession(100);
    session.startedAt = Date(kNaN);
    session.activeSeconds = kNaN;
    session.activeRanges = {range(0, 10)};
    const SessionTimeline timeline =
        build(session, {event(Type::sessionPaused, 5)}, {snapshot(5, 10)});
    EXPECT_EQ(timeline.totalDuration, 0);
    EXPECT_TRUE(timeline.segments.empty());
    EXPECT_TRUE(timeline.markers.empty());
    EXPECT_TRUE(timeline.samples.empty());

    Session nanRange = closedSession(100);
    nanRange.focusRanges = {TimeRange(Date(kNaN), at(50)), range(20, 40)};
    EXPECT_EQ(build(nanRange).segments,
              (Segments{{Kind::paused, 0, 20}, {Kind::focused, 20, 20}, {Kind::paused, 40, 60}}));
}

TEST(SessionTimelineBuilder, KindsReadFromTheirRawValues) {
    EXPECT_EQ(rawValue(Kind::active), "active");
    EXPECT_EQ(rawValue(Kind::focused), "focused");
    EXPECT_EQ(rawValue(Kind::paused), "paused");
    EXPECT_EQ(enumFromRaw<Kind>("focused"), Kind::focused);
    EXPECT_EQ(enumFromRaw<Kind>("Focused"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Kind>("idle"), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
