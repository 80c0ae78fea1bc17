#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "model/LexmoorError.h"
#include "services/ProjectService.h"
#include "services/ServicesHarness.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;

class ProjectServiceTest : public ::testing::Test {
  protected:
    ProjectService service(const char* locale = "en_US.UTF-8") {
        return ProjectService(harness.database, harness.clock,
                              std::make_shared<const GroupedNumberFormatter>(locale));
    }
    std::vector<Milestone> storedMilestones(const std::string& projectID) const {
        return MilestoneRepository(harness.store, harness.clock).milestonesForProject(projectID);
    }

    ServicesHarness harness;
};

// Each default milestone is titled by its own target, in the locale of its creation.
TEST_F(ProjectServiceTest, DefaultMilestonesAreTitledByTheirTargets) {
    struct Case {
        std::int64_t target;
        const char* locale;
        std::vector<std::string> titles;
        std::vector<double> values;
    };
    const Case cases[] = {
        {80'000,
         "en_US.UTF-8",
         {"20,000 words", "40,000 words", "60,000 words", "Reach target"},
         {20'000, 40'000, 60'000, 80'000}},
        {1'001,
         "en_US.UTF-8",
         {"250 words", "501 words", "751 words", "Reach target"},
         {250.25, 500.5, 750.75, 1'001}},
        {80'000,
         "de_DE.UTF-8",
         {"20.000 words", "40.000 words", "60.000 words", "Reach target"},
         {20'000, 40'000, 60'000, 80'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " in " + c.locale);
        const Project project = service(c.locale).createProject(
            "Novel", ProjectType::novel, std::nullopt, c.target, 0, std::nullopt, true);
        std::vector<std::string> titles;
        std::vector<double> values;
        for (const Milestone& milestone : storedMilestones(project.id)) {
            titles.push_back(milestone.title);
            values.push_back(milestone.targetValue.value_or(-1));
            EXPECT_EQ(milestone.metric, GoalMetric::words);
            EXPECT_FALSE(milestone.isCompleted());
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(ProjectServiceTest, NoDefaultMilestonesWithoutATargetOrWhenNotAsked) {
    const struct {
        std::optional<std::int64_t> target;
        bool automatic;
    } cases[] = {{std::nullopt, true}, {0, true}, {-5, true}, {80'000, false}};
    for (const auto& c : cases) {
        const Project project = service().createProject("Novel", ProjectType::novel, std::nullopt,
                                                        c.target, 0, std::nullopt, c.automatic);
        EXPECT_TRUE(storedMilestones(project.id).empty()) << c.target.value_or(-1);
    }
}

TEST_F(ProjectServiceTest, ANewProjectIsPlannedAndStartsAtItsStartingCount) {
    const Project project = service().createProject("Novel", ProjectType::novel, "notes", 50'000,
                                                    1'234, utc(2025, 1, 1), false);
    EXPECT_EQ(project.status, ProjectStatus::planning);
    EXPECT_EQ(project.currentWordCount, 1'234);
    EXPECT_EQ(project.createdAt, harness.clock->now());
    EXPECT_EQ(project.startedAt, harness.clock->now());
    EXPECT_EQ(harness.project(project.id), project);
}

TEST_F(ProjectServiceTest, ExistingMilestonesAreReturnedAndNoneAdded) {
    harness.addProject("P");
    ProjectService projects = service();
    const Milestone own = projects.addMilestone("P", "Own", 5, GoalMetric::sessions);
    EXPECT_EQ(projects.createDefaultMilestones(*harness.project("P"), 80'000),
              std::vector<Milestone>{own});
    EXPECT_EQ(storedMilestones("P"), std::vector<Milestone>{own});
}

// A half-made set would never be completed: a later call finds milestones and adds none.
TEST_F(ProjectServiceTest, DefaultMilestonesAreStoredAllOrNone) {
    harness.addProject("P");
    harness.store->execute(
        "CREATE TRIGGER refuse_third BEFORE INSERT ON milestones WHEN NEW.title = '60,000 words'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ProjectService projects = service();
    EXPECT_THROW(projects.createDefaultMilestones(*harness.project("P"), 80'000), LexmoorError);
    EXPECT_TRUE(storedMilestones("P").empty());

    harness.store->execute("DROP TRIGGER refuse_third;");
    EXPECT_EQ(projects.createDefaultMilestones(*harness.project("P"), 80'000).size(), 4u);
    EXPECT_EQ(storedMilestones("P").size(), 4u);
}

// The editor holds a copy read before the engine stored a newer count.
TEST_F(ProjectServiceTest, UpdateKeepsTheStoredWordCount) {
    harness.addProject("P", 1'000);
    ProjectService projects = service();
    Project edited = *projects.project("P");
    ProjectRepository(harness.store, harness.clock).updateCurrentWordCount("P", 5'200);
    edited.title = "Renamed";
    projects.update(edited);
    const Project stored = *harness.project("P");
    EXPECT_EQ(stored.title, "Renamed");
    EXPECT_EQ(stored.currentWordCount, 5'200);
}

TEST_F(ProjectServiceTest, CompletionAndArchiveStamps) {
    harness.addProject("P");
    ProjectService projects = service();
    const Date first = harness.clock->now();
    Project project = *projects.project("P");
    project.status = ProjectStatus::complete;
    projects.update(project);
    EXPECT_EQ(harness.project("P")->completedAt, first);

    harness.clock->advance(3'600);
    for (const ProjectStatus status : {ProjectStatus::drafting, ProjectStatus::complete}) {
        project = *projects.project("P");
        project.status = status;
        projects.update(project);
        EXPECT_EQ(harness.project("P")->completedAt, first);
    }

    projects.archive("P");
    EXPECT_EQ(harness.project("P")->archivedAt, harness.clock->now());
    harness.clock->advance(60);
    projects.archive("P");
    const Date archived = harness.clock->now();
    EXPECT_EQ(harness.project("P")->archivedAt, archived);
    harness.clock->advance(60);
    project = *projects.project("P");
    projects.update(project);
    EXPECT_EQ(harness.project("P")->archivedAt, archived);
    EXPECT_EQ(harness.project("P")->status, ProjectStatus::archived);
    EXPECT_NO_THROW(projects.archive("unknown"));
}

TEST_F(ProjectServiceTest, MilestonesComeBySmallestTargetWithNoneFirst) {
    harness.addProject("P");
    ProjectService projects = service();
    projects.addMilestone("P", "five", 5'000, GoalMetric::words);
    projects.addMilestone("P", "none", std::nullopt, std::nullopt);
    projects.addMilestone("P", "one", 1'000, GoalMetric::words);
    std::vector<std::string> titles;
    for (const Milestone& milestone : projects.milestonesForProject("P")) {
        titles.push_back(milestone.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"none", "one", "five"}));
}

TEST_F(ProjectServiceTest, RecalculatingUsesTheLatestSampleOverSessionsAndCompletesMilestones) {
    harness.addProject("P", 100);
    harness.insert(ServicesHarness::closedSession("s", utc(2024, 6, 3), 30, 900, "P"));
    ProjectService projects = service();
    const Milestone thousand = projects.addMilestone("P", "k", 1'000, GoalMetric::words);
    projects.recalculateCurrentWordCount("P");
    EXPECT_EQ(harness.project("P")->currentWordCount, 1'000);
    EXPECT_EQ(MilestoneRepository(harness.store, harness.clock).find(thousand.id)->completedAt,
              harness.clock->now());

    WordCountSnapshotRepository samples(harness.store, harness.clock);
    samples.insert({.id = "1",
                    .timestamp = utc(2024, 6, 3),
                    .projectID = "P",
                    .wordCount = 70,
                    .source = "manual"});
    samples.insert({.id = "2",
                    .timestamp = utc(2024, 6, 4),
                    .projectID = "P",
                    .wordCount = 80,
                    .source = "manual"});
    projects.recalculateCurrentWordCount("P");
    EXPECT_EQ(harness.project("P")->currentWordCount, 80);
    EXPECT_NO_THROW(projects.recalculateCurrentWordCount("unknown"));
}

TEST_F(ProjectServiceTest, MilestonesAreCompletedAndReopenedByHand) {
    harness.addProject("P");
    ProjectService projects = service();
    const Milestone milestone = projects.addMilestone("P", "m", 10, GoalMetric::sessions);
    projects.completeMilestone(milestone.id, utc(2024, 2, 2));
    EXPECT_EQ(projects.milestonesForProject("P").front().completedAt, utc(2024, 2, 2));
    projects.reopenMilestone(milestone.id);
    EXPECT_FALSE(projects.milestonesForProject("P").front().isCompleted());
    EXPECT_NO_THROW(projects.completeMilestone("unknown", utc(2024, 2, 2)));
    projects.deleteMilestone(milestone.id);
    EXPECT_TRUE(projects.milestonesForProject("P").empty());
}

}  // namespace
}  // namespace lexmoor
