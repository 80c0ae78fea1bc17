#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <memory>
#include <string>

#include "fakes/ForwardingDatabase.h"
#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "model/Json.h"
#include "services/ExportDocument.h"
#include "services/ExportService.h"
#include "store/DocumentRepository.h"
#include "store/SessionRepository.h"
#include "store/StoreFixture.h"

namespace lexmoor {
namespace {

using testing::utc;

// Generous: a deadlock never ends, while the work here takes milliseconds.
constexpr auto kWatchdogLimit = std::chrono::seconds(30);

// Notes when the export's last read (the association rules) has returned.
class LastReadWatchingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    bool lastReadDone() const { return lastReadDone_.load(); }

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        std::vector<Row> rows = ForwardingDatabase::queryRows(sql, parameters);
        if (sql.find("FROM association_rules") != std::string_view::npos) {
            lastReadDone_.store(true);
        }
        return rows;
    }

  private:
    std::atomic<bool> lastReadDone_{false};
};

// Another thread writes a session with its new document while the export is between two of
// its reads. Were the reads not one transaction, the write could land between them and the
// document would name a session whose document it lacks.
TEST(ConcurrencyExport, AWriteDuringTheExportWaitsUntilItsReadsAreDone) {
    const auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16));
    const std::shared_ptr<Database> store = makeMigratedDatabase();
    const auto database = std::make_shared<LastReadWatchingDatabase>(store);

    std::future<bool> writer;
    const auto write = [&] {
        std::latch aboutToWrite(1);
        // Started on its own thread: the export's thread would pass the store's recursive
        // lock and prove nothing.
        writer = std::async(std::launch::async, [&] {
            aboutToWrite.count_down();
            store->transaction([&] {
                DocumentRepository(store, clock)
                    .insert(Document{.id = "doc-new",
                                     .displayName = "New",
                                     .createdAt = utc(2024, 6, 7, 15),
                                     .lastSeenAt = utc(2024, 6, 7, 15)});
                SessionRepository(store, clock)
                    .insert(Session{.id = "s-new",
                                    .documentID = "doc-new",
                                    .startedAt = utc(2024, 6, 7, 15),
                                    .endedAt = utc(2024, 6, 7, 15, 30),
                                    .activeSeconds = 1800,
                                    .sessionType = SessionType::drafting,
                                    .activeRanges = {},
                                    .focusRanges = {}});
            });
            return database->lastReadDone();
        });
        aboutToWrite.wait();
    };
    const ExportService service(database, clock, {.betweenReads = write});

    auto exported = std::async(
        std::launch::async, [&] { return service.export_(ExportScope::all, ExportFormat::json); });
    const auto deadline = std::chrono::steady_clock::now() + kWatchdogLimit;
    if (exported.wait_until(deadline) != std::future_status::ready) {
        std::fputs("ConcurrencyExport: the export never returned\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    const ExportResult result = exported.get();
    ASSERT_TRUE(writer.valid());
    if (writer.wait_until(deadline) != std::future_status::ready) {
        std::fputs("ConcurrencyExport: the writer never finished\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    EXPECT_TRUE(writer.get()) << "the write landed before the export's last read";

    const auto document = json::decodeText<ExportDocument>(result.data, json::kFileOptions);
    EXPECT_TRUE(document.sessions.empty());
    EXPECT_TRUE(document.documents.empty());

    // The write itself went through once the export was done.
    EXPECT_EQ(SessionRepository(store, clock).find("s-new")->documentID, "doc-new");
    EXPECT_TRUE(DocumentRepository(store, clock).find("doc-new"));
}

}  // namespace
}  // namespace lexmoor
