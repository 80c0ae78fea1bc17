// The reads the screens, statistics and tracking run often must be answered from an index,
// not by walking a whole table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/RecordingDatabase.h"
#include "store/ActivityEventRepository.h"
#include "store/AssociationRuleRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/DocumentRepository.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SprintRepository.h"
#include "store/StoreFixture.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor {
namespace {

struct Repositories {
    explicit Repositories(std::shared_ptr<Database> database)
        : projects(database),
          documents(database),
          rules(database),
          sessions(database),
          milestones(database),
          sprints(database),
          events(database),
          snapshots(database),
          applications(database),
          aggregates(database) {}

    ProjectRepository projects;
    DocumentRepository documents;
    AssociationRuleRepository rules;
    SessionRepository sessions;
    MilestoneRepository milestones;
    SprintRepository sprints;
    ActivityEventRepository events;
    WordCountSnapshotRepository snapshots;
    WritingApplicationRepository applications;
    DailyAggregateRepository aggregates;
};

const DateInterval kHour{Date(36000), Date(39600)};

TEST(RepositoryQueryPlan, FrequentReadsUseTheirIndex) {
    struct Case {
        const char* name;
        std::function<void(Repositories&)> read;
        const char* index;
    };
    const Case cases[] = {
        {"sessions of a day",
         [](Repositories& r) {
             r.sessions.sessions(DateInterval{Date(0), Date(86400)});
         },
         "idx_sessions_started"},
        {"sessions of a project", [](Repositories& r) { r.sessions.sessionsForProject("P"); },
         "idx_sessions_project"},
        {"filter by project",
         [](Repositories& r) { r.sessions.sessions(SessionFilter{.projectID = "P"}); },
         "idx_sessions_project"},
        {"open sessions", [](Repositories& r) { r.sessions.openSessions(); }, "idx_sessions_open"},
        {"earliest session", [](Repositories& r) { r.sessions.earliest(); },
         "idx_sessions_started"},
        {"latest session", [](Repositories& r) { r.sessions.latest(); }, "idx_sessions_started"},
        {"session by id", [](Repositories& r) { r.sessions.find("S"); },
         "sqlite_autoindex_sessions_1"},
        {"project by id", [](Repositories& r) { r.projects.find("P"); },
         "sqlite_autoindex_projects_1"},
        {"document by stable identifier",
         [](Repositories& r) { r.documents.findByStableIdentifier("x"); }, "idx_documents_stable"},
        {"document by path", [](Repositories& r) { r.documents.findByFilePath("/x"); },
         "idx_documents_path"},
        {"documents of a project", [](Repositories& r) { r.documents.documentsForProject("P"); },
         "idx_documents_project"},
        {"rules of a project", [](Repositories& r) { r.rules.rulesForProject("P"); },
         "idx_rules_project"},
        {"milestones of a project", [](Repositories& r) { r.milestones.milestonesForProject("P"); },
         "idx_milestones_project"},
        {"sprint history", [](Repositories& r) { r.sprints.all(50); }, "idx_sprints_started"},
        {"running sprints", [](Repositories& r) { r.sprints.running(); }, "idx_sprints_status"},
        {"events in a window", [](Repositories& r) { r.events.events(kHour); },
         "idx_events_timestamp"},
        {"events of a session", [](Repositories& r) { r.events.eventsForSession("S"); },
         "idx_events_session"},
        {"prune", [](Repositories& r) { r.events.prune(Date(36000)); }, "idx_events_timestamp"},
        {"snapshots in a window", [](Repositories& r) { r.snapshots.snapshots(kHour); },
         "idx_snapshots_timestamp"},
        {"snapshots of a document", [](Repositories& r) { r.snapshots.snapshotsForDocument("D"); },
         "idx_snapshots_document_time"},
        {"latest snapshot of a document",
         [](Repositories& r) { r.snapshots.latestForDocument("D"); },
         "idx_snapshots_document_time"},
        {"snapshots of a project", [](Repositories& r) { r.snapshots.snapshotsForProject("P"); },
         "idx_snapshots_project_time"},
        {"application by bundle identifier",
         [](Repositories& r) { r.applications.findByBundleIdentifier("org.a"); },
         "sqlite_autoindex_writing_applications_2"},
        {"application by id", [](Repositories& r) { r.applications.find("A"); },
         "sqlite_autoindex_writing_applications_1"},
        {"day by key", [](Repositories& r) { r.aggregates.find("2024-03-01"); },
         "sqlite_autoindex_daily_aggregates_1"},
    };

    const auto database = makeMigratedDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
        Repositories repositories(recorder);
        c.read(repositories);
        ASSERT_EQ(recorder->statements().size(), 1u);

        const auto plan = queryPlan(*database, recorder->statements().front());
        std::string joined;
        for (const auto& detail : plan) {
            joined += detail + "\n";
        }
        EXPECT_NE(joined.find(std::string("INDEX ") + c.index), std::string::npos) << joined;
    }
}

}  // namespace
}  // namespace lexmoor
