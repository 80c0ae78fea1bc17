#include "tracking/SessionStateMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "model/Json.h"
#include "model/Uuid.h"

namespace lexmoor {

void PrintTo(const SessionTransition& transition, std::ostream* out) {
    *out << rawValue(transition.from) << " -> " << rawValue(transition.to) << " at "
         << transition.at.secondsSince1970() << " \"" << transition.reason << "\"";
}

namespace {

using State = SessionState;
using Event = SessionEvent;

constexpr Date kT0(1'700'000'000);
Date at(double seconds) {
    return kT0 + seconds;
}

// Policies: the engine's derived ones plus the one mode flag it never sets.
const SessionPolicy kFiltered =
    SessionPolicy::policy(TrackingMode::automaticFiltered, InactivityTimeout::fiveMinutes);
const SessionPolicy kAutomatic =
    SessionPolicy::policy(TrackingMode::automatic, InactivityTimeout::fiveMinutes);
const SessionPolicy kManualMode =
    SessionPolicy::policy(TrackingMode::manual, InactivityTimeout::fiveMinutes);
const SessionPolicy kNoTimeout =
    SessionPolicy::policy(TrackingMode::automaticFiltered, InactivityTimeout::never);
const SessionPolicy kEndOnInactivity{TrackingMode::automaticFiltered, 300, false, true};

// Where a row's event arrives. Every setup event happens before t = 100.
enum class Setup {
    idle,
    focused,             // automatic session, focus running
    active,              // automatic session after input
    paused,              // paused by hand, focus still running
    pausedWithoutFocus,  // paused by sleep, both ranges closed
    ended,
    activeManual,   // started by hand
    endedManual,    // started and stopped by hand
    focusedManual,  // a session begun from `ended` while the manual flag is still set
};

State stateAfter(Setup setup) {
    switch (setup) {
        case Setup::idle:
            return State::idle;
        case Setup::focused:
        case Setup::focusedManual:
            return State::focused;
        case Setup::active:
        case Setup::activeManual:
            return State::active;
        case Setup::paused:
        case Setup::pausedWithoutFocus:
            return State::paused;
        case Setup::ended:
        case Setup::endedManual:
            return State::ended;
    }
    return State::idle;
}

void reach(SessionStateMachine& machine, Setup setup) {
    const auto front = Event::frontmostChanged(at(0), "app", true);
    switch (setup) {
        case Setup::idle:
            return;
        case Setup::focused:
            machine.handle(front);
            return;
        case Setup::active:
            machine.handle(front);
            machine.handle(Event::activity(at(10)));
            return;
        case Setup::paused:
            reach(machine, Setup::active);
            machine.handle(Event::pauseManually(at(20)));
            return;
        case Setup::pausedWithoutFocus:
            reach(machine, Setup::active);
            machine.handle(Event::systemWillSleep(at(20)));
            return;
        case Setup::ended:
            reach(machine, Setup::active);
            machine.handle(Event::stopManually(at(20)));
            return;
        case Setup::activeManual:
            machine.handle(Event::startManually(at(0), SessionType::drafting));
            return;
        case Setup::endedManual:
            machine.handle(Event::startManually(at(0), SessionType::drafting));
            machine.handle(Event::stopManually(at(10)));
            return;
        case Setup::focusedManual:
            reach(machine, Setup::endedManual);
            machine.handle(Event::frontmostChanged(at(20), "app", true));
            return;
    }
}

struct Recovery {};
using Action = std::variant<SessionEvent, Recovery>;

struct Row {
    const char* name;
    SessionPolicy policy;
    Setup setup;
    Action action;
    // The transition reported to onTransition; none when nothing may be reported.
    std::optional<SessionTransition> transition;
    State after;
};

SessionTransition to(State from, State target, const char* reason) {
    return SessionTransition{from, target, at(100), reason};
}

TEST(SessionStateMachine, TransitionTable) {
    const Date t = at(100);
    const auto tracked = Event::frontmostChanged(t, "other-app", true);
    const auto untracked = Event::frontmostChanged(t, std::nullopt, false);
    const Row rows[] = {
        {"start from idle", kFiltered, Setup::idle, Event::startManually(t, SessionType::editing),
         to(State::focused, State::active, "manual start"), State::active},
        {"start from ended", kFiltered, Setup::ended, Event::startManually(t, SessionType::editing),
         to(State::focused, State::active, "manual start"), State::active},
        {"start while focused", kFiltered, Setup::focused,
         Event::startManually(t, SessionType::editing), std::nullopt, State::focused},
        {"start while active", kFiltered, Setup::active,
         Event::startManually(t, SessionType::editing), std::nullopt, State::active},
        {"start while paused", kFiltered, Setup::paused,
         Event::startManually(t, SessionType::editing), std::nullopt, State::paused},

        {"stop focused", kFiltered, Setup::focused, Event::stopManually(t),
         to(State::focused, State::ended, "manual stop"), State::ended},
        {"stop active", kFiltered, Setup::active, Event::stopManually(t),
         to(State::active, State::ended, "manual stop"), State::ended},
        {"stop paused", kFiltered, Setup::paused, Event::stopManually(t),
         to(State::paused, State::ended, "manual stop"), State::ended},
        {"stop idle", kFiltered, Setup::idle, Event::stopManually(t), std::nullopt, State::idle},
        {"stop ended", kFiltered, Setup::ended, Event::stopManually(t), std::nullopt, State::ended},

        {"pause focused", kFiltered, Setup::focused, Event::pauseManually(t),
         to(State::focused, State::paused, "manual pause"), State::paused},
        {"pause active", kFiltered, Setup::active, Event::pauseManually(t),
         to(State::active, State::paused, "manual pause"), State::paused},
        {"pause paused", kFiltered, Setup::paused, Event::pauseManually(t), std::nullopt,
         State::paused},
        {"pause idle", kFiltered, Setup::idle, Event::pauseManually(t), std::nullopt, State::idle},
        {"pause ended", kFiltered, Setup::ended, Event::pauseManually(t), std::nullopt,
         State::ended},

        {"resume paused", kFiltered, Setup::paused, Event::resumeManually(t),
         to(State::paused, State::active, "manual resume"), State::active},
        {"resume idle", kFiltered, Setup::idle, Event::resumeManually(t), std::nullopt,
         State::idle},
        {"resume focused", kFiltered, Setup::focused, Event::resumeManually(t), std::nullopt,
         State::focused},
        {"resume active", kFiltered, Setup::active, Event::resumeManually(t), std::nullopt,
         State::active},
        {"resume ended", kFiltered, Setup::ended, Event::resumeManually(t), std::nullopt,
         State::ended},

        {"tracked, idle, manual mode", kManualMode, Setup::idle, tracked, std::nullopt,
         State::idle},
        {"tracked, ended, manual mode", kManualMode, Setup::endedManual, tracked, std::nullopt,
         State::ended},
        {"tracked, idle", kFiltered, Setup::idle, tracked,
         to(State::idle, State::focused, "writing app focused"), State::focused},
        {"tracked, ended", kAutomatic, Setup::ended, tracked,
         to(State::ended, State::focused, "writing app focused"), State::focused},
        {"tracked, focused", kFiltered, Setup::focused, tracked, std::nullopt, State::focused},
        {"tracked, active", kFiltered, Setup::active, tracked, std::nullopt, State::active},
        {"tracked, paused", kFiltered, Setup::paused, tracked, std::nullopt, State::paused},

        {"untracked, focused, ends", kAutomatic, Setup::focused, untracked,
         to(State::focused, State::ended, "writing app unfocused"), State::ended},
        {"untracked, active, ends", kAutomatic, Setup::active, untracked,
         to(State::active, State::ended, "writing app unfocused"), State::ended},
        {"untracked, manual session pauses", kAutomatic, Setup::activeManual, untracked,
         to(State::active, State::paused, "writing app unfocused"), State::paused},
        {"untracked, focused, pauses", kFiltered, Setup::focused, untracked,
         to(State::focused, State::paused, "writing app unfocused"), State::paused},
        {"untracked, active, pauses", kFiltered, Setup::active, untracked,
         to(State::active, State::paused, "writing app unfocused"), State::paused},
        {"untracked, idle", kAutomatic, Setup::idle, untracked, std::nullopt, State::idle},
        {"untracked, paused", kAutomatic, Setup::paused, untracked, std::nullopt, State::paused},
        {"untracked, ended", kAutomatic, Setup::ended, untracked, std::nullopt, State::ended},

        {"activity, focused", kFiltered, Setup::focused, Event::activity(t),
         to(State::focused, State::active, "activity detected"), State::active},
        {"activity, paused", kFiltered, Setup::paused, Event::activity(t),
         to(State::paused, State::active, "activity resumed"), State::active},
        {"activity, paused without focus", kFiltered, Setup::pausedWithoutFocus, Event::activity(t),
         std::nullopt, State::paused},
        {"activity, active", kFiltered, Setup::active, Event::activity(t), std::nullopt,
         State::active},
        {"activity, idle", kFiltered, Setup::idle, Event::activity(t), std::nullopt, State::idle},
        {"activity, ended", kFiltered, Setup::ended, Event::activity(t), std::nullopt,
         State::ended},

        {"inactivity without timeout, focused", kNoTimeout, Setup::focused,
         Event::inactivityElapsed(t), std::nullopt, State::focused},
        {"inactivity without timeout, active", kNoTimeout, Setup::active,
         Event::inactivityElapsed(t), std::nullopt, State::active},
        {"inactivity, focused", kFiltered, Setup::focused, Event::inactivityElapsed(t),
         to(State::focused, State::ended, "inactivity in focus"), State::ended},
        {"inactivity, focused manual", kFiltered, Setup::focusedManual, Event::inactivityElapsed(t),
         to(State::focused, State::ended, "inactivity in focus"), State::ended},
        {"inactivity, active, ends", kEndOnInactivity, Setup::active, Event::inactivityElapsed(t),
         to(State::active, State::ended, "inactivity"), State::ended},
        {"inactivity, active manual, pauses", kEndOnInactivity, Setup::activeManual,
         Event::inactivityElapsed(t), to(State::active, State::paused, "inactivity"),
         State::paused},
        {"inactivity, active, pauses", kFiltered, Setup::active, Event::inactivityElapsed(t),
         to(State::active, State::paused, "inactivity"), State::paused},
        {"inactivity, idle", kFiltered, Setup::idle, Event::inactivityElapsed(t), std::nullopt,
         State::idle},
        {"inactivity, paused", kFiltered, Setup::paused, Event::inactivityElapsed(t), std::nullopt,
         State::paused},
        {"inactivity, ended", kFiltered, Setup::ended, Event::inactivityElapsed(t), std::nullopt,
         State::ended},

        {"sleep, focused", kFiltered, Setup::focused, Event::systemWillSleep(t),
         to(State::focused, State::paused, "system sleep"), State::paused},
        {"sleep, active", kFiltered, Setup::active, Event::systemWillSleep(t),
         to(State::active, State::paused, "system sleep"), State::paused},
        {"sleep, paused", kFiltered, Setup::paused, Event::systemWillSleep(t), std::nullopt,
         State::paused},
        {"sleep, idle", kFiltered, Setup::idle, Event::systemWillSleep(t), std::nullopt,
         State::idle},
        {"sleep, ended", kFiltered, Setup::ended, Event::systemWillSleep(t), std::nullopt,
         State::ended},

        {"wake, paused", kFiltered, Setup::pausedWithoutFocus, Event::systemDidWake(t),
         std::nullopt, State::paused},
        {"wake, idle", kFiltered, Setup::idle, Event::systemDidWake(t), std::nullopt, State::idle},
        {"document, active", kFiltered, Setup::active, Event::documentChanged("doc", t),
         std::nullopt, State::active},
        {"document, idle", kFiltered, Setup::idle, Event::documentChanged("doc", t), std::nullopt,
         State::idle},
        {"sample, active", kFiltered, Setup::active, Event::wordCountSampled(1, 2, t), std::nullopt,
         State::active},
        {"sample, ended", kFiltered, Setup::ended, Event::wordCountSampled(1, 2, t), std::nullopt,
         State::ended},

        {"recovery, paused", kFiltered, Setup::paused, Recovery{},
         to(State::paused, State::ended, "recovery"), State::ended},
        {"recovery, idle", kFiltered, Setup::idle, Recovery{}, std::nullopt, State::idle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionStateMachine machine(row.policy);
        reach(machine, row.setup);
        ASSERT_EQ(machine.state(), stateAfter(row.setup));
        std::vector<SessionTransition> reported;
        machine.setOnTransition([&](const SessionTransition& t) { reported.push_back(t); });

        if (const auto* event = std::get_if<SessionEvent>(&row.action)) {
            // A transition is returned exactly when it was reported, and it is the same one.
            EXPECT_EQ(machine.handle(*event), row.transition);
            // A tracked application is remembered whatever else happens.
            const auto* front = std::get_if<SessionEvent::FrontmostChanged>(&event->value());
            if (front && front->isTrackedWritingApp) {
                EXPECT_EQ(machine.applicationID(), front->applicationID);
            }
        } else {
            machine.forceCloseForRecovery(t);
        }
        if (row.transition) {
            EXPECT_EQ(reported, std::vector<SessionTransition>{*row.transition});
        } else {
            EXPECT_TRUE(reported.empty());
        }
        EXPECT_EQ(machine.state(), row.after);
        EXPECT_EQ(machine.isSessionOpen(), isSessionOpen(row.after));
        if (row.after == State::ended && row.transition) {
            ASSERT_TRUE(machine.session().has_value());
            EXPECT_EQ(machine.session()->endedAt, t);
        }
    }
}

// A session's clocks through pause, switch away, return and stop, and the session it builds.
TEST(SessionStateMachine, BuildsTheSessionFromItsClocks) {
    SessionStateMachine machine(kFiltered, SessionType::revising);
    std::optional<std::string> beganID;
    machine.setOnSessionBegan([&](const std::string& id, Date start) {
        beganID = id;
        EXPECT_EQ(start, at(0));
        EXPECT_EQ(machine.currentSessionID(), id);
    });
    machine.setProjectID("project");
    machine.handle(Event::frontmostChanged(at(0), "word", true));
    machine.handle(Event::documentChanged("doc", at(1)));
    machine.handle(Event::wordCountSampled(100, 120, at(5)));
    machine.handle(Event::activity(at(10)));
    // A second report of the same application keeps the running focus range.
    machine.handle(Event::frontmostChanged(at(15), "word", true));
    machine.handle(Event::frontmostChanged(at(40), std::nullopt, false));
    machine.handle(Event::frontmostChanged(at(50), "word", true));
    EXPECT_EQ(machine.state(), State::paused);
    EXPECT_EQ(machine.handle(Event::activity(at(60)))->reason, "activity resumed");
    machine.handle(Event::wordCountSampled(999, std::nullopt, at(70)));  // keeps both counts
    machine.handle(Event::wordCountSampled(std::nullopt, 150, at(80)));
    EXPECT_EQ(machine.liveActiveSeconds(at(90)), 30 + 30);
    EXPECT_EQ(machine.liveFocusSeconds(at(90)), 40 + 40);
    EXPECT_EQ(machine.liveDuration(at(90)), 90);
    machine.handle(Event::stopManually(at(100)));

    ASSERT_TRUE(beganID.has_value());
    const Session expected{.id = *beganID,
                           .projectID = "project",
                           .documentID = "doc",
                           .applicationID = "word",
                           .startedAt = at(0),
                           .endedAt = at(100),
                           .activeSeconds = 70,
                           .focusSeconds = 90,
                           .startingWordCount = 100,
                           .endingWordCount = 150,
                           .wordsAdded = std::nullopt,
                           .wordsRemoved = std::nullopt,
                           .netWordChange = 50,
                           .sessionType = SessionType::revising,
                           .notes = std::nullopt,
                           .activeRanges = {TimeRange(at(10), at(40)), TimeRange(at(60), at(100))},
                           .focusRanges = {TimeRange(at(0), at(40)), TimeRange(at(50), at(100))},
                           .isRecovered = false};
    EXPECT_EQ(machine.session(), expected);
    // The ended session took the application and document along; the project stays until
    // the machine is reset.
    EXPECT_EQ(machine.applicationID(), std::nullopt);
    EXPECT_EQ(machine.documentID(), std::nullopt);
    EXPECT_EQ(machine.projectID(), "project");
    EXPECT_EQ(machine.currentSessionID(), std::nullopt);
    EXPECT_EQ(machine.liveDuration(at(200)), 0);

    machine.resetToIdle();
    EXPECT_EQ(machine.state(), State::idle);
    EXPECT_EQ(machine.session(), std::nullopt);
    EXPECT_EQ(machine.projectID(), std::nullopt);
    EXPECT_EQ(machine.sessionType(), SessionType::unknown);
}

// Which clock each way of pausing stops: only a switch away and sleep stop focus time.
TEST(SessionStateMachine, PausingStopsTheRightClocks) {
    struct Case {
        const char* name;
        SessionEvent event;
        std::vector<TimeRange> focus;
    };
    const Case cases[] = {
        {"manual pause", Event::pauseManually(at(100)), {TimeRange(at(0), at(200))}},
        {"inactivity", Event::inactivityElapsed(at(100)), {TimeRange(at(0), at(200))}},
        {"switch away", Event::frontmostChanged(at(100), "x", false), {TimeRange(at(0), at(100))}},
        {"sleep", Event::systemWillSleep(at(100)), {TimeRange(at(0), at(100))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionStateMachine machine(kFiltered);
        reach(machine, Setup::active);
        EXPECT_EQ(machine.handle(c.event)->to, State::paused);
        const auto snapshot = machine.snapshotSession(at(200));
        EXPECT_EQ(snapshot->activeRanges, std::vector{TimeRange(at(10), at(100))});
        EXPECT_EQ(snapshot->focusRanges, c.focus);
        EXPECT_EQ(machine.liveActiveSeconds(at(200)), 90);
        // A manual resume restarts active time only.
        machine.handle(Event::resumeManually(at(150)));
        EXPECT_EQ(machine.snapshotSession(at(200))->activeRanges,
                  (std::vector{TimeRange(at(10), at(100)), TimeRange(at(150), at(200))}));
        EXPECT_EQ(machine.snapshotSession(at(200))->focusRanges, c.focus);
    }
}

TEST(SessionStateMachine, ManualStartOpensBothClocksAndTakesTheType) {
    SessionStateMachine machine(kManualMode);
    machine.handle(Event::startManually(at(0), SessionType::planning));
    EXPECT_TRUE(machine.isManualSession());
    EXPECT_TRUE(machine.isFocused());
    EXPECT_EQ(machine.sessionType(), SessionType::planning);
    // A second start changes nothing, not even the type.
    machine.handle(Event::startManually(at(5), SessionType::editing));
    EXPECT_EQ(machine.sessionType(), SessionType::planning);
    const auto snapshot = machine.snapshotSession(at(30));
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->activeRanges, std::vector{TimeRange(at(0), at(30))});
    EXPECT_EQ(snapshot->focusRanges, std::vector{TimeRange(at(0), at(30))});
}

TEST(SessionStateMachine, RangesClosedAtOrBeforeTheirStartLeaveNoTrace) {
    SessionStateMachine machine(kFiltered);
    machine.handle(Event::frontmostChanged(at(0), "app", true));
    machine.handle(Event::activity(at(10)));
    machine.handle(Event::pauseManually(at(10)));                          // active: empty
    machine.handle(Event::frontmostChanged(at(-5), std::nullopt, false));  // focus: backward
    machine.handle(Event::stopManually(at(20)));
    EXPECT_TRUE(machine.session()->activeRanges.empty());
    EXPECT_TRUE(machine.session()->focusRanges.empty());
    EXPECT_EQ(machine.session()->activeSeconds, 0);
    EXPECT_EQ(machine.session()->focusSeconds, 0);
}

TEST(SessionStateMachine, SleepClosesBothClocksAndOnlyFocusLetsInputResume) {
    SessionStateMachine machine(kFiltered);
    reach(machine, Setup::active);
    machine.handle(Event::systemWillSleep(at(20)));
    EXPECT_FALSE(machine.isFocused());
    machine.handle(Event::systemDidWake(at(500)));
    EXPECT_EQ(machine.handle(Event::activity(at(510))), std::nullopt);
    machine.handle(Event::frontmostChanged(at(520), "app", true));
    EXPECT_EQ(machine.handle(Event::activity(at(530)))->to, State::active);
    const auto snapshot = machine.snapshotSession(at(540));
    EXPECT_EQ(snapshot->activeRanges,
              (std::vector{TimeRange(at(10), at(20)), TimeRange(at(530), at(540))}));
    EXPECT_EQ(snapshot->focusRanges,
              (std::vector{TimeRange(at(0), at(20)), TimeRange(at(520), at(540))}));
}

TEST(SessionStateMachine, SnapshotLeavesTheMachineUnchanged) {
    SessionStateMachine machine(kFiltered);
    EXPECT_EQ(machine.snapshotSession(at(0)), std::nullopt);
    machine.handle(Event::frontmostChanged(at(0), "app", true));
    machine.handle(Event::wordCountSampled(10, 25, at(1)));
    machine.handle(Event::activity(at(10)));

    const auto snapshot = machine.snapshotSession(at(30));
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->id, machine.currentSessionID());
    EXPECT_EQ(snapshot->startedAt, at(0));
    EXPECT_EQ(snapshot->endedAt, std::nullopt);
    EXPECT_EQ(snapshot->activeSeconds, 20);
    EXPECT_EQ(snapshot->focusSeconds, 30);
    EXPECT_EQ(snapshot->netWordChange, 15);
    // A time before the active range's start leaves that range out.
    const auto early = machine.snapshotSession(at(5));
    EXPECT_TRUE(early->activeRanges.empty());
    EXPECT_EQ(early->focusRanges, std::vector{TimeRange(at(0), at(5))});

    machine.handle(Event::stopManually(at(40)));
    EXPECT_EQ(machine.session()->activeRanges, std::vector{TimeRange(at(10), at(40))});
    EXPECT_EQ(machine.snapshotSession(at(50)), std::nullopt);
}

TEST(SessionStateMachine, ResetDoesNothingWhileASessionIsOpen) {
    SessionStateMachine machine(kFiltered, SessionType::drafting);
    machine.setProjectID("project");
    reach(machine, Setup::activeManual);
    machine.resetToIdle();
    EXPECT_EQ(machine.state(), State::active);
    EXPECT_TRUE(machine.isManualSession());
    EXPECT_EQ(machine.projectID(), "project");
}

// The engine stores the ended session and resets the machine from inside onTransition.
TEST(SessionStateMachine, CallbackMayResetTheMachineWhileTheSessionEnds) {
    SessionStateMachine machine(kAutomatic);
    std::optional<Session> stored;
    bool wasManual = true;
    machine.setOnTransition([&](const SessionTransition& transition) {
        if (transition.to != State::ended) {
            return;
        }
        stored = machine.session();
        wasManual = machine.isManualSession();
        EXPECT_EQ(machine.currentSessionID(), std::nullopt);
        machine.resetToIdle();
        machine.setSessionType(SessionType::drafting);
        machine.setOnTransition(nullptr);  // replacing the running callback is safe
    });
    reach(machine, Setup::active);
    const auto transition = machine.handle(Event::frontmostChanged(at(50), std::nullopt, false));

    ASSERT_TRUE(transition.has_value());
    EXPECT_EQ(transition->reason, "writing app unfocused");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->endedAt, at(50));
    EXPECT_EQ(stored->applicationID, "app");
    EXPECT_FALSE(wasManual);
    EXPECT_EQ(machine.state(), State::idle);
    EXPECT_EQ(machine.session(), std::nullopt);
    EXPECT_EQ(machine.sessionType(), SessionType::drafting);
    EXPECT_FALSE(machine.onTransition());
}

// Beginning the next session from inside the ending callback must not lose it to the clean-up
// of the old one.
TEST(SessionStateMachine, SessionBegunInsideTheEndingCallbackSurvives) {
    SessionStateMachine machine(kFiltered);
    std::vector<std::string> began;
    machine.setOnSessionBegan([&](const std::string& id, Date) { began.push_back(id); });
    machine.setOnTransition([&](const SessionTransition& transition) {
        if (transition.to == State::ended) {
            machine.resetToIdle();
            machine.handle(Event::frontmostChanged(at(30), "next", true));
        }
    });
    reach(machine, Setup::active);
    machine.handle(Event::stopManually(at(30)));

    ASSERT_EQ(began.size(), 2u);
    EXPECT_NE(began[0], began[1]);
    EXPECT_EQ(machine.state(), State::focused);
    EXPECT_EQ(machine.currentSessionID(), began[1]);
    EXPECT_EQ(machine.applicationID(), "next");
    const auto snapshot = machine.snapshotSession(at(45));
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->startedAt, at(30));
    EXPECT_EQ(snapshot->focusRanges, std::vector{TimeRange(at(30), at(45))});
}

TEST(SessionStateMachine, SessionBeganRunsBeforeTheFirstTransition) {
    SessionStateMachine machine(kFiltered);
    std::vector<std::string> calls;
    machine.setOnSessionBegan([&](const std::string&, Date) { calls.push_back("began"); });
    machine.setOnTransition(
        [&](const SessionTransition& transition) { calls.push_back(transition.reason); });
    machine.handle(Event::startManually(at(0), SessionType::drafting));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "manual start"}));
}

TEST(SessionStateMachine, WordCountsKeepTheFirstStartAndTheLastEnd) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> samples;
        std::optional<std::int64_t> starting;
        std::optional<std::int64_t> ending;
        std::optional<std::int64_t> net;
    };
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {"starting twice", {{10, 12}, {11, 15}}, 10, 15, 5},
        {"sample without ending", {{10, 12}, {std::nullopt, std::nullopt}}, 10, 12, 2},
        {"only a starting count", {{10, std::nullopt}}, 10, std::nullopt, std::nullopt},
        {"only an ending count", {{std::nullopt, 7}}, std::nullopt, 7, std::nullopt},
        {"cut", {{500, 120}}, 500, 120, -380},
        // Counts from an application: a net that does not fit is unknown, never wrapped.
        {"near the largest count", {{-1, kMax}}, -1, kMax, std::nullopt},
        {"near the smallest count", {{1, kMin}}, 1, kMin, std::nullopt},
        {"largest that fits", {{0, kMax}}, 0, kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionStateMachine machine(kFiltered);
        reach(machine, Setup::active);
        for (const auto& [starting, ending] : c.samples) {
            machine.handle(Event::wordCountSampled(starting, ending, at(15)));
        }
        EXPECT_EQ(machine.snapshotSession(at(18))->netWordChange, c.net);
        machine.handle(Event::stopManually(at(20)));
        const Session& session = *machine.session();
        EXPECT_EQ(session.startingWordCount, c.starting);
        EXPECT_EQ(session.endingWordCount, c.ending);
        EXPECT_EQ(session.netWordChange, c.net);
    }
}

TEST(SessionStateMachine, InitialValues) {
    SessionStateMachine machine(kFiltered);
    EXPECT_EQ(machine.state(), State::idle);
    EXPECT_EQ(machine.session(), std::nullopt);
    EXPECT_EQ(machine.policy(), kFiltered);
    EXPECT_EQ(machine.applicationID(), std::nullopt);
    EXPECT_EQ(machine.documentID(), std::nullopt);
    EXPECT_EQ(machine.projectID(), std::nullopt);
    EXPECT_EQ(machine.sessionType(), SessionType::unknown);
    EXPECT_FALSE(machine.onTransition());
    EXPECT_FALSE(machine.onSessionBegan());
    EXPECT_FALSE(machine.isManualSession());
    EXPECT_FALSE(machine.isFocused());
    EXPECT_EQ(machine.currentSessionID(), std::nullopt);
    EXPECT_EQ(machine.liveActiveSeconds(at(10)), 0);
    EXPECT_EQ(machine.liveFocusSeconds(at(10)), 0);
    EXPECT_EQ(machine.liveDuration(at(10)), 0);
    EXPECT_EQ(SessionStateMachine(kFiltered, SessionType::research).sessionType(),
              SessionType::research);
}

TEST(SessionState, RawValuesInOrder) {
    const auto cases = allCases<SessionState>();
    const std::vector<std::string_view> raw = {"idle", "focused", "active", "paused", "ended"};
    ASSERT_EQ(cases.size(), raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), raw[i]);
        EXPECT_EQ(json::decodeText<SessionState>("\"" + std::string(raw[i]) + "\""), cases[i]);
    }
    EXPECT_EQ(enumFromRaw<SessionState>("Idle"), std::nullopt);
    EXPECT_ANY_THROW(json::decodeText<SessionState>("\"running\""));
}

TEST(SessionEvent, EqualByCaseAndPayload) {
    EXPECT_EQ(Event::activity(at(1)), Event::activity(at(1)));
    EXPECT_NE(Event::activity(at(1)), Event::activity(at(2)));
    EXPECT_NE(Event::activity(at(1)), Event::inactivityElapsed(at(1)));
    EXPECT_NE(Event::frontmostChanged(at(1), "a", true),
              Event::frontmostChanged(at(1), "a", false));
    EXPECT_NE(Event::wordCountSampled(1, std::nullopt, at(1)),
              Event::wordCountSampled(1, 0, at(1)));
    EXPECT_EQ(Event::documentChanged("d", at(3)).at(), at(3));
}

}  // namespace
}  // namespace lexmoor
