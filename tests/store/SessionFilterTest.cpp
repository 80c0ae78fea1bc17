#include "store/SessionFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fakes/RecordingDatabase.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"
#include "store/SessionRepository.h"

namespace lexmoor {
namespace {

TEST(SessionFilter, EmptyFilterSelectsEverySessionWithoutParameters) {
    const auto statement = SessionFilter{}.statement();
    EXPECT_EQ(statement.sql, "SELECT * FROM sessions  ORDER BY started_at DESC, id DESC;");
    EXPECT_TRUE(statement.parameters.empty());
}

TEST(SessionFilter, EveryFieldIsBoundNeverWrittenIntoTheText) {
    const SessionFilter filter{.startDate = Date(100.5),
                               .endDate = Date(900.25),
                               .projectID = "P'1",
                               .applicationID = "A\"1",
                               .sessionType = SessionType::proofreading,
                               .minimumDuration = 60.5,
                               .minimumNetWords = -3,
                               .searchText = "it's 100%"};

    const auto statement = filter.statement();

    EXPECT_EQ(statement.sql,
              "SELECT * FROM sessions WHERE started_at >= ? AND started_at < ? AND project_id = ? "
              "AND application_id = ? AND session_type = ? AND "
              "(COALESCE(ended_at, started_at) - started_at) >= ? AND net_word_change >= ? AND "
              "(COALESCE(notes,'') LIKE ? OR COALESCE(session_type,'') LIKE ?) "
              "ORDER BY started_at DESC, id DESC;");
    EXPECT_EQ(
        statement.parameters,
        (std::vector<SQLValue>{SQLValue::real(100.5), SQLValue::real(900.25), SQLValue::text("P'1"),
                               SQLValue::text("A\"1"), SQLValue::text("proofreading"),
                               SQLValue::real(60.5), SQLValue::integer(-3),
                               SQLValue::text("%it's 100%%"), SQLValue::text("%it's 100%%")}));

    auto other = filter;
    EXPECT_EQ(other, filter);
    EXPECT_EQ(std::hash<SessionFilter>{}(other), std::hash<SessionFilter>{}(filter));
    other.minimumNetWords = std::nullopt;
    EXPECT_NE(other, filter);
}

class SessionFilterQueryTest : public RepositoryFixture<SessionRepository> {
  protected:
    SessionFilterQueryTest() {
        insertParentProjects(*database);
        insertParentApplications(*database);
        const auto add = [this](std::string id, double start, std::optional<double> end,
                                std::optional<std::string> project,
                                std::optional<std::string> application, SessionType type,
                                std::optional<std::int64_t> net, std::optional<std::string> notes) {
            repository.insert({.id = std::move(id),
                               .projectID = std::move(project),
                               .applicationID = std::move(application),
                               .startedAt = Date(start),
                               .endedAt = end ? std::optional(Date(*end)) : std::nullopt,
                               .netWordChange = net,
                               .sessionType = type,
                               .notes = std::move(notes),
                               .activeRanges = {},
                               .focusRanges = {}});
        };
        add("s1", 100, 200, "P1", "A1", SessionType::drafting, 50, "Chapter \"one\"");
        add("s2", 200, 210, "P2", "A2", SessionType::editing, -5, "It's 100% done");
        add("s3", 300, std::nullopt, std::nullopt, "A1", SessionType::proofreading, std::nullopt,
            "O'Brien scene");
        add("s4", 400, 1400, "P1", "A2", SessionType::other, 500, "Draft of act 2");
        add("s5", 500, 500.5, std::nullopt, std::nullopt, SessionType::unknown, 0, std::nullopt);
    }
};

TEST_F(SessionFilterQueryTest, EmptyFilterReturnsEverySessionNewestFirst) {
    auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
    const auto sessions = SessionRepository(recorder).sessions(SessionFilter{});

    EXPECT_EQ(ids(sessions), (Ids{"s5", "s4", "s3", "s2", "s1"}));
    ASSERT_EQ(recorder->statements().size(), 1u);
    EXPECT_EQ(recorder->statements()[0].sql,
              "SELECT * FROM sessions  ORDER BY started_at DESC, id DESC;");
    EXPECT_TRUE(recorder->statements()[0].parameters.empty());
}

TEST_F(SessionFilterQueryTest, RecentSessionsAreTheFirstRowsOfTheEmptyFilter) {
    // A tie on the start is ordered by identifier, as in the full read.
    repository.insert({.id = "s6", .startedAt = Date(500), .activeRanges = {}, .focusRanges = {}});
    const auto all = repository.sessions(SessionFilter{});
    for (const std::int64_t limit : {-1, 0, 1, 3, 6, 10}) {
        SCOPED_TRACE(limit);
        auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
        const auto recent = SessionRepository(recorder).recentSessions(limit);
        const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, 6));
        EXPECT_EQ(recent, std::vector<Session>(all.begin(), all.begin() + count));
        ASSERT_EQ(recorder->statements().size(), 1u);
        EXPECT_EQ(recorder->statements()[0].sql,
                  "SELECT * FROM sessions ORDER BY started_at DESC, id DESC LIMIT ?;");
    }
    EXPECT_EQ(ids(std::vector<Session>(all.begin(), all.begin() + 2)), (Ids{"s6", "s5"}));
}

TEST_F(SessionFilterQueryTest, EachFieldSelectsItsSessions) {
    struct Case {
        const char* name;
        SessionFilter filter;
        Ids expected;
    };
    const Case cases[] = {
        {"start included", {.startDate = Date(200)}, {"s5", "s4", "s3", "s2"}},
        {"end excluded", {.endDate = Date(300)}, {"s2", "s1"}},
        {"start bounds only", {.startDate = Date(150), .endDate = Date(400)}, {"s3", "s2"}},
        {"project", {.projectID = "P1"}, {"s4", "s1"}},
        {"empty project is a criterion", {.projectID = ""}, {}},
        {"application", {.applicationID = "A2"}, {"s4", "s2"}},
        {"application and its other row",
         {.applicationID = "A2", .sameApplicationIDs = {"A1"}},
         {"s4", "s3", "s2", "s1"}},
        {"other rows without an application are no criterion",
         {.sameApplicationIDs = {"A1"}},
         {"s5", "s4", "s3", "s2", "s1"}},
        {"type", {.sessionType = SessionType::editing}, {"s2"}},
        {"zero minimum keeps open sessions",
         {.minimumDuration = 0},
         {"s5", "s4", "s3", "s2", "s1"}},
        {"positive minimum drops open sessions", {.minimumDuration = 1}, {"s4", "s2", "s1"}},
        {"unknown net change never passes", {.minimumNetWords = 0}, {"s5", "s4", "s1"}},
        {"all together",
         {.startDate = Date(0),
          .endDate = Date(1000),
          .projectID = "P1",
          .applicationID = "A1",
          .sessionType = SessionType::drafting,
          .minimumDuration = 100,
          .minimumNetWords = 50,
          .searchText = "chapter"},
         {"s1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(repository.sessions(c.filter)), c.expected);
    }
}

TEST_F(SessionFilterQueryTest, EqualStartsComeInIdentifierOrderWhateverTheInsertOrder) {
    for (const char* id : {"t2", "t1", "t3"}) {
        repository.insert({.id = id,
                           .projectID = "P2",
                           .startedAt = Date(250),
                           .endedAt = Date(260),
                           .activeRanges = {},
                           .focusRanges = {}});
    }
    EXPECT_EQ(ids(repository.sessions(SessionFilter{.startDate = Date(250), .endDate = Date(251)})),
              (Ids{"t3", "t2", "t1"}));
    EXPECT_EQ(ids(repository.sessionsForProject("P2")), (Ids{"t3", "t2", "t1", "s2"}));
}

TEST_F(SessionFilterQueryTest, SearchTextKeepsItsLikeMeaningAndQuotesAreCharacters) {
    struct Case {
        const char* searchText;
        Ids expected;
    };
    const Case cases[] = {
        {"", {"s5", "s4", "s3", "s2", "s1"}},  // no criterion
        {"draft", {"s4", "s1"}},               // notes in any letter case, or the type
        {"PROOF", {"s3"}},
        {"'", {"s3", "s2"}},
        {"\"one\"", {"s1"}},
        {"It's 100% done", {"s2"}},
        {"100%", {"s2"}},
        {"%", {"s5", "s4", "s3", "s2", "s1"}},  // a wildcard, matching even empty notes
        {"act_2", {"s4"}},                      // "_" stands for the blank
        {" ", {"s4", "s3", "s2", "s1"}},
        {"x' OR '1'='1", {}},
        {"'); DROP TABLE sessions; --", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.searchText);
        EXPECT_EQ(ids(repository.sessions(SessionFilter{.searchText = c.searchText})), c.expected);
    }
    EXPECT_EQ(repository.count(), 5);
}

}  // namespace
}  // namespace lexmoor
