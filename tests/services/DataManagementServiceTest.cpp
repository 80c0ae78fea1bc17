#include "services/DataManagementService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/RecordingEngineQuiescing.h"
#include "model/LexmoorError.h"
#include "services/BackupTestSupport.h"
#include "services/ServicesHarness.h"
#include "store/ActivityEventRepository.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/SprintRepository.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"
#include "support/HostTimeZone.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::countIn;
using testing::FileScope;
using testing::integrityOf;
using testing::ServicesHarness;
using testing::utc;
using Kind = DataOperation::Kind;

const std::vector<std::string> kHistoryTables = {"activity_events", "word_count_snapshots",
                                                 "sprints", "sessions", "daily_aggregates"};
const std::vector<std::string> kKeptByHistoryDeletion = {"projects", "documents", "goals",
                                                         "writing_applications", "user_settings"};

class DataManagementServiceTest : public ::testing::Test {
  protected:
    DataManagementServiceTest() {
        zone.set("UTC");
        quiescing->onPause = [this] { backupsAtPause = scope.backups()->listBackups().size(); };
    }

    std::shared_ptr<DataManagementService> service(std::shared_ptr<Database> database = nullptr,
                                                   std::optional<fs::path> file = std::nullopt) {
        if (!database) {
            database = scope.database;
            file = scope.databaseFile;
        }
        auto statistics = std::make_shared<StatisticsService>(
            database, scope.clock, testing::calendarIn("UTC"), UserSettings::defaultSettings());
        auto backups =
            std::make_shared<BackupService>(database, file, scope.backupsFolder, scope.clock);
        return std::make_shared<DataManagementService>(database, backups, statistics, quiescing);
    }

    std::int64_t count(const std::string& table) const {
        return scope.database->scalar("SELECT COUNT(*) FROM " + table + ";")->intValue().value();
    }

    // Two projects; "novel" writes on June 1 alone and with "essay" on June 2. Each session
    // has an activity event and a snapshot, each project a document, a goal and a sprint.
    void seed() {
        const auto& db = scope.database;
        for (const char* id : {"novel", "essay"}) {
            ProjectRepository(db, scope.clock)
                .insert(Project{.id = id, .title = id, .createdAt = utc(2024, 1, 1)});
            db->execute(
                "INSERT INTO documents (id, display_name, project_id, created_at, "
                "last_seen_at) VALUES (?, ?, ?, 0, 0);",
                {SQLValue::text(std::string("doc-") + id), SQLValue::text(id), SQLValue::text(id)});
            GoalRepository(db, scope.clock)
                .insert(Goal{.id = std::string("goal-") + id,
                             .projectID = id,
                             .target = 500,
                             .startDate = utc(2024, 1, 1),
                             .enabled = true,
                             .createdAt = utc(2024, 1, 1)});
            SprintRepository(db, scope.clock)
                .insert(Sprint{.id = std::string("sprint-") + id,
                               .projectID = id,
                               .plannedSeconds = 600,
                               .startedAt = utc(2024, 6, 2, 9),
                               .status = Sprint::Status::completed,
                               .createdAt = utc(2024, 6, 2, 9)});
        }
        const struct {
            const char* id;
            const char* project;
            Date start;
        } sessions[] = {{"s1", "novel", utc(2024, 6, 1, 9)},
                        {"s2", "novel", utc(2024, 6, 2, 9)},
                        {"s3", "essay", utc(2024, 6, 2, 11)}};
        for (const auto& s : sessions) {
            SessionRepository(db, scope.clock)
                .insert(ServicesHarness::closedSession(s.id, s.start, 30, 100, s.project));
            ActivityEventRepository(db, scope.clock)
                .insert(ActivityEvent{.id = std::string("event-") + s.id,
                                      .timestamp = s.start,
                                      .eventType = ActivityEventType::sessionStarted,
                                      .sessionID = s.id});
            WordCountSnapshotRepository(db, scope.clock)
                .insert(WordCountSnapshot{.id = std::string("snap-") + s.id,
                                          .timestamp = s.start,
                                          .projectID = s.project,
                                          .wordCount = 100,
                                          .source = "word"});
        }
        WritingApplicationRepository(db, scope.clock)
            .insert(WritingApplication{.id = "app-word",
                                       .bundleIdentifier = "com.microsoft.Word",
                                       .displayName = "Microsoft Word",
                                       .createdAt = utc(2024, 1, 1),
                                       .updatedAt = utc(2024, 1, 1)});
        UserSettings settings = UserSettings::defaultSettings();
        settings.onboardingCompleted = true;
        SettingsRepository(db, scope.clock).save(settings);
        service()->rebuildAggregates();
        ASSERT_EQ(count("daily_aggregates"), 2);
    }

    HostTimeZone zone;
    FileScope scope;
    std::shared_ptr<fakes::RecordingEngineQuiescing> quiescing =
        std::make_shared<fakes::RecordingEngineQuiescing>();
    std::size_t backupsAtPause = 99;
};

TEST_F(DataManagementServiceTest, HistoryDeletionsKeepTheRestAndTheirBackup) {
    const struct {
        Kind kind;
        fs::path (DataManagementService::*operation)();
    } cases[] = {{Kind::deleteSessionHistory, &DataManagementService::deleteSessionHistory},
                 {Kind::deleteAllStatistics, &DataManagementService::deleteAllStatistics}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        seed();
        quiescing->calls.clear();
        const std::size_t before = scope.backups()->listBackups().size();
        const fs::path backup = (*service().*c.operation)();

        EXPECT_EQ(backup.filename().string().find("-before-session-delete"), 23U);
        EXPECT_EQ(integrityOf(backup), "ok");
        EXPECT_EQ(countIn(backup, "sessions"), 3);
        for (const auto& table : kHistoryTables) {
            EXPECT_EQ(count(table), 0) << table;
        }
        for (const auto& table : kKeptByHistoryDeletion) {
            EXPECT_GT(count(table), 0) << table;
        }
        EXPECT_EQ(backupsAtPause, before);
        ASSERT_EQ(quiescing->calls.size(), 2U);
        EXPECT_TRUE(quiescing->calls[0].pause);
        EXPECT_EQ(quiescing->calls[1].operation, DataOperation{c.kind});
        EXPECT_TRUE(quiescing->calls[1].committed);
        for (const char* table : {"documents", "projects", "writing_applications"}) {
            scope.database->execute(std::string("DELETE FROM ") + table + ";");
        }
    }
    // Both ran in the same second: two copies.
    EXPECT_EQ(scope.backups()->listBackups().size(), 2U);
}

TEST_F(DataManagementServiceTest, ProjectDeletionRemovesItsRecordsAndRebuildsTheDays) {
    seed();
    service()->deleteProject("novel");

    EXPECT_FALSE(ProjectRepository(scope.database).find("novel"));
    EXPECT_EQ(count("projects"), 1);
    EXPECT_EQ(count("sessions"), 1);
    EXPECT_EQ(count("sprints"), 1);
    EXPECT_EQ(count("documents"), 1);
    // Cascaded through the project's row.
    EXPECT_EQ(count("goals"), 1);
    // These tables name no project by reference, so they stay.
    EXPECT_EQ(count("activity_events"), 3);
    EXPECT_EQ(count("word_count_snapshots"), 3);
    // June 1 had only the deleted project's writing.
    const auto days = DailyAggregateRepository(scope.database).all();
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days[0].dayKey, "2024-06-02");
    EXPECT_EQ(days[0].sessionCount, 1);
    EXPECT_EQ(quiescing->calls.back().operation, (DataOperation{Kind::deleteProject, "novel"}));

    // An unknown project: a backup, nothing deleted, success.
    const std::size_t backups = scope.backups()->listBackups().size();
    service()->deleteProject("missing");
    EXPECT_EQ(scope.backups()->listBackups().size(), backups + 1);
    EXPECT_EQ(count("sessions"), 1);
    EXPECT_EQ(count("daily_aggregates"), 1);
}

TEST_F(DataManagementServiceTest, FactoryResetEmptiesEveryTableButTheSchema) {
    seed();
    const fs::path backup = service()->factoryReset();
    EXPECT_NE(backup.filename().string().find("-before-factory-reset"), std::string::npos);
    for (const char* table :
         {"activity_events", "word_count_snapshots", "sprints", "sessions", "daily_aggregates",
          "documents", "goals", "milestones", "association_rules", "projects",
          "writing_applications", "user_settings"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
    EXPECT_EQ(scope.database->scalar("PRAGMA user_version;"), SQLValue::integer(3));
    EXPECT_EQ(SettingsRepository(scope.database).load(), UserSettings::defaultSettings());
    EXPECT_EQ(countIn(backup, "user_settings"), 1);
}

TEST_F(DataManagementServiceTest, AFailingStatementRollsEverythingBackAndKeepsTheBackup) {
    seed();
    scope.database->execute(
        "CREATE TRIGGER refuse BEFORE DELETE ON daily_aggregates "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    quiescing->calls.clear();
    EXPECT_THROW(service()->deleteSessionHistory(), LexmoorError);

    for (const auto& table : kHistoryTables) {
        EXPECT_GT(count(table), 0) << table;
    }
    const auto backups = scope.backups()->listBackups();
    ASSERT_EQ(backups.size(), 1U);
    EXPECT_EQ(integrityOf(backups[0].url), "ok");
    ASSERT_EQ(quiescing->calls.size(), 2U);
    EXPECT_TRUE(quiescing->calls[0].pause);
    EXPECT_FALSE(quiescing->calls[1].pause);
    EXPECT_FALSE(quiescing->calls[1].committed);
}

TEST_F(DataManagementServiceTest, WithoutABackupNothingIsDeleted) {
    const auto memory = testing::FileScope::open(":memory:");
    SessionRepository(memory).insert(ServicesHarness::closedSession("s", utc(2024, 6, 1), 10, 5));
    const auto management = service(memory, std::nullopt);
    const std::function<void()> operations[] = {
        [&] { management->deleteSessionHistory(); },
        [&] { management->deleteAllStatistics(); },
        [&] { management->deleteProject("novel"); },
        [&] { management->factoryReset(); },
    };
    for (const auto& operation : operations) {
        quiescing->calls.clear();
        try {
            operation();
            ADD_FAILURE() << "deleted without a backup";
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error, LexmoorError::databaseUnavailable("No on-disk database to back up"));
        }
        ASSERT_EQ(quiescing->calls.size(), 2U);
        EXPECT_FALSE(quiescing->calls[1].committed);
    }
    EXPECT_EQ(SessionRepository(memory).count(), 1);
    EXPECT_EQ(management->rebuildAggregates(), 1);

    // A pause that fails stops the operation before the backup, and the resume still comes.
    quiescing->failPause = true;
    quiescing->calls.clear();
    EXPECT_THROW(service()->deleteSessionHistory(), std::runtime_error);
    EXPECT_TRUE(scope.backups()->listBackups().empty());
    ASSERT_EQ(quiescing->calls.size(), 2U);
    EXPECT_FALSE(quiescing->calls[1].committed);
}

}  // namespace
}  // namespace lexmoor
