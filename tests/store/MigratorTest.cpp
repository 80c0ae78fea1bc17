#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/ForwardingDatabase.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLValuePrinter.h"
#include "store/SQLiteDatabase.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

class CapturingSink : public LogSink {
  public:
    void write(const LogRecord& record) override {
        std::lock_guard guard(mutex_);
        if (record.category == "database") {
            messages_.emplace_back(record.message);
        }
    }
    std::vector<std::string> take() {
        std::lock_guard guard(mutex_);
        return std::exchange(messages_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> messages_;  // guarded by mutex_
};

std::vector<std::string> strings(Database& database, const std::string& sql) {
    std::vector<std::string> result;
    for (const Row& row : database.query(sql)) {
        result.push_back(row.string("value").value_or("<null>"));
    }
    return result;
}

std::int64_t userVersion(Database& database) {
    return database.scalar("PRAGMA user_version;")->intValue().value();
}

// The schema as SQLite keeps it, for comparing databases that took different paths.
std::vector<std::string> schema(Database& database) {
    return strings(database,
                   "SELECT type || ' ' || name || ': ' || sql AS value FROM sqlite_master "
                   "WHERE sql IS NOT NULL ORDER BY name;");
}

bool sessionsHaveWordCountSource(Database& database) {
    return database
               .scalar(
                   "SELECT COUNT(*) FROM pragma_table_info('sessions') "
                   "WHERE name = 'word_count_source';")
               ->intValue() == 1;
}

std::vector<Migration> firstSteps(std::size_t count) {
    const auto& all = Migrations::all();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

LexmoorError migrationError(Migrator& migrator) {
    try {
        migrator.migrate();
    } catch (const LexmoorError& error) {
        return error;
    }
    ADD_FAILURE() << "migrate() did not throw";
    return LexmoorError::notFound("");
}

class MigratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink = Log::setSink(sink);
        database = std::make_unique<SQLiteDatabase>(path);
    }
    void TearDown() override { Log::setSink(previousSink); }

    // A fresh database taken to `version` by the real steps.
    void prepareAt(std::int64_t version) {
        Migrator(*database, firstSteps(static_cast<std::size_t>(version))).migrate();
        sink->take();
    }

    TemporaryFolder folder;
    std::string path = folder.file("Quorvane.sqlite");
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
    std::shared_ptr<LogSink> previousSink;
    std::unique_ptr<SQLiteDatabase> database;
};

TEST_F(MigratorTest, NewFileGetsThirteenTablesAndSeventeenIndexes) {
    EXPECT_EQ(Migrator(*database, Migrations::all()).migrate(), 3);
    EXPECT_EQ(userVersion(*database), 3);
    EXPECT_EQ(sink->take(),
              (std::vector<std::string>{"Applying migration 1: initial_schema",
                                        "Applying migration 2: reserved_word_count_source",
                                        "Applying migration 3: sprints"}));

    // Rows with SQL leave out SQLite's automatic indexes for keys and UNIQUE columns.
    const char* tables =
        "SELECT name AS value FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL "
        "ORDER BY name;";
    EXPECT_EQ(strings(*database, tables),
              (std::vector<std::string>{"activity_events", "association_rules", "daily_aggregates",
                                        "documents", "goals", "milestones", "projects", "sessions",
                                        "sprints", "user_settings", "word_count_snapshots",
                                        "writing_applications", "writing_schedules"}));
    const char* indexes =
        "SELECT name AS value FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
        "ORDER BY name;";
    EXPECT_EQ(strings(*database, indexes),
              (std::vector<std::string>{
                  "idx_documents_path", "idx_documents_project", "idx_documents_stable",
                  "idx_events_session", "idx_events_timestamp", "idx_milestones_project",
                  "idx_rules_project", "idx_sessions_app", "idx_sessions_open",
                  "idx_sessions_project", "idx_sessions_started", "idx_snapshots_document",
                  "idx_snapshots_document_time", "idx_snapshots_project_time",
                  "idx_snapshots_timestamp", "idx_sprints_started", "idx_sprints_status"}));

    // Up to date: nothing runs, nothing is logged.
    EXPECT_EQ(Migrator(*database, Migrations::all()).migrate(), 3);
    EXPECT_TRUE(sink->take().empty());
}

TEST_F(MigratorTest, EveryOlderVersionReachesTheSameSchema) {
    TemporaryFolder freshFolder;
    SQLiteDatabase fresh(freshFolder.file("fresh.sqlite"));
    Migrator(fresh, Migrations::all()).migrate();
    const std::vector<std::string> expected = schema(fresh);

    for (std::int64_t start = 0; start <= 2; ++start) {
        SCOPED_TRACE("from version " + std::to_string(start));
        TemporaryFolder oldFolder;
        SQLiteDatabase old(oldFolder.file("old.sqlite"));
        Migrator(old, firstSteps(static_cast<std::size_t>(start))).migrate();
        ASSERT_EQ(userVersion(old), start);
        if (start >= 1) {
            old.execute("INSERT INTO sessions (id, started_at) VALUES ('S1', 0);");
        }

        EXPECT_EQ(Migrator(old, Migrations::all()).migrate(), 3);
        EXPECT_EQ(userVersion(old), 3);
        EXPECT_EQ(schema(old), expected);
        if (start >= 1) {
            EXPECT_EQ(old.scalar("SELECT word_count_source FROM sessions WHERE id = 'S1';"),
                      SQLValue::text("none"));
        }
    }
    // The added column comes last, after the columns of the first schema.
    const auto columns = strings(fresh, "SELECT name AS value FROM pragma_table_info('sessions');");
    ASSERT_EQ(columns.size(), 19u);
    EXPECT_EQ(columns.back(), "word_count_source");
}

TEST_F(MigratorTest, FileOfTheCurrentVersionGainsTheEnsuredIndexesWithoutAVersionBump) {
    prepareAt(3);
    for (const char* name : {"idx_snapshots_document_time", "idx_snapshots_project_time"}) {
        database->execute(std::string("DROP INDEX ") + name + ";");
    }
    const char* count =
        "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'idx_snapshots_%_time';";
    ASSERT_EQ(database->scalar(count), SQLValue::integer(0));

    EXPECT_EQ(Migrator(*database, Migrations::all()).migrate(), 3);
    EXPECT_EQ(userVersion(*database), 3);
    EXPECT_EQ(database->scalar(count), SQLValue::integer(2));
    EXPECT_TRUE(sink->take().empty());

    // A list without the snapshot table (an older step set) leaves them out.
    TemporaryFolder emptyFolder;
    SQLiteDatabase empty(emptyFolder.file("empty.sqlite"));
    EXPECT_EQ(Migrator(empty, {}).migrate(), 0);
    EXPECT_EQ(empty.scalar("SELECT COUNT(*) FROM sqlite_master;"), SQLValue::integer(0));
}

TEST_F(MigratorTest, NewerVersionIsLeftUntouchedAndReported) {
    database->execute("CREATE TABLE from_the_future (x INTEGER);");
    database->execute("PRAGMA user_version = 5;");
    const std::vector<std::string> before = schema(*database);

    Migrator migrator(*database, Migrations::all());
    const LexmoorError error = migrationError(migrator);
    EXPECT_EQ(error.errorCase(), LexmoorError::Case::migrationFailed);
    EXPECT_EQ(error.message(),
              "database schema version 5 is newer than the newest known version 3");
    EXPECT_EQ(userVersion(*database), 5);
    EXPECT_EQ(schema(*database), before);
    EXPECT_TRUE(sink->take().empty());
}

TEST_F(MigratorTest, StepFailingBeforeItsVersionBumpLeavesThePreviousVersion) {
    const char* names[] = {"initial_schema", "reserved_word_count_source", "sprints"};
    for (std::int64_t failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        TemporaryFolder stepFolder;
        SQLiteDatabase stepped(stepFolder.file("stepped.sqlite"));
        Migrator(stepped, firstSteps(static_cast<std::size_t>(failing - 1))).migrate();
        const std::vector<std::string> before = schema(stepped);

        Migrator injected(stepped, Migrations::all(), [&](const Migration& step) {
            if (step.version == failing) {
                throw std::runtime_error("injected");
            }
        });
        const LexmoorError error = migrationError(injected);
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::migrationFailed);
        EXPECT_EQ(error.message(),
                  "v" + std::to_string(failing) + " " + names[failing - 1] + ": injected");
        EXPECT_EQ(userVersion(stepped), failing - 1);
        EXPECT_EQ(schema(stepped), before);

        // The step was undone as a whole, so it runs again cleanly (ALTER TABLE included).
        EXPECT_EQ(Migrator(stepped, Migrations::all()).migrate(), 3);
        EXPECT_TRUE(sessionsHaveWordCountSource(stepped));
    }
    sink->take();
}

// Forwards to a real database, except that one exact SQL text fails as a disk error would.
class FailingStatement final : public fakes::ForwardingDatabase {
  public:
    FailingStatement(Database& target, std::string failingSQL)
        : ForwardingDatabase(target), failingSQL_(std::move(failingSQL)) {}

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        failIfChosen(sql, "execute");
        return ForwardingDatabase::executeStatement(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        failIfChosen(sql, "query");
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        failIfChosen(sql, "query");
        ForwardingDatabase::eachRow(sql, parameters, body);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        failIfChosen(sql, "scalar");
        return ForwardingDatabase::queryScalar(sql, parameters);
    }

  private:
    void failIfChosen(std::string_view sql, std::string_view operation) const {
        if (sql == failingSQL_) {
            throw stepFailure(operation);
        }
    }

    std::string failingSQL_;
};

TEST_F(MigratorTest, UnreadableVersionFailsInsteadOfCountingAsZero) {
    prepareAt(3);
    const std::vector<std::string> before = schema(*database);

    FailingStatement unreadable(*database, "PRAGMA user_version;");
    Migrator migrator(unreadable, Migrations::all());
    const LexmoorError error = migrationError(migrator);
    EXPECT_EQ(error.errorCase(), LexmoorError::Case::migrationFailed);
    EXPECT_EQ(
        error.message(),
        "reading schema version: Database unavailable: step failed during scalar: disk I/O error");
    EXPECT_EQ(userVersion(*database), 3);
    EXPECT_EQ(schema(*database), before);
    EXPECT_TRUE(sink->take().empty());
}

TEST_F(MigratorTest, FailedVersionBumpUndoesItsStep) {
    prepareAt(1);
    const std::vector<std::string> before = schema(*database);

    FailingStatement bumpFails(*database, "PRAGMA user_version = 2;");
    Migrator migrator(bumpFails, Migrations::all());
    const LexmoorError error = migrationError(migrator);
    EXPECT_EQ(error.message(),
              "v2 reserved_word_count_source: Database unavailable: step failed during execute: "
              "disk I/O error");
    EXPECT_EQ(userVersion(*database), 1);
    EXPECT_EQ(schema(*database), before);
    EXPECT_FALSE(sessionsHaveWordCountSource(*database));

    // Had the column stayed without its version, adding it again would fail forever.
    EXPECT_EQ(Migrator(*database, Migrations::all()).migrate(), 3);
    sink->take();
}

TEST_F(MigratorTest, StepsRunInVersionOrderAndDuplicatesOnce) {
    std::vector<std::string> ran;
    const auto step = [&ran](std::int64_t version, std::string name) {
        return Migration{version, name, [&ran, name](Database&) { ran.push_back(name); }};
    };
    Migrator migrator(*database, {step(2, "b"), step(1, "a"), step(1, "a again")});
    EXPECT_EQ(migrator.migrate(), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(migrator.currentVersion(), 2);
    sink->take();
}

TEST_F(MigratorTest, ForeignKeyActionsHold) {
    prepareAt(3);
    const char* setup[] = {
        "INSERT INTO writing_applications (id, bundle_identifier, display_name, adapter_type, "
        "created_at, updated_at) VALUES ('A', 'org.example.editor', 'Editor', 'generic', 0, 0);",
        "INSERT INTO projects (id, title, type, status, created_at) "
        "VALUES ('P', 'Novel', 'novel', 'active', 0);",
        "INSERT INTO documents (id, project_id, application_id, display_name, created_at, "
        "last_seen_at) VALUES ('D', 'P', 'A', 'Chapter', 0, 0);",
        "INSERT INTO sessions (id, project_id, document_id, application_id, started_at) "
        "VALUES ('S', 'P', 'D', 'A', 0);",
        "INSERT INTO sprints (id, project_id, planned_seconds, started_at, created_at) "
        "VALUES ('R', 'P', 60, 0, 0);",
        "INSERT INTO goals (id, project_id, period, metric, target, start_date, created_at) "
        "VALUES ('G', 'P', 'daily', 'words', 500, 0, 0);",
        "INSERT INTO milestones (id, project_id, title, created_at) VALUES ('M', 'P', 'Half', 0);",
        "INSERT INTO association_rules (id, project_id, type, value, created_at) "
        "VALUES ('U', 'P', 'folder', 'x', 0);",
        "INSERT INTO word_count_snapshots (id, timestamp, document_id, word_count) "
        "VALUES ('W', 0, 'D', 10);",
    };
    for (const char* sql : setup) {
        database->execute(sql);
    }
    // A reference to a missing row is refused.
    EXPECT_THROW(database->execute("INSERT INTO goals (id, project_id, period, metric, target, "
                                   "start_date, created_at) VALUES ('G2', 'nope', 'daily', "
                                   "'words', 1, 0, 0);"),
                 LexmoorError);

    database->execute("DELETE FROM documents WHERE id = 'D';");
    EXPECT_EQ(database->scalar("SELECT document_id FROM sessions;"), SQLValue::null());
    EXPECT_EQ(database->scalar("SELECT document_id FROM word_count_snapshots;"),
              SQLValue::text("D"));

    database->execute("DELETE FROM projects WHERE id = 'P';");
    for (const char* table : {"goals", "milestones", "association_rules"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(database->scalar(std::string("SELECT COUNT(*) FROM ") + table + ";"),
                  SQLValue::integer(0));
    }
    for (const char* table : {"sessions", "sprints"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(database->scalar(std::string("SELECT project_id FROM ") + table + ";"),
                  SQLValue::null());
    }

    database->execute("DELETE FROM writing_applications WHERE id = 'A';");
    EXPECT_EQ(database->scalar("SELECT application_id FROM sessions;"), SQLValue::null());
}

TEST_F(MigratorTest, SettingsTableHoldsOneRowWithIdOne) {
    prepareAt(3);
    const char* insert = "INSERT INTO user_settings (id, json, updated_at) VALUES (?, '{}', 0);";
    EXPECT_THROW(database->execute(insert, {SQLValue::integer(2)}), LexmoorError);
    database->execute(insert, {SQLValue::integer(1)});
    EXPECT_THROW(database->execute(insert, {SQLValue::integer(1)}), LexmoorError);
}

}  // namespace
}  // namespace lexmoor
