#include "tracking/SessionPolicy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "tracking/SessionRecordingPolicy.h"

namespace lexmoor {
namespace {

TEST(SessionPolicy, DerivedFromModeAndTimeout) {
    struct Case {
        TrackingMode mode;
        InactivityTimeout timeout;
        SessionPolicy expected;
    };
    using M = TrackingMode;
    using I = InactivityTimeout;
    const Case cases[] = {
        {M::automaticFiltered, I::never, {M::automaticFiltered, 0, false, false}},
        {M::automatic, I::fiveMinutes, {M::automatic, 300, true, false}},
        {M::manual, I::fifteenMinutes, {M::manual, 900, false, false}},
        {M::manual, I::thirtySeconds, {M::manual, 30, false, false}},
        {M::automatic, I::oneMinute, {M::automatic, 60, true, false}},
        {M::automaticFiltered, I::twoMinutes, {M::automaticFiltered, 120, false, false}},
        {M::automatic, I::tenMinutes, {M::automatic, 600, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.mode)) + " " + std::string(displayName(c.timeout)));
        EXPECT_EQ(SessionPolicy::policy(c.mode, c.timeout), c.expected);
    }
}

constexpr Date kStart(1'700'000'000);

struct Words {
    std::optional<std::int64_t> starting;
    std::optional<std::int64_t> ending;
    std::optional<std::int64_t> net;
    std::optional<std::int64_t> added;
    std::optional<std::int64_t> removed;
};

Session session(double lengthSeconds, Words words, double active = 60, double focus = 60) {
    return Session{.id = "S",
                   .startedAt = kStart,
                   .endedAt = kStart + lengthSeconds,
                   .activeSeconds = active,
                   .focusSeconds = focus,
                   .startingWordCount = words.starting,
                   .endingWordCount = words.ending,
                   .wordsAdded = words.added,
                   .wordsRemoved = words.removed,
                   .netWordChange = words.net,
                   .activeRanges = {},
                   .focusRanges = {}};
}

Session withoutEnd(Session session) {
    session.endedAt.reset();
    return session;
}

TEST(SessionRecordingPolicy, ShouldRecord) {
    struct Case {
        const char* name;
        Session session;
        bool isManual;
        double minimumSeconds;
        std::int64_t tolerance;
        bool expected;
    };
    const Words none{};
    const Words unchanged{1'000, 1'000, 0, std::nullopt, std::nullopt};
    const auto net = [](std::int64_t value) {
        return Words{std::nullopt, std::nullopt, value, std::nullopt, std::nullopt};
    };
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        // Without word data, time alone decides, whatever the minimum.
        {"no words, under a second", session(600, none, 0.5, 0.9), false, 300, 0, false},
        {"no words, one second of focus", session(10, none, 0, 1), false, 300, 0, true},
        {"no words, manual, one active second", session(10, none, 1, 0), true, 300, 0, true},
        {"no words, manual, no time", session(600, none, 0, 0), true, 0, 0, false},
        // The minimum length of an automatic session, as wall-clock span.
        {"unchanged, 299 s", session(299, unchanged), false, 300, 0, false},
        {"unchanged, 300 s", session(300, unchanged), false, 300, 0, true},
        {"unchanged, 10 minutes", session(600, unchanged), false, 300, 0, true},
        {"unchanged, 4 minutes", session(240, unchanged), false, 300, 0, false},
        {"unchanged, minimum off", session(86'400, unchanged), false, 0, 0, false},
        {"unchanged, minimum negative", session(86'400, unchanged), false, -60, 0, false},
        {"open session spans nothing", withoutEnd(session(900, unchanged, 900, 900)), false, 300, 0,
         false},
        // The net-word tolerance.
        {"net +3, tolerance 3", session(10, net(3)), false, 0, 3, false},
        {"net -3, tolerance 3", session(10, net(-3)), false, 0, 3, false},
        {"net +4, tolerance 3", session(10, net(4)), false, 0, 3, true},
        {"net -4, tolerance 3", session(10, net(-4)), false, 0, 3, true},
        {"net 1, negative tolerance", session(10, net(1)), false, 0, -5, true},
        {"net 0, negative tolerance", session(10, net(0)), false, 0, -5, false},
        {"smallest net", session(10, net(kMin)), false, 0, 3, true},
        {"words added within tolerance", session(10, {std::nullopt, std::nullopt, 0, 2, 2}), false,
         0, 3, true},
        {"only a starting count", session(10, {5, std::nullopt, std::nullopt, {}, {}}), false, 0, 0,
         false},
        // Manual sessions: any change of words, nothing else.
        {"manual, net 0, long", session(86'400, unchanged), true, 300, 0, false},
        {"manual, net +1", session(10, net(1)), true, 300, 5, true},
        {"manual, words removed", session(10, {std::nullopt, std::nullopt, 0, 0, 3}), true, 0, 0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionRecordingPolicy::shouldRecord(c.session, c.isManual, c.minimumSeconds,
                                                       c.tolerance),
                  c.expected);
    }
}

TEST(SessionRecordingPolicy, AnyWordFieldIsWordData) {
    const Session empty = session(10, {});
    EXPECT_FALSE(SessionRecordingPolicy::hasWordCountData(empty));
    const std::function<void(Session&)> fills[] = {
        [](Session& s) { s.startingWordCount = 0; }, [](Session& s) { s.endingWordCount = 0; },
        [](Session& s) { s.netWordChange = 0; },     [](Session& s) { s.wordsAdded = 0; },
        [](Session& s) { s.wordsRemoved = 0; },
    };
    for (const auto& fill : fills) {
        Session filled = empty;
        fill(filled);
        EXPECT_TRUE(SessionRecordingPolicy::hasWordCountData(filled));
    }
    EXPECT_EQ(SessionRecordingPolicy::zeroWordRejectionMessage,
              "A session must add or remove at least one word to be recorded.");
}

}  // namespace
}  // namespace lexmoor
