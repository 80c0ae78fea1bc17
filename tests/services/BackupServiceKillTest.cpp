#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "services/BackupService.h"
#include "services/BackupTestSupport.h"
#include "support/HostTimeZone.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::integrityOf;

constexpr int kRuns = 20;

// In the child: backs the scope up again and again, one byte on the pipe per finished copy,
// until it is killed.
[[noreturn]] void backUpUntilKilled(const testing::FileScope& scope, int report) {
    try {
        const auto database = std::make_shared<SQLiteDatabase>(scope.databaseFile.string());
        BackupService service(database, scope.databaseFile, scope.backupsFolder, scope.clock);
        const char ready = 'r';
        if (::write(report, &ready, 1) != 1) {
            std::_Exit(2);
        }
        while (true) {
            service.createBackup("manual");
            const char done = 'b';
            if (::write(report, &done, 1) != 1) {
                std::_Exit(2);
            }
        }
    } catch (...) {
        std::_Exit(3);
    }
}

// A child backing up a 50 MB database is killed at random moments, inside the copy, the
// check or the rename: the database and every listed copy stay whole, no partial file is
// ever listed, and the next backup clears what the killed one left.
TEST(BackupServiceKill, KilledBackupsLeaveOnlyWholeCopies) {
    HostTimeZone zone;
    zone.set("UTC");
    testing::FileScope scope;
    scope.database->execute("CREATE TABLE filler (bytes BLOB);");
    scope.database->transaction([&] {
        for (int row = 0; row < 50; ++row) {
            scope.database->execute("INSERT INTO filler VALUES (randomblob(1048576));");
        }
    });
    // One backup here sets the range of the kill delays.
    const auto started = std::chrono::steady_clock::now();
    scope.backups()->createBackup("manual");
    const auto oneBackup = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    scope.backups()->pruneBackups(0);
    scope.database->close();

    std::mt19937 random(35);
    int runsLeavingAPartial = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(report[0]);
            backUpUntilKilled(scope, report[1]);
        }
        ::close(report[1]);
        char byte = 0;
        ASSERT_EQ(::read(report[0], &byte, 1), 1);
        ASSERT_EQ(byte, 'r');
        // Somewhere in the first two copies.
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<std::int64_t>(0, oneBackup.count() * 2)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const auto database = testing::FileScope::open(scope.databaseFile);
        EXPECT_EQ(database->scalar("PRAGMA integrity_check;"), SQLValue::text("ok"));
        BackupService service(database, scope.databaseFile, scope.backupsFolder, scope.clock);
        for (const Backup& backup : service.listBackups()) {
            SCOPED_TRACE(backup.url.filename().string());
            EXPECT_FALSE(backup.url.string().ends_with(BackupService::kPartialSuffix));
            EXPECT_EQ(integrityOf(backup.url), "ok");
        }
        const std::string partial(BackupService::kPartialSuffix);
        runsLeavingAPartial += testing::filesEndingWith(scope.backupsFolder, partial) > 0 ? 1 : 0;
        EXPECT_EQ(integrityOf(service.createBackup("manual")), "ok");
        EXPECT_EQ(testing::filesEndingWith(scope.backupsFolder, partial), 0U);
        service.pruneBackups(0);
        database->close();
    }
    // Most kills land in the copy, which is by far the longest step.
    EXPECT_GT(runsLeavingAPartial, 0);
}

}  // namespace
}  // namespace lexmoor
