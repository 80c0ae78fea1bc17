#include "services/BackupService.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/ForwardingDatabase.h"
#include "model/LexmoorError.h"
#include "services/BackupTestSupport.h"
#include "store/ProjectRepository.h"
#include "support/HostTimeZone.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::countIn;
using testing::FileScope;
using testing::integrityOf;
using testing::utc;

std::vector<std::string> namesOf(const std::vector<Backup>& backups) {
    std::vector<std::string> names;
    for (const Backup& backup : backups) {
        names.push_back(backup.url.filename().string());
    }
    return names;
}

void addProject(const FileScope& scope, const std::string& id) {
    ProjectRepository(scope.database, scope.clock)
        .insert(Project{.id = id, .title = "Project " + id, .createdAt = utc(2024, 1, 1)});
}

LexmoorError errorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const LexmoorError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return LexmoorError::notFound("none");
}

class BackupServiceTest : public ::testing::Test {
  protected:
    BackupServiceTest() { zone.set("UTC"); }

    HostTimeZone zone;
    FileScope scope;
};

// The second copy of a second never replaces the first: a history deletion right after
// another must not swap the copy that holds the history for an empty one.
TEST_F(BackupServiceTest, SameLabelInOneSecondKeepsBothCopies) {
    fakes::CapturingLogSink::Scope log;
    addProject(scope, "novel");
    const auto service = scope.backups();
    const fs::path first = service->createBackup("manual");
    scope.database->execute("DELETE FROM projects;");
    const fs::path second = service->createBackup("manual");
    const fs::path other = service->createBackup("before-factory-reset");

    EXPECT_EQ(first, scope.backupsFolder / "Lexmoor-20240607-163000-manual.sqlite");
    EXPECT_EQ(second, scope.backupsFolder / "Lexmoor-20240607-163000-manual-2.sqlite");
    EXPECT_EQ(other, scope.backupsFolder / "Lexmoor-20240607-163000-before-factory-reset.sqlite");
    for (const auto& file : {first, second, other}) {
        EXPECT_EQ(integrityOf(file), "ok") << file;
    }
    EXPECT_EQ(countIn(first, "projects"), 1);
    EXPECT_EQ(countIn(second, "projects"), 0);
    EXPECT_EQ(testing::filesEndingWith(scope.backupsFolder, BackupService::kPartialSuffix.data()),
              0U);

    const auto entries = log.sink().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().category, "database");
    EXPECT_EQ(entries.front().level, LogLevel::info);
    EXPECT_EQ(entries.front().message,
              "Created database backup at Lexmoor-20240607-163000-manual.sqlite");
}

TEST_F(BackupServiceTest, CopyHoldsRowsCommittedAfterTheLastCheckpoint) {
    scope.database->execute("PRAGMA wal_autocheckpoint = 0;");
    scope.database->execute("PRAGMA wal_checkpoint(TRUNCATE);");
    for (const char* id : {"a", "b", "c"}) {
        addProject(scope, id);
    }
    ASSERT_GT(fs::file_size(scope.databaseFile.string() + "-wal"), 0U);

    const fs::path copy = scope.backups()->createBackup("manual");
    EXPECT_EQ(integrityOf(copy), "ok");
    EXPECT_EQ(countIn(copy, "projects"), 3);
    // A standalone file: nothing of it lives in a log beside it.
    EXPECT_FALSE(fs::exists(copy.string() + "-wal"));
}

TEST_F(BackupServiceTest, StampIsTheLocalWallTime) {
    const struct {
        const char* zone;
        Date now;
        std::string stamp;
    } cases[] = {
        {"Pacific/Auckland", utc(2024, 6, 7, 11, 30), "20240607-233000"},
        // Just after local midnight the UTC date is still the day before.
        {"Pacific/Auckland", utc(2024, 6, 7, 12, 30, 5), "20240608-003005"},
        {"America/Los_Angeles", utc(2024, 1, 2, 7, 30), "20240101-233000"},
        {"UTC", utc(2024, 3, 4, 5, 6, 7), "20240304-050607"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.stamp);
        zone.set(c.zone);
        scope.clock->set(c.now);
        const fs::path copy = scope.backups()->createBackup("manual");
        EXPECT_EQ(copy.filename(), "Lexmoor-" + c.stamp + "-manual.sqlite");
    }
}

TEST_F(BackupServiceTest, LabelsThatCouldLeaveTheFolderAreRefused) {
    for (const char* label :
         {"../x", "", "Manual", "a/b", "x.sqlite", "a b", "\xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(label);
        const LexmoorError error = errorOf([&] { scope.backups()->createBackup(label); });
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
    }
    EXPECT_FALSE(fs::exists(scope.backupsFolder));
    EXPECT_TRUE(BackupService::isValidLabel("before-session-delete"));
}

TEST_F(BackupServiceTest, WithoutADatabaseFileNothingIsWritten) {
    const auto memory = SQLiteDatabase::inMemory();
    const struct {
        const char* name;
        std::optional<fs::path> file;
    } cases[] = {{"in memory", std::nullopt}, {"file gone", scope.folder / "gone.sqlite"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackupService service(memory, c.file, scope.backupsFolder, scope.clock);
        const LexmoorError error = errorOf([&] { service.createBackup("manual"); });
        EXPECT_EQ(error, LexmoorError::databaseUnavailable("No on-disk database to back up"));
    }
    EXPECT_FALSE(fs::exists(scope.backupsFolder));
    EXPECT_FALSE(fs::exists(scope.folder / "gone.sqlite"));
}

TEST_F(BackupServiceTest, ListsSqliteFilesNewestFirst) {
    const auto service = scope.backups();
    EXPECT_TRUE(service->listBackups().empty());
    service->pruneBackups(3);

    std::vector<fs::path> made;
    for (int second = 0; second < 3; ++second) {
        scope.clock->set(utc(2024, 6, 7, 16, 30, second));
        made.push_back(service->createBackup("manual"));
    }
    testing::writeFile(scope.backupsFolder / "x.sqlite", "by hand");
    testing::writeFile(scope.backupsFolder / "x.SQLITE", "by hand");
    testing::writeFile(scope.backupsFolder / "Lexmoor-x-manual.sqlite.partial", "unfinished");
    fs::create_directory(scope.backupsFolder / "folder.sqlite");

    const std::vector<Backup> backups = service->listBackups();
    EXPECT_EQ(namesOf(backups),
              (std::vector<std::string>{"x.sqlite", "Lexmoor-20240607-163002-manual.sqlite",
                                        "Lexmoor-20240607-163001-manual.sqlite",
                                        "Lexmoor-20240607-163000-manual.sqlite"}));
    for (const Backup& backup : backups) {
        EXPECT_EQ(backup.byteSize, static_cast<std::int64_t>(fs::file_size(backup.url)));
        EXPECT_GT(backup.createdAt, utc(2000, 1, 1));
        EXPECT_EQ(backup.id(), backup.url.string());
    }
}

TEST_F(BackupServiceTest, PruneKeepsTheNewest) {
    const auto service = scope.backups();
    for (int second = 0; second < 5; ++second) {
        scope.clock->set(utc(2024, 6, 7, 16, 30, second));
        service->createBackup("manual");
    }
    service->pruneBackups(-1);
    EXPECT_EQ(service->listBackups().size(), 5U);
    service->pruneBackups(2);
    EXPECT_EQ(namesOf(service->listBackups()),
              (std::vector<std::string>{"Lexmoor-20240607-163004-manual.sqlite",
                                        "Lexmoor-20240607-163003-manual.sqlite"}));
    service->pruneBackups(0);
    EXPECT_TRUE(service->listBackups().empty());
}

// The copy statement's result is replaced by the test: torn bytes, or a failure.
class TamperingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;
    bool failCopy = false;

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        if (!sql.starts_with("VACUUM INTO")) {
            return ForwardingDatabase::executeStatement(sql, parameters);
        }
        if (failCopy) {
            throw stepFailure("execute");
        }
        const auto changed = ForwardingDatabase::executeStatement(sql, parameters);
        const std::string path = std::get<std::string>(parameters.at(0).storage());
        fs::resize_file(path, fs::file_size(path) / 2);
        return changed;
    }
};

TEST_F(BackupServiceTest, AFailedCopyLeavesNoFile) {
    addProject(scope, "novel");
    for (const bool failCopy : {false, true}) {
        SCOPED_TRACE(failCopy ? "copy fails" : "copy is torn");
        const auto tampering = std::make_shared<TamperingDatabase>(scope.database);
        tampering->failCopy = failCopy;
        const LexmoorError error =
            errorOf([&] { scope.backups(tampering)->createBackup("manual"); });
        EXPECT_EQ(error, failCopy
                             ? fakes::ForwardingDatabase::stepFailure("execute")
                             : LexmoorError::databaseUnavailable("Backup verification failed"));
        EXPECT_TRUE(fs::is_empty(scope.backupsFolder));
    }
}

TEST_F(BackupServiceTest, NextBackupRemovesAnAbandonedPartialButNotALiveOne) {
    const auto abandoned = scope.backupsFolder / "Lexmoor-20240607-162959-manual.sqlite.partial";
    const auto live = scope.backupsFolder / "Lexmoor-20240607-163000-manual.sqlite.partial";
    testing::writeFile(abandoned, "left by a killed run");
    testing::writeFile(live, "");
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const auto service = scope.backups();
    EXPECT_TRUE(service->listBackups().empty());
    // The live partial holds the first name, so the copy takes the next.
    EXPECT_EQ(service->createBackup("manual").filename(),
              "Lexmoor-20240607-163000-manual-2.sqlite");
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(live));
    ::close(held);
}

TEST_F(BackupServiceTest, DeleteRemovesOnlyFilesOfTheFolder) {
    const auto service = scope.backups();
    service->createBackup("manual");
    const Backup backup = service->listBackups().at(0);

    Backup outside = backup;
    outside.url = scope.databaseFile;
    EXPECT_EQ(errorOf([&] { service->deleteBackup(outside); }).errorCase(),
              LexmoorError::Case::invalidData);
    outside.url = scope.backupsFolder / ".." / "Quorvane.sqlite";
    EXPECT_EQ(errorOf([&] { service->deleteBackup(outside); }).errorCase(),
              LexmoorError::Case::invalidData);
    EXPECT_TRUE(fs::exists(scope.databaseFile));

    service->deleteBackup(backup);
    EXPECT_TRUE(service->listBackups().empty());
    EXPECT_EQ(errorOf([&] { service->deleteBackup(backup); }).errorCase(),
              LexmoorError::Case::notFound);
}

}  // namespace
}  // namespace lexmoor
