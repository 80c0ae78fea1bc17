#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "services/BackupService.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {

// A migrated scope database on disk ("Quorvane.sqlite" in a temporary folder), its backups
// folder beside it and a settable clock.
struct FileScope {
    TemporaryFolder folder;
    std::filesystem::path databaseFile = folder / "Quorvane.sqlite";
    std::filesystem::path backupsFolder = folder / "Backups";
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16, 30));
    std::shared_ptr<SQLiteDatabase> database = open(databaseFile);

    static std::shared_ptr<SQLiteDatabase> open(const std::filesystem::path& file) {
        auto database = std::make_shared<SQLiteDatabase>(file.string());
        Migrator(*database, Migrations::all()).migrate();
        return database;
    }

    std::shared_ptr<BackupService> backups(std::shared_ptr<Database> over = nullptr) const {
        return std::make_shared<BackupService>(over ? std::move(over) : database, databaseFile,
                                               backupsFolder, clock);
    }
};

// The integrity check of a copy, opened read-only.
inline std::string integrityOf(const std::filesystem::path& file) {
    const auto copy = SQLiteDatabase::openReadOnly(file.string());
    const auto result = copy->scalar("PRAGMA integrity_check;");
    return result ? result->stringValue().value_or("") : "";
}

inline std::int64_t countIn(const std::filesystem::path& file, const std::string& table) {
    const auto copy = SQLiteDatabase::openReadOnly(file.string());
    return copy->scalar("SELECT COUNT(*) FROM " + table + ";")->intValue().value_or(-1);
}

inline std::size_t filesEndingWith(const std::filesystem::path& folder, const std::string& suffix) {
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        count += it->path().filename().string().ends_with(suffix) ? 1 : 0;
    }
    return count;
}

}  // namespace lexmoor::testing
