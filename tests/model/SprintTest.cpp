#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "RecordChecks.h"
#include "model/Sprint.h"
#include "model/SprintSnapshot.h"

namespace lexmoor {
namespace {

using Status = Sprint::Status;
using records::RecordJson;

static_assert(records::Hashable<Sprint>);

constexpr Date kStart(1'700'000'000);

// Every optional field present.
Sprint finishedSprint() {
    return Sprint{"7C4E2A90-1B3D-4F5E-8A6B-9C0D1E2F3A4B",
                  "9D2B6C1A-0E4F-4B7A-A1C3-5E6F7A8B9C0D",
                  "1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F9",
                  SessionType::revising,
                  1500,
                  500,
                  kStart,
                  kStart + 1500,
                  -12,
                  1320.5,
                  Status::completed,
                  kStart - 1};
}

Sprint runningSprint() {
    return Sprint{.id = "S",
                  .sessionType = SessionType::drafting,
                  .plannedSeconds = 1500,
                  .startedAt = kStart,
                  .activeSeconds = 0,
                  .status = Status::running,
                  .createdAt = kStart};
}

records::JsonShape<Sprint> shape() {
    return {
        .full = finishedSprint(),
        .minimal = runningSprint(),
        .required = {"id", "sessionType", "plannedSeconds", "startedAt", "activeSeconds", "status",
                     "createdAt"},
        .optional = {"projectID", "sessionID", "targetWords", "endedAt", "netWords"},
        // The letter-case cases also cover display names: the full record's "Revising" and
        // "Completed" are refused.
        .enums = {"sessionType", "status"},
        .int64s = {"targetWords", "netWords"},
        .rejected =
            {
                {"netWords", -12.5},
                {"startedAt", true},
            },
    };
}

INSTANTIATE_TEST_SUITE_P(Sprint, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Sprint, AbsentOptionalsAreLeftOut) {
    EXPECT_EQ(records::keysOf(json::encode(runningSprint(), json::kStoreOptions)),
              (std::set<std::string>{"activeSeconds", "createdAt", "id", "plannedSeconds",
                                     "sessionType", "startedAt", "status"}));
}

TEST(Sprint, NonFiniteSecondsCannotBeWritten) {
    Sprint sprint = runningSprint();
    sprint.plannedSeconds = std::numeric_limits<double>::infinity();
    EXPECT_THROW(json::encodeText(sprint), LexmoorError);
    sprint = runningSprint();
    sprint.activeSeconds = std::nan("");
    EXPECT_THROW(json::encodeText(sprint), LexmoorError);
}

TEST(Sprint, Elapsed) {
    Sprint running = runningSprint();
    Sprint ended = runningSprint();
    ended.endedAt = kStart + 1500;
    Sprint endedBeforeStart = runningSprint();
    endedBeforeStart.endedAt = kStart - 5;
    Sprint notANumber = runningSprint();
    notANumber.endedAt = Date(std::nan(""));
    const struct {
        const char* name;
        Sprint sprint;
        Date now;
        double expected;
    } rows[] = {
        {"running, 90 s in", running, kStart + 90, 90},
        {"running, asked before its start", running, kStart - 10, 0},
        {"ended, asked later", ended, kStart + 99'999, 1500},
        {"ended, asked before its end", ended, kStart + 10, 1500},
        {"ended before it started", endedBeforeStart, kStart + 100, 0},
        {"end not a number", notANumber, kStart + 100, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.sprint.elapsed(row.now), row.expected);
    }
}

TEST(Sprint, ReachedTargetAndWordsPerMinute) {
    const struct {
        std::optional<std::int64_t> target;
        std::optional<std::int64_t> net;
        double activeSeconds;
        bool reached;
        std::optional<double> wordsPerMinute;
    } rows[] = {
        {500, 500, 600, true, 50.0},
        {500, 499, 600, false, 49.9},
        {500, std::nullopt, 600, false, std::nullopt},
        {std::nullopt, 300, 600, false, 30.0},
        {0, 0, 600, true, 0.0},
        {500, -90, 180, false, -30.0},
        {500, 300, 0, false, std::nullopt},
        {500, 300, -60, false, std::nullopt},
        {500, 300, std::numeric_limits<double>::denorm_min(), false, std::nullopt},
    };
    for (const auto& row : rows) {
        Sprint sprint = runningSprint();
        sprint.targetWords = row.target;
        sprint.netWords = row.net;
        sprint.activeSeconds = row.activeSeconds;
        SCOPED_TRACE(json::encodeText(sprint));
        EXPECT_EQ(sprint.reachedTarget(), row.reached);
        EXPECT_EQ(sprint.wordsPerMinute(), row.wordsPerMinute);
    }
}

TEST(Sprint, RunningFollowsStatusOnly) {
    Sprint sprint = runningSprint();
    EXPECT_TRUE(sprint.isRunning());
    sprint.endedAt = kStart + 60;
    EXPECT_TRUE(sprint.isRunning());
    sprint.endedAt.reset();
    sprint.status = Status::completed;
    EXPECT_FALSE(sprint.isRunning());
    sprint.status = Status::cancelled;
    EXPECT_FALSE(sprint.isRunning());
}

TEST(Sprint, StatusTable) {
    const struct {
        Status status;
        std::string_view raw;
        std::string_view display;
    } rows[] = {
        {Status::running, "running", "Running"},
        {Status::completed, "completed", "Completed"},
        {Status::cancelled, "cancelled", "Cancelled"},
    };
    const auto cases = allCases<Status>();
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(cases[i], rows[i].status);
        EXPECT_EQ(rawValue(rows[i].status), rows[i].raw);
        EXPECT_EQ(displayName(rows[i].status), rows[i].display);
        EXPECT_EQ(enumFromRaw<Status>(rows[i].raw), rows[i].status);
        EXPECT_EQ(enumFromRaw<Status>(rows[i].display), std::nullopt);
    }
}

TEST(Sprint, EveryFieldTakesPartInEquality) {
    records::expectEachFieldChangeBreaksEquality<Sprint>(
        finishedSprint(), records::fieldNames(shape()),
        {
            {"id", [](Sprint& s) { s.id = "OTHER"; }},
            {"projectID", [](Sprint& s) { s.projectID.reset(); }},
            {"sessionID", [](Sprint& s) { s.sessionID = "OTHER"; }},
            {"sessionType", [](Sprint& s) { s.sessionType = SessionType::editing; }},
            {"plannedSeconds", [](Sprint& s) { s.plannedSeconds = 1500.25; }},
            {"targetWords", [](Sprint& s) { s.targetWords = 501; }},
            {"startedAt", [](Sprint& s) { s.startedAt = s.startedAt + 1; }},
            {"endedAt", [](Sprint& s) { s.endedAt.reset(); }},
            {"netWords", [](Sprint& s) { s.netWords = 12; }},
            {"activeSeconds", [](Sprint& s) { s.activeSeconds = 0; }},
            {"status", [](Sprint& s) { s.status = Status::cancelled; }},
            {"createdAt", [](Sprint& s) { s.createdAt = s.createdAt + 1; }},
        });
}

TEST(SprintSnapshot, IdleHasNoSprintAndNoTargetProgress) {
    const SprintSnapshot& idle = SprintSnapshot::idle();
    EXPECT_FALSE(idle.isActive);
    EXPECT_EQ(idle.sprint, std::nullopt);
    EXPECT_EQ(idle.elapsedSeconds, 0.0);
    EXPECT_EQ(idle.remainingSeconds, 0.0);
    EXPECT_EQ(idle.netWords, 0);
    EXPECT_EQ(idle.progress, 0.0);
    // Absent, not 0.
    EXPECT_FALSE(idle.targetProgress.has_value());
    EXPECT_EQ(&SprintSnapshot::idle(), &idle);
}

}  // namespace
}  // namespace lexmoor
