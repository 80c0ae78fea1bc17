#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "model/LexmoorError.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/ServicesHarness.h"
#include "services/SessionService.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const Date kStart = utc(2024, 6, 3, 10);

// What the store holds, read back after each refused call.
std::vector<std::vector<SQLValue>> contents(ServicesHarness& harness) {
    std::vector<std::vector<SQLValue>> rows;
    for (const char* table : {"sessions", "goals", "milestones", "daily_aggregates", "projects"}) {
        rows.push_back({SQLValue::text(table)});
        for (const Row& row : harness.store->query(std::string("SELECT * FROM ") + table)) {
            std::vector<SQLValue> values;
            for (std::size_t index = 0; index < row.size(); ++index) {
                values.push_back(row.at(index));
            }
            rows.push_back(std::move(values));
        }
    }
    return rows;
}

struct Refusal {
    const char* name;
    std::function<void(SessionService&, ProjectService&, GoalService&)> call;
};

// Numbers that have no stored form or would break every later export are refused with
// invalidData before anything is written.
const Refusal kRefusals[] = {
    {"a goal with a target that is not a number",
     [](auto&, auto&, GoalService& goals) {
         goals.createGoal(GoalPeriod::daily, GoalMetric::words, kNaN, std::nullopt, kStart, {});
     }},
    {"a goal with an infinite target",
     [](auto&, auto&, GoalService& goals) {
         goals.createGoal(GoalPeriod::weekly, GoalMetric::words, kInfinity, std::nullopt, kStart,
                          {});
     }},
    {"a stored goal changed to an infinite target",
     [](auto&, auto&, GoalService& goals) {
         Goal goal = goals.allGoals().front();
         goal.target = kInfinity;
         goals.update(goal);
     }},
    {"a milestone with a target that is not a number",
     [](auto&, ProjectService& projects, auto&) {
         projects.addMilestone("P", "never", kNaN, GoalMetric::words);
     }},
    {"a milestone with an infinite target",
     [](auto&, ProjectService& projects, auto&) {
         projects.addMilestone("P", "never", kInfinity, GoalMetric::words);
     }},
    {"a manual session of infinite seconds",
     [](SessionService& sessions, auto&, auto&) {
         sessions.addManualSession("P", kStart, 100, kInfinity, SessionType::drafting, {});
     }},
    {"a manual session of the smallest word count",
     [](SessionService& sessions, auto&, auto&) {
         sessions.addManualSession("P", kStart, std::numeric_limits<std::int64_t>::min(), 60,
                                   SessionType::drafting, {});
     }},
    {"a manual session ending after the year 9999",
     [](SessionService& sessions, auto&, auto&) {
         sessions.addManualSession("P", utc(9999, 12, 31, 23), 100, 7'200, SessionType::drafting,
                                   {});
     }},
    {"an open session's duration corrected to infinity",
     [](SessionService& sessions, auto&, auto&) { sessions.correctDuration("open", kInfinity); }},
    {"an open session closed after the year 9999",
     [](SessionService& sessions, auto&, auto&) { sessions.correctDuration("open", 1e12); }},
    {"a session moved past the year 9999",
     [](SessionService& sessions, auto&, auto&) {
         Session moved = ServicesHarness::closedSession("closed", utc(9999, 12, 31, 23), 120);
         sessions.updateSession(moved);
     }},
    {"a session whose start is not a number",
     [](SessionService& sessions, auto&, auto&) {
         Session moved = ServicesHarness::closedSession("closed", Date(kNaN), 30);
         sessions.updateSession(moved);
     }},
};

TEST(UnsafeNumbers, AreRefusedAndStoreNothing) {
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        ServicesHarness harness;
        harness.addProject("P");
        harness.insert(ServicesHarness::closedSession("closed", kStart, 30, 10, "P"));
        Session open = ServicesHarness::closedSession("open", kStart + 7'200, 0, std::nullopt, "P");
        open.endedAt.reset();
        harness.insert(open);
        SessionService sessions(harness.database, harness.statistics(), harness.clock);
        ProjectService projects(harness.database, harness.clock);
        GoalService goals(harness.database, harness.statistics(), harness.clock);
        goals.ensureDefaultGoal();
        const auto before = contents(harness);

        try {
            refusal.call(sessions, projects, goals);
            ADD_FAILURE() << "accepted";
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData) << error.what();
        }
        EXPECT_EQ(contents(harness), before);
    }
}

}  // namespace
}  // namespace lexmoor
