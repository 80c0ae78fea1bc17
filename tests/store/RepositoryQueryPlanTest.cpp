#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/ActivityEventRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/StoreFixture.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor {
namespace {

// Passes every call on to a real database and keeps the last statement with its parameters,
// so a test can ask SQLite how it would run exactly what a repository ran.
class RecordingDatabase final : public Database {
  public:
    explicit RecordingDatabase(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}

    std::string lastSQL;                  // only touched by the test's thread
    Database::Parameters lastParameters;  // only touched by the test's thread

    std::int64_t lastInsertRowID() override { return inner_->lastInsertRowID(); }
    void close() override { inner_->close(); }

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->execute(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->query(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->scalar(sql, parameters);
    }
    void runTransaction(const std::function<void()>& body) override { inner_->transaction(body); }

  private:
    void record(std::string_view sql, const Parameters& parameters) {
        lastSQL = sql;
        lastParameters = parameters;
    }

    std::shared_ptr<Database> inner_;
};

// The bounded reads the screens, the statistics and the tracking engine run all the time.
TEST(RepositoryQueryPlan, FrequentBoundedReadsUseAnIndex) {
    const auto real = testing::makeMigratedDatabase();
    const auto recording = std::make_shared<RecordingDatabase>(real);
    const ActivityEventRepository events(recording);
    const WordCountSnapshotRepository snapshots(recording);
    const WritingApplicationRepository applications(recording);
    const DailyAggregateRepository aggregates(recording);
    const DateInterval hour{Date(36000), Date(39600)};

    const struct {
        const char* name;
        std::function<void()> run;
        const char* index;
    } cases[] = {
        {"events in a window", [&] { events.events(hour); }, "idx_events_timestamp"},
        {"events of a session", [&] { events.eventsForSession("S"); }, "idx_events_session"},
        {"prune", [&] { events.prune(Date(36000)); }, "idx_events_timestamp"},
        {"snapshots in a window", [&] { snapshots.snapshots(hour); }, "idx_snapshots_timestamp"},
        {"snapshots of a document", [&] { snapshots.snapshotsForDocument("D"); },
         "idx_snapshots_document"},
        {"latest snapshot of a document", [&] { snapshots.latestForDocument("D"); },
         "idx_snapshots_document"},
        {"application by bundle identifier", [&] { applications.findByBundleIdentifier("org.a"); },
         "sqlite_autoindex_writing_applications_2"},
        {"application by id", [&] { applications.find("A"); },
         "sqlite_autoindex_writing_applications_1"},
        {"day by key", [&] { aggregates.find("2024-03-01"); },
         "sqlite_autoindex_daily_aggregates_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        std::string plan;
        for (const Row& row :
             real->query("EXPLAIN QUERY PLAN " + recording->lastSQL, recording->lastParameters)) {
            plan += row.string("detail").value_or("") + "\n";
        }
        EXPECT_NE(plan.find("USING INDEX " + std::string(c.index)), std::string::npos) << plan;
    }
}

}  // namespace
}  // namespace lexmoor
