#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "RecordChecks.h"
#include "model/Project.h"

namespace lexmoor {
namespace {

using records::RecordJson;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

Project novel() {
    return Project{
        .id = "5D0C7A9E-1111-4222-8333-444455556666",
        .title = "The Long Winter",
        .type = ProjectType::novel,
        .description = "First draft",
        .status = ProjectStatus::drafting,
        .targetWordCount = 50000,
        .startingWordCount = 10000,
        .currentWordCount = 12000,
        .deadline = Date(1735689600),
        .createdAt = Date(1700000000),
        .startedAt = Date(1700000060),
        .completedAt = Date(1720000000),
        .archivedAt = Date(1730000000),
    };
}

records::JsonShape<Project> shape() {
    // A finished project without a completion date is still a valid record.
    return {
        .full = novel(),
        .minimal = Project{.id = "5D0C7A9E-1111-4222-8333-444455557777",
                           .title = "Notes",
                           .type = ProjectType::shortStory,
                           .status = ProjectStatus::complete,
                           .startingWordCount = 800,
                           .currentWordCount = 300,
                           .createdAt = Date(1700000000)},
        .required = {"id", "title", "type", "status", "startingWordCount", "currentWordCount",
                     "createdAt"},
        .optional = {"description", "targetWordCount", "deadline", "startedAt", "completedAt",
                     "archivedAt"},
        .enums = {"type", "status"},
        .int64s = {"targetWordCount", "startingWordCount", "currentWordCount"},
    };
}

INSTANTIATE_TEST_SUITE_P(Project, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Project, NetWordChangeAndProgress) {
    struct Case {
        std::int64_t starting;
        std::int64_t current;
        std::optional<std::int64_t> target;
        std::int64_t net;
        std::optional<double> progress;
    };
    const Case cases[] = {
        {10000, 12000, 50000, 2000, 0.24},
        // Words from before tracking count toward the target.
        {10000, 10000, 20000, 0, 0.5},
        {5000, 4200, 10000, -800, 0.42},
        {0, 0, 1000, 0, 0.0},
        {0, 1500, 1000, 1500, 1.0},
        {0, -30, 1000, -30, 0.0},
        {0, 500, 0, 500, std::nullopt},
        {0, 500, -100, 500, std::nullopt},
        {0, 500, std::nullopt, 500, std::nullopt},
        // Counts from outside can be extreme; the difference saturates.
        {kMin, kMax, kMax, kMax, 1.0},
        {kMax, kMin, 1, kMin, 0.0},
        {-1, kMax, kMax, kMax, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starting << " -> " << c.current);
        Project project = novel();
        project.startingWordCount = c.starting;
        project.currentWordCount = c.current;
        project.targetWordCount = c.target;
        EXPECT_EQ(project.netWordChange(), c.net);
        EXPECT_EQ(project.progressFraction(), c.progress);
    }
}

TEST(Project, DerivedFiguresAreNotWritten) {
    const json::Value object = json::encode(novel(), json::kStoreOptions);
    EXPECT_FALSE(object.contains("netWordChange"));
    EXPECT_FALSE(object.contains("progressFraction"));
}

TEST(Project, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<Project>(
        novel(), records::fieldNames(shape()),
        {
            {"id", [](auto& p) { p.id = "5D0C7A9E-1111-4222-8333-444455558888"; }},
            {"title", [](auto& p) { p.title = "The Long Summer"; }},
            {"type", [](auto& p) { p.type = ProjectType::novella; }},
            {"description", [](auto& p) { p.description.reset(); }},
            {"status", [](auto& p) { p.status = ProjectStatus::revising; }},
            {"targetWordCount", [](auto& p) { p.targetWordCount = 50001; }},
            {"targetWordCount", [](auto& p) { p.targetWordCount.reset(); }},
            {"startingWordCount", [](auto& p) { p.startingWordCount = 0; }},
            {"currentWordCount", [](auto& p) { p.currentWordCount = 12001; }},
            {"deadline", [](auto& p) { p.deadline.reset(); }},
            {"createdAt", [](auto& p) { p.createdAt = Date(1700000001); }},
            {"startedAt", [](auto& p) { p.startedAt = Date(1700000061); }},
            {"completedAt", [](auto& p) { p.completedAt.reset(); }},
            {"archivedAt", [](auto& p) { p.archivedAt.reset(); }},
        });
}

}  // namespace
}  // namespace lexmoor
