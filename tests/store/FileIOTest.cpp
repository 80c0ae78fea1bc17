#include "store/FileIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

TEST(FileIO, WritesReplaceWholeAndFailedWritesKeepTheOldFile) {
    TemporaryFolder folder;
    const auto file = folder / "nested" / "data.json";

    std::string contents;
    EXPECT_EQ(fileio::readWholeFile(file, contents), fileio::ReadOutcome::missing);

    ASSERT_TRUE(fileio::writeFileAtomically(file, "first"));
    ASSERT_TRUE(fileio::writeFileAtomically(file, "second"));
    EXPECT_EQ(fileio::readWholeFile(file, contents), fileio::ReadOutcome::read);
    EXPECT_EQ(contents, "second");

    const bool written = fileio::writeFileAtomically(
        file, "third", [](const auto&) { throw std::runtime_error("crash before rename"); });
    EXPECT_FALSE(written);
    EXPECT_EQ(testing::readFile(file), "second");
    // No temporary is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t temporariesOf(const std::filesystem::path& file) {
    const std::string prefix = file.filename().native() + ".tmp-";
    const auto names = namesIn(file.parent_path());
    return static_cast<std::size_t>(std::count_if(
        names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(prefix); }));
}

TEST(FileIO, WritingRemovesOnlyStaleTemporariesOfItsOwnFile) {
    TemporaryFolder folder;
    const auto file = folder / "data.json";
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {"data.json.tmp-a1B2c3", true},
        {"data.json.tmp-ZZZZZZ", true},
        {"data.json.tmp-a1B2c", false},
        {"data.json.tmp-a1B2c3d", false},
        {"data.json.tmp-a1.2c3", false},
        {"data.json.tmp-a1B2c3.bak", false},
        {"data.json.tmp-", false},
        {"other.json.tmp-a1B2c3", false},
        {"xdata.json.tmp-a1B2c3", false},
        {"data.json.corrupt-1", false},
        {"target", false},
    };
    std::vector<std::string> kept;
    for (const Entry& entry : entries) {
        testing::writeFile(folder / entry.name, "left");
        if (!entry.removed) {
            kept.emplace_back(entry.name);
        }
    }
    // Names of the pattern that are no plain file, and one a live writer holds locked.
    std::filesystem::create_directory(folder / "data.json.tmp-DIR000");
    std::filesystem::create_symlink(folder / "target", folder / "data.json.tmp-LINK00");
    testing::writeFile(folder / "data.json.tmp-LOCKED", "in use");
    const int held = ::open((folder / "data.json.tmp-LOCKED").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    kept.insert(kept.end(), {"data.json", "data.json.tmp-DIR000", "data.json.tmp-LINK00",
                             "data.json.tmp-LOCKED"});
    std::sort(kept.begin(), kept.end());

    ASSERT_TRUE(fileio::writeFileAtomically(file, "new"));
    EXPECT_EQ(namesIn(folder.path()), kept);
    EXPECT_EQ(testing::readFile(folder / "target"), "left");

    // Once its writer is gone, the locked one is stale too.
    ::close(held);
    EXPECT_EQ(fileio::removeStaleTemporaries(file), 1U);
    EXPECT_FALSE(std::filesystem::exists(folder / "data.json.tmp-LOCKED"));
}

// Each version's text says its number and is long enough that a write takes a while.
std::string versionText(std::uint32_t version) {
    std::string text = "version " + std::to_string(version) + "\n";
    text.append(64 * 1024, static_cast<char>('a' + version % 26));
    return text;
}

// A child writes new versions of one file in a loop and is killed at random moments (some
// runs die between the synced temporary and the rename). After each kill the file is a
// whole version, the last one the child reported or the next, and the next write leaves no
// temporary behind.
TEST(FileIOKill, KilledWriterLeavesTheOldOrTheNewFileAndItsTemporaryGoes) {
    TemporaryFolder folder;
    const auto file = folder / "data.json";
    ASSERT_TRUE(fileio::writeFileAtomically(file, versionText(0)));
    std::mt19937 random(26);
    std::uint32_t current = 0;
    for (int run = 0; run < 32; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool diesBeforeRename = run % 8 == 7;
        const int writesToWaitFor = std::uniform_int_distribution<int>(0, 2)(random);
        int reports[2];
        ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            for (std::uint32_t version = current + 1;; ++version) {
                fileio::writeFileAtomically(file, versionText(version), [&](const auto&) {
                    if (diesBeforeRename) {
                        ::raise(SIGKILL);
                    }
                });
                if (::write(reports[1], &version, sizeof version) != sizeof version) {
                    std::_Exit(1);
                }
            }
        }
        ::close(reports[1]);
        std::uint32_t reported = current;
        std::uint32_t version = 0;
        for (int i = 0; i < writesToWaitFor && ::read(reports[0], &version, sizeof version) ==
                                                   static_cast<ssize_t>(sizeof version);
             ++i) {
            reported = version;
        }
        // A child that dies before the rename is left to die on its own: killing it early
        // could catch it before its temporary exists.
        if (!diesBeforeRename) {
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (::read(reports[0], &version, sizeof version) ==
               static_cast<ssize_t>(sizeof version)) {
            reported = version;
        }
        ::close(reports[0]);

        const std::string contents = testing::readFile(file);
        const bool old = contents == versionText(reported);
        const bool next = contents == versionText(reported + 1);
        ASSERT_TRUE(old || next) << contents.substr(0, contents.find('\n'));
        current = next ? reported + 1 : reported;

        if (diesBeforeRename) {
            EXPECT_GT(temporariesOf(file), 0U);
        }
        ASSERT_TRUE(fileio::writeFileAtomically(file, versionText(++current)));
        EXPECT_EQ(temporariesOf(file), 0U);
        EXPECT_EQ(testing::readFile(file), versionText(current));
    }
}

TEST(FileIO, ReadingAFolderFails) {
    TemporaryFolder folder;
    std::string contents;
    EXPECT_EQ(fileio::readWholeFile(folder.path(), contents), fileio::ReadOutcome::failed);
}

}  // namespace
}  // namespace lexmoor
