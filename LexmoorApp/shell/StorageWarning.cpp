#include "shell/StorageWarning.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace lexmoor::app {

namespace {

enum class Problem { damaged, newer, access, full, other };

bool mentions(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

// Read from SQLite's own messages, which are stable English texts whatever the locale.
Problem problemOf(const LexmoorError& failure) {
    std::string text = failure.message();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (failure.errorCase() == LexmoorError::Case::databaseCorrupt ||
        mentions(text, {"file is not a database", "malformed", "corrupt"})) {
        return Problem::damaged;
    }
    if (failure.errorCase() == LexmoorError::Case::migrationFailed &&
        mentions(text, {"is newer than"})) {
        return Problem::newer;
    }
    if (mentions(text, {"disk is full", "database or disk is full"})) {
        return Problem::full;
    }
    if (failure.errorCase() == LexmoorError::Case::permissionDenied ||
        mentions(text, {"readonly", "read-only", "permission", "access", "unable to open"})) {
        return Problem::access;
    }
    return Problem::other;
}

}  // namespace

std::string storageWarningText(const std::filesystem::path& file, const LexmoorError& failure) {
    const std::string name = "\u201C" + file.string() + "\u201D";
    switch (problemOf(failure)) {
        case Problem::damaged:
            return "The database file " + name +
                   " is damaged or is not a Quorvane database. To start a new database, quit "
                   "Quorvane, move that file to another folder (keep it: it may still be "
                   "rescued) and start Quorvane again.";
        case Problem::newer:
            return "The database file " + name +
                   " was written by a newer version of Quorvane. Install that newer version "
                   "again to go on with your data.";
        case Problem::access:
            return "The database file " + name +
                   " could not be opened for writing. Make sure the file and its folder belong "
                   "to you and may be written, then start Quorvane again.";
        case Problem::full:
            return "The disk that holds the database file " + name +
                   " is full. Free some space, then start Quorvane again.";
        case Problem::other:
            break;
    }
    return "The database file " + name +
           " could not be opened. Start Quorvane again; if this happens again, move that file to "
           "another folder and start Quorvane again to begin a new database.";
}

}  // namespace lexmoor::app
