#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "store/Database.h"
#include "store/Migrations.h"

namespace lexmoor {

// Brings a database's schema up to date, one transaction per step, versioned by SQLite's
// `user_version`. Made, used once right after opening and dropped, before any repository
// touches the database.
class Migrator {
  public:
    // Runs inside a step's transaction between its work and its version bump; a throw there
    // fails the step as any SQL failure would. Only tests pass one, to prove a step that
    // fails halfway leaves the previous version behind.
    using StepHook = std::function<void(const Migration&)>;

    // Keeps the steps sorted by version; of two steps with one version only the first runs.
    Migrator(Database& database, std::vector<Migration> migrations,
             StepHook beforeVersionBump = {});

    // The stored schema version. Throws the database's error when it cannot be read.
    std::int64_t currentVersion() const;

    // Applies every step above the stored version and returns the version reached. Each
    // step's SQL and its version bump commit together, so a failed step leaves the previous
    // version and runs again in full next time. A version newer than the newest step is left
    // untouched and refused. Then every ensured index (Migrations::ensuredIndexes()) whose
    // table exists is created if missing, also when no step ran. Failures throw
    // LexmoorError::migrationFailed.
    std::int64_t migrate();

  private:
    void ensureIndexes();

    Database& database_;
    std::vector<Migration> migrations_;
    StepHook beforeVersionBump_;
};

}  // namespace lexmoor
