#include <gtest/gtest.h>

#include "fakes/RecordingDatabase.h"
#include "statistics/ChartSeriesTestSupport.h"

namespace lexmoor::testing {
namespace {

class CareerSeriesTest : public ChartSeriesFixture {};

TEST_F(CareerSeriesTest, MonthsWithAggregatesOnlyInCalendarOrder) {
    EXPECT_TRUE(service().monthlyYearMatrix().empty());
    day(local(2024, 3, 9, 12), -80);
    day(local(2024, 1, 31, 12), 200);
    day(local(2024, 1, 2, 12), 100);
    day(local(2024, 3, 1, 12), 30);
    day(local(2023, 12, 31, 12), 7);
    const auto cells = service().monthlyYearMatrix();
    EXPECT_EQ(cells, (std::vector<MonthlyYearCell>{{2023, 12, 7}, {2024, 1, 300}, {2024, 3, -50}}));
    EXPECT_EQ(cells[2].id(), "2024-3");
}

TEST_F(CareerSeriesTest, CareerOutputByStartYearThenTypeOrder) {
    EXPECT_TRUE(service().careerOutputByYearType().empty());
    project(Project{.id = "n", .title = "N", .type = ProjectType::novel, .createdAt = Date(0)});
    project(Project{.id = "a", .title = "A", .type = ProjectType::article, .createdAt = Date(0)});
    const Date eve = utc(2024, 1, 1, 4, 50);  // 23:50 on New Year's Eve in New York
    session("late", eve, eve + 1'200, 600, 40, "n");
    session("article", utc(2024, 5, 1, 15), utc(2024, 5, 1, 16), 600, 25, "a");
    session("loose", utc(2024, 5, 2, 15), utc(2024, 5, 2, 16), 600, 5);
    session("novel", utc(2024, 5, 3, 15), utc(2024, 5, 3, 16), 600, std::nullopt, "n");
    add({.id = "open", .start = utc(2024, 5, 4, 15), .net = 999, .projectID = "n"});
    EXPECT_EQ(service().careerOutputByYearType(),
              (std::vector<YearTypeWords>{{"2023", ProjectType::novel, 40},
                                          {"2024", ProjectType::novel, 0},
                                          {"2024", ProjectType::article, 25},
                                          {"2024", ProjectType::other, 5}}));
    EXPECT_EQ((YearTypeWords{"2024", ProjectType::shortStory, 1}).id(), "2024-shortStory");
}

TEST_F(CareerSeriesTest, CumulativeSeriesFollowsEndingCountsOrNetWords) {
    project(
        Project{.id = "p", .title = "P", .startingWordCount = 1'000, .createdAt = utc(2024, 1, 1)});
    EXPECT_EQ(service().cumulativeProjectSeries("p"),
              (std::vector<CumulativePoint>{{utc(2024, 1, 1), 1'000}}));
    add({.id = "b",
         .start = utc(2024, 2, 2),
         .end = utc(2024, 2, 2, 1),
         .net = 999,
         .projectID = "p",
         .endingWords = 1'450});
    add({.id = "a",
         .start = utc(2024, 2, 1),
         .end = utc(2024, 2, 1, 1),
         .net = 300,
         .projectID = "p"});
    add({.id = "open", .start = utc(2024, 2, 3), .net = 5, .projectID = "p"});
    EXPECT_EQ(
        service().cumulativeProjectSeries("p"),
        (std::vector<CumulativePoint>{
            {utc(2024, 1, 1), 1'000}, {utc(2024, 2, 1, 1), 1'300}, {utc(2024, 2, 2, 1), 1'450}}));
    EXPECT_EQ(CumulativePoint{.date = Date(86'400)}.id(), "86400.0");
}

TEST_F(CareerSeriesTest, UnknownProjectsGiveEmptySeries) {
    EXPECT_TRUE(service().cumulativeProjectSeries("missing").empty());
    EXPECT_TRUE(service().deadlinePaceSeries("missing").empty());
    EXPECT_TRUE(service().documentWordCountSeries("missing").empty());
}

TEST_F(CareerSeriesTest, DeadlineLineRunsFromTheStartToTheTarget) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> target;
        std::optional<Date> deadline;
        std::optional<Date> startedAt;
        std::vector<CumulativePoint> expected;
    };
    const Date january = utc(2024, 1, 1);
    const Date july = utc(2024, 7, 1);
    const Case cases[] = {
        {"never started", 80'000, july, std::nullopt, {{january, 10'000}, {july, 80'000}}},
        {"started later",
         80'000,
         july,
         utc(2024, 2, 1),
         {{utc(2024, 2, 1), 10'000}, {july, 80'000}}},
        {"deadline at the start", 80'000, january, std::nullopt, {}},
        {"no target", std::nullopt, july, std::nullopt, {}},
        {"no deadline", 80'000, std::nullopt, std::nullopt, {}},
        {"falling line", 5'000, july, std::nullopt, {{january, 10'000}, {july, 5'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        project(Project{.id = "p",
                        .title = "P",
                        .targetWordCount = c.target,
                        .startingWordCount = 10'000,
                        .deadline = c.deadline,
                        .createdAt = january,
                        .startedAt = c.startedAt});
        EXPECT_EQ(service().deadlinePaceSeries("p"), c.expected);
    }
}

TEST_F(CareerSeriesTest, DocumentLinesSortByComposedCodePoints) {
    project(Project{.id = "p", .title = "P", .createdAt = Date(0)});
    const char* names[][2] = {{"d1", "Beta"},  {"d2", "alpha"},
                              {"d3", "Alpha"}, {"d4", "e\xCC\x81tude"},  // "étude" decomposed
                              {"d5", "zeta"},  {"d6", "f"}};
    for (const auto& [id, name] : names) {
        document(id, name, "p");
    }
    document("quiet", "Aardvark", "p");  // no samples: no line
    double at = 1'000;
    for (const char* id : {"d6", "d5", "d4", "d3", "d2", "d1", "gone", "d1"}) {
        at += 10;
        sample(id, Date(at), 1, static_cast<std::int64_t>(at), "p");
    }
    sample("d1", Date(5), 1, 5, "elsewhere");
    const auto series = service().documentWordCountSeries("p");
    std::vector<std::string> order;
    for (const DocumentWordSeries& line : series) {
        order.push_back(line.displayName);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Beta", "Document", "alpha", "f", "zeta",
                                               "e\xCC\x81tude"}));
    EXPECT_EQ(series[1].documentID, "d1");
    EXPECT_EQ(series[1].points,
              (std::vector<CumulativePoint>{{Date(1'060), 1'060}, {Date(1'080), 1'080}}));
    EXPECT_EQ(series[2].documentID, "gone");
}

TEST_F(CareerSeriesTest, ProjectReadsUseTheirIndexes) {
    project(Project{.id = "p", .title = "P", .createdAt = Date(0)});
    document("d", "Chapter", "p");
    sample("d", Date(10), 1, 10, "p");
    auto recording = std::make_shared<fakes::RecordingDatabase>(database);
    StatisticsService statistics(recording, clock, calendar, settings);
    statistics.documentWordCountSeries("p");
    ASSERT_EQ(recording->statements().size(), 2U);
    std::string plan;
    for (const auto& statement : recording->statements()) {
        for (const std::string& detail : queryPlan(*database, statement)) {
            plan += detail + "\n";
        }
    }
    EXPECT_NE(plan.find("INDEX idx_snapshots_project_time (project_id=?)"), std::string::npos)
        << plan;
    EXPECT_NE(plan.find("INDEX idx_documents_project (project_id=?)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

}  // namespace
}  // namespace lexmoor::testing
