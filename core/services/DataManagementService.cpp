#include "services/DataManagementService.h"

#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Log.h"

namespace lexmoor {
namespace {

constexpr std::array<std::string_view, 5> kHistoryStatements{
    "DELETE FROM activity_events;", "DELETE FROM word_count_snapshots;", "DELETE FROM sprints;",
    "DELETE FROM sessions;",        "DELETE FROM daily_aggregates;",
};

constexpr std::array<std::string_view, 4> kProjectStatements{
    "DELETE FROM sprints WHERE project_id = ?;",
    "DELETE FROM sessions WHERE project_id = ?;",
    "DELETE FROM documents WHERE project_id = ?;",
    "DELETE FROM projects WHERE id = ?;",
};

constexpr std::array<std::string_view, 12> kFactoryResetStatements{
    "DELETE FROM activity_events;",
    "DELETE FROM word_count_snapshots;",
    "DELETE FROM sprints;",
    "DELETE FROM sessions;",
    "DELETE FROM daily_aggregates;",
    "DELETE FROM documents;",
    "DELETE FROM goals;",
    "DELETE FROM milestones;",
    "DELETE FROM association_rules;",
    "DELETE FROM projects;",
    "DELETE FROM writing_applications;",
    "DELETE FROM user_settings;",
};

}  // namespace

DataManagementService::DataManagementService(std::shared_ptr<Database> database,
                                             std::shared_ptr<BackupService> backupService,
                                             std::shared_ptr<StatisticsService> statistics,
                                             std::shared_ptr<EngineQuiescing> quiescing)
    : database_(std::move(database)),
      backupService_(std::move(backupService)),
      statistics_(std::move(statistics)),
      quiescing_(std::move(quiescing)) {}

template <class Statements, class AfterCommit>
std::filesystem::path DataManagementService::run(const DataOperation& operation,
                                                 std::string_view label, Statements&& statements,
                                                 AfterCommit&& afterCommit) {
    bool committed = false;
    const auto resume = [&] {
        try {
            quiescing_->resume(operation, committed);
        } catch (const std::exception& error) {
            Log::database().error(std::string("Resuming after a data operation failed: ") +
                                  error.what());
        } catch (...) {
            Log::database().error("Resuming after a data operation failed");
        }
    };
    std::filesystem::path backup;
    try {
        quiescing_->pause();
        backup = backupService_->createBackup(label);
        database_->transaction([&] { statements(); });
        committed = true;
        afterCommit();
    } catch (...) {
        resume();
        throw;
    }
    resume();
    return backup;
}

std::filesystem::path DataManagementService::deleteSessionHistory() {
    return run(
        {DataOperation::Kind::deleteSessionHistory}, BackupService::kBeforeSessionDeleteLabel,
        [this] {
            for (std::string_view statement : kHistoryStatements) {
                database_->execute(statement);
            }
        },
        [] {});
}

std::filesystem::path DataManagementService::deleteAllStatistics() {
    return run(
        {DataOperation::Kind::deleteAllStatistics}, BackupService::kBeforeSessionDeleteLabel,
        [this] {
            for (std::string_view statement : kHistoryStatements) {
                database_->execute(statement);
            }
        },
        [] {});
}

void DataManagementService::deleteProject(const std::string& projectID) {
    run(
        {DataOperation::Kind::deleteProject, projectID}, BackupService::kBeforeProjectDeleteLabel,
        [this, &projectID] {
            for (std::string_view statement : kProjectStatements) {
                database_->execute(statement, {SQLValue::text(projectID)});
            }
        },
        // Reports its failure only in the log: the deletion itself stands.
        [this] { statistics_->rebuildDailyAggregates(); });
}

std::filesystem::path DataManagementService::factoryReset() {
    return run(
        {DataOperation::Kind::factoryReset}, BackupService::kBeforeFactoryResetLabel,
        [this] {
            for (std::string_view statement : kFactoryResetStatements) {
                database_->execute(statement);
            }
        },
        [] {});
}

std::int64_t DataManagementService::rebuildAggregates() {
    return statistics_->rebuildDailyAggregates();
}

}  // namespace lexmoor
