#include "store/Migrator.h"

#include <algorithm>
#include <exception>
#include <string>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/NumberText.h"

namespace lexmoor {
namespace {

std::string describe(const std::exception& error) {
    if (const auto* lexmoor = dynamic_cast<const LexmoorError*>(&error)) {
        return lexmoor->errorDescription();
    }
    return error.what();
}

}  // namespace

Migrator::Migrator(Database& database, std::vector<Migration> migrations,
                   StepHook beforeVersionBump)
    : database_(database),
      migrations_(std::move(migrations)),
      beforeVersionBump_(std::move(beforeVersionBump)) {
    std::stable_sort(migrations_.begin(), migrations_.end(),
                     [](const Migration& a, const Migration& b) { return a.version < b.version; });
}

std::int64_t Migrator::currentVersion() const {
    const std::optional<SQLValue> value = database_.scalar("PRAGMA user_version;");
    const std::optional<std::int64_t> version = value ? value->intValue() : std::nullopt;
    if (!version) {
        throw LexmoorError::databaseUnavailable("user_version did not read as an integer");
    }
    return *version;
}

std::int64_t Migrator::migrate() {
    // An unreadable version must not count as 0: that would rerun every step on a current
    // database and move its version backwards.
    std::int64_t version = 0;
    try {
        version = currentVersion();
    } catch (const std::exception& error) {
        throw LexmoorError::migrationFailed("reading schema version: " + describe(error));
    }

    const std::int64_t newest = migrations_.empty() ? 0 : migrations_.back().version;
    if (version > newest) {
        // Written by a newer build: its schema is unknown here, so it is neither used nor
        // downgraded.
        throw LexmoorError::migrationFailed(
            "database schema version " + text::fromInteger(version) +
            " is newer than the newest known version " + text::fromInteger(newest));
    }

    for (const Migration& migration : migrations_) {
        if (migration.version <= version) {
            continue;
        }
        const std::string versionText = text::fromInteger(migration.version);
        Log::database().info("Applying migration " + versionText + ": " + migration.name);
        try {
            // The version bump commits with the step's work: a step is never half applied,
            // so a failed one runs again in full (ALTER TABLE cannot run twice).
            database_.transaction([&] {
                migration.up(database_);
                if (beforeVersionBump_) {
                    beforeVersionBump_(migration);
                }
                database_.execute("PRAGMA user_version = " + versionText + ";");
            });
        } catch (const std::exception& error) {
            throw LexmoorError::migrationFailed("v" + versionText + " " + migration.name + ": " +
                                                describe(error));
        }
        version = migration.version;
    }
    ensureIndexes();
    return version;
}

void Migrator::ensureIndexes() {
    // Each statement is atomic on its own and does nothing when the index exists, so no
    // write transaction is taken at an ordinary open.
    try {
        for (const Migrations::EnsuredIndex& index : Migrations::ensuredIndexes()) {
            const auto tables = database_.scalar(
                "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?;",
                {SQLValue::text(std::string(index.table))});
            if (tables && tables->intValue().value_or(0) > 0) {
                database_.execute(index.sql);
            }
        }
    } catch (const std::exception& error) {
        throw LexmoorError::migrationFailed("ensuring indexes: " + describe(error));
    }
}

}  // namespace lexmoor
