#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <memory>
#include <thread>

#include "fakes/ForwardingDatabase.h"
#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "model/Project.h"
#include "services/ProjectAssociationService.h"
#include "store/AssociationRuleRepository.h"
#include "store/ProjectRepository.h"
#include "store/StoreFixture.h"

namespace lexmoor {
namespace {

using testing::utc;
using RuleType = AssociationRule::RuleType;

// Generous: a deadlock never ends, while the work here takes milliseconds.
constexpr auto kWatchdogLimit = std::chrono::seconds(30);

// Tells the test when a thread other than the transaction's owner reaches the store, just
// before that thread waits for the store's lock.
class ArrivalSignallingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    void watchFor(std::thread::id owner) {
        owner_ = owner;
        armed_.store(true);
    }
    std::latch& otherArrived() { return otherArrived_; }

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        arrive();
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        arrive();
        return ForwardingDatabase::queryScalar(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        arrive();
        ForwardingDatabase::eachRow(sql, parameters, body);
    }

  private:
    void arrive() {
        if (armed_.load() && std::this_thread::get_id() != owner_ && !arrived_.exchange(true)) {
            otherArrived_.count_down();
        }
    }

    std::atomic<bool> armed_{false};
    std::thread::id owner_;  // written before armed_ is set, read after it is seen
    std::atomic<bool> arrived_{false};
    std::latch otherArrived_{1};
};

// The engine's queue resolves inside a transaction while the main thread reloads. Were the
// reload to hold the service's lock while it waits for the store, and the resolve to wait for
// that lock while holding the store, neither would ever finish.
TEST(ConcurrencyProjectAssociation, ResolveInsideATransactionDuringAReloadFinishes) {
    const auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 7));
    const std::shared_ptr<Database> store = makeMigratedDatabase();
    for (const char* id : {"Folder", "Named"}) {
        ProjectRepository(store, clock)
            .insert(Project{.id = id, .title = id, .createdAt = utc(2024, 1, 1)});
    }
    AssociationRuleRepository rules(store, clock);
    rules.insert({.id = "r1",
                  .projectID = "Folder",
                  .type = RuleType::folderPath,
                  .value = "/home/me/Novel",
                  .createdAt = utc(2024, 1, 1)});
    auto database = std::make_shared<ArrivalSignallingDatabase>(store);
    ProjectAssociationService service(database, clock);

    std::latch transactionOpen(1);
    auto resolved = std::async(std::launch::async, [&] {
        return database->transaction([&] {
            rules.insert({.id = "r2",
                          .projectID = "Named",
                          .type = RuleType::documentName,
                          .value = "Chapter",
                          .createdAt = utc(2024, 1, 2)});
            database->watchFor(std::this_thread::get_id());
            transactionOpen.count_down();
            // Resolve only once the reload waits for the store this transaction holds.
            database->otherArrived().wait();
            return service.resolveProjectID("/home/me/Novel/ch1.md", "Chapter", std::nullopt);
        });
    });
    transactionOpen.wait();
    auto reloaded = std::async(std::launch::async, [&] { service.reload(); });

    const auto deadline = std::chrono::steady_clock::now() + kWatchdogLimit;
    if (resolved.wait_until(deadline) != std::future_status::ready ||
        reloaded.wait_until(deadline) != std::future_status::ready) {
        // The blocked threads can never be joined; end the run rather than hang it.
        std::fputs("ConcurrencyProjectAssociation: resolve and reload deadlocked\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // The resolve saw the whole cache as it was before the reload.
    EXPECT_EQ(resolved.get(), "Folder");
    reloaded.get();
    // The reload read the committed rule.
    EXPECT_EQ(service.resolveProjectID(std::nullopt, "Chapter", std::nullopt), "Named");
}

}  // namespace
}  // namespace lexmoor
