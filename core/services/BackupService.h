#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "services/Backup.h"
#include "store/Database.h"

namespace lexmoor {

// Labelled copies of a scope's database file in its backups folder: made on request and
// before every destructive data operation, listed newest first, pruned and deleted.
//
// A copy is a consistent snapshot: SQLite writes it ("VACUUM INTO") under the database's
// lock, so no commit lands halfway through it. It is written as "<name>.partial" beside its
// final place, synced, opened read-only and checked whole, and only then renamed to its
// name, so a listed backup is always complete; a run killed before the rename leaves only a
// partial file, which is never listed and which the next backup removes. An existing backup
// is never replaced: a second copy with the same label in the same second takes "-2", "-3"…
// before ".sqlite".
//
// Every operation runs on the caller's thread. The state set at construction never changes;
// backups made by any instance in this process run one at a time.
class BackupService final {
  public:
    using Backup = lexmoor::Backup;

    static constexpr std::string_view kManualLabel = "manual";
    static constexpr std::string_view kBeforeSessionDeleteLabel = "before-session-delete";
    static constexpr std::string_view kBeforeProjectDeleteLabel = "before-project-delete";
    static constexpr std::string_view kBeforeFactoryResetLabel = "before-factory-reset";
    static constexpr std::string_view kPartialSuffix = ".partial";

    // `databaseURL` is the database's own file, absent for an in-memory database. Creates
    // nothing on disk; the folder is made by the first backup.
    BackupService(std::shared_ptr<Database> database,
                  std::optional<std::filesystem::path> databaseURL,
                  std::filesystem::path backupsDirectory,
                  std::shared_ptr<const DateProviding> dateProvider);

    const std::filesystem::path& backupsDirectory() const noexcept { return backupsDirectory_; }

    // Makes a copy and returns its path. Throws LexmoorError: invalidData for a label that
    // is not made only of a-z, 0-9 and "-" (it becomes part of a path); databaseUnavailable
    // "No on-disk database to back up" without a database file, "Backup verification failed"
    // when the copy does not read back whole, and with the system's reason when the folder
    // or the copy cannot be written. On failure no copy is left behind.
    std::filesystem::path createBackup(std::string_view label);
    // Files named "*.sqlite" (exactly that case) in the backups folder, newest first; empty
    // when the folder cannot be read. Never throws.
    std::vector<Backup> listBackups() const;
    // Deletes every backup but the newest `keeping` ones; a negative count deletes nothing.
    // Failures are skipped. Never throws.
    void pruneBackups(std::int64_t keeping) const;
    // Deletes one backup's file. Throws LexmoorError: invalidData for a path outside the
    // backups folder, notFound when the file is gone, databaseUnavailable when it cannot be
    // removed.
    void deleteBackup(const Backup& backup) const;

    static bool isValidLabel(std::string_view label);
    // "yyyyMMdd-HHmmss" of the date in the calendar's zone, Gregorian, in ASCII digits.
    // Throws invalidData for a date the calendar cannot place.
    static std::string stamp(Date date, const CalendarContext& calendar);

  private:
    std::shared_ptr<Database> database_;
    std::optional<std::filesystem::path> databaseURL_;
    std::filesystem::path backupsDirectory_;
    std::shared_ptr<const DateProviding> dateProvider_;
};

}  // namespace lexmoor
