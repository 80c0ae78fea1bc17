#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "services/BackupService.h"
#include "services/EngineQuiescing.h"
#include "statistics/StatisticsService.h"
#include "store/Database.h"

namespace lexmoor {

// The destructive operations on a scope's database: deleting the writing history, deleting
// one project with what was recorded for it, the factory reset, and the rebuild of the daily
// aggregates.
//
// Each deleting operation holds the scope's writers (EngineQuiescing), takes a labelled
// backup (nothing is deleted when that fails), runs its statements in one transaction (the
// first failure rolls every statement back; the backup stays), and lets the writers go on.
// Activity events and word-count snapshots of a deleted project stay: those tables carry no
// reference to it.
//
// Runs on the caller's thread (the interface's main thread); no state of its own.
class DataManagementService final {
  public:
    DataManagementService(std::shared_ptr<Database> database,
                          std::shared_ptr<BackupService> backupService,
                          std::shared_ptr<StatisticsService> statistics,
                          std::shared_ptr<EngineQuiescing> quiescing);

    // Return the backup's path.
    std::filesystem::path deleteSessionHistory();
    std::filesystem::path deleteAllStatistics();
    // Rebuilds the daily aggregates after the deletion committed; an unknown project deletes
    // nothing and still succeeds.
    void deleteProject(const std::string& projectID);
    std::filesystem::path factoryReset();
    // Takes no backup; the number of aggregates written.
    std::int64_t rebuildAggregates();

  private:
    // Pause, backup, statements in one transaction, `afterCommit`, resume.
    template <class Statements, class AfterCommit>
    std::filesystem::path run(const DataOperation& operation, std::string_view label,
                              Statements&& statements, AfterCommit&& afterCommit);

    std::shared_ptr<Database> database_;
    std::shared_ptr<BackupService> backupService_;
    std::shared_ptr<StatisticsService> statistics_;
    std::shared_ptr<EngineQuiescing> quiescing_;
};

}  // namespace lexmoor
