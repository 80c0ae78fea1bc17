// What the writer is told when the database did not open, for each way it can fail.

#include <gtest/gtest.h>

#include "shell/StorageWarning.h"

namespace lexmoor::app {
namespace {

TEST(StorageWarning, SaysWhatIsWrongWithWhichFileAndWhatToDo) {
    const std::filesystem::path file =
        "/home/ann/.local/share/Quorvane/Accounts/local/Quorvane.sqlite";
    struct Case {
        const char* name;
        LexmoorError failure;
        const char* problem;
        const char* remedy;
    };
    const Case cases[] = {
        {"not a database",
         LexmoorError::databaseUnavailable(
             "prepare failed: PRAGMA journal_mode = WAL;: file is not a database"),
         "is damaged or is not a Quorvane database", "move that file to another folder"},
        {"malformed",
         LexmoorError::migrationFailed("v3 sessions: database disk image is malformed"),
         "is damaged or is not a Quorvane database", "move that file to another folder"},
        {"a newer build's schema",
         LexmoorError::migrationFailed(
             "database schema version 40 is newer than the newest known version 12"),
         "was written by a newer version of Quorvane", "Install that newer version again"},
        {"no permission", LexmoorError::databaseUnavailable("unable to open database file"),
         "could not be opened for writing", "belong to you and may be written"},
        {"read-only",
         LexmoorError::databaseUnavailable(
             "step failed during execute: attempt to write a readonly database"),
         "could not be opened for writing", "belong to you and may be written"},
        {"disk full",
         LexmoorError::databaseUnavailable("step failed during execute: database or disk is full"),
         "is full", "Free some space"},
        {"anything else", LexmoorError::databaseUnavailable("disk I/O error"),
         "could not be opened", "Start Quorvane again"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const std::string text = storageWarningText(file, one.failure);
        EXPECT_NE(text.find("\u201C" + file.string() + "\u201D"), std::string::npos) << text;
        EXPECT_NE(text.find(one.problem), std::string::npos) << text;
        EXPECT_NE(text.find(one.remedy), std::string::npos) << text;
        // SQLite's words are for the log.
        EXPECT_EQ(text.find(one.failure.message()), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace lexmoor::app
