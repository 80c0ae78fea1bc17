#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "store/SQLValuePrinter.h"
#include "store/SQLiteDatabase.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

TEST(ConcurrencySQLiteDatabase, AnotherThreadsStatementWaitsForTheTransaction) {
    TemporaryFolder folder;
    SQLiteDatabase database(folder.file("Quorvane.sqlite"));
    database.execute("CREATE TABLE log (seq INTEGER PRIMARY KEY, who TEXT NOT NULL);");

    std::latch transactionOpen(1);
    std::latch otherStarting(1);
    std::jthread other([&] {
        transactionOpen.wait();
        otherStarting.count_down();
        EXPECT_NO_THROW(database.execute("INSERT INTO log (who) VALUES ('other');"));
    });

    database.transaction([&] {
        database.execute("INSERT INTO log (who) VALUES ('first');");
        transactionOpen.count_down();
        otherStarting.wait();
        // The other thread is at its statement now. Give it many chances to slip in: on a
        // shared connection its row would be visible here at once.
        for (int probe = 0; probe < 200; ++probe) {
            std::this_thread::yield();
            const auto seen = database.scalar("SELECT COUNT(*) FROM log WHERE who = 'other';");
            ASSERT_EQ(seen, SQLValue::integer(0)) << "after " << probe << " probes";
        }
        database.execute("INSERT INTO log (who) VALUES ('last');");
    });
    other.join();

    std::vector<std::string> order;
    for (const Row& row : database.query("SELECT who FROM log ORDER BY seq;")) {
        order.push_back(row.string("who").value_or("?"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last", "other"}));
}

TEST(ConcurrencySQLiteDatabase, TransactionsFromSeveralThreadsNeverInterleave) {
    TemporaryFolder folder;
    SQLiteDatabase database(folder.file("Quorvane.sqlite"));
    database.execute("CREATE TABLE counter (n INTEGER NOT NULL);");
    database.execute("INSERT INTO counter (n) VALUES (0);");

    constexpr int kThreads = 4;
    constexpr int kIncrements = 50;
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kIncrements; ++i) {
                // Read, then write: interleaving would lose increments.
                EXPECT_NO_THROW(database.transaction([&] {
                    const auto n = database.scalar("SELECT n FROM counter;")->intValue().value();
                    database.transaction([&] {
                        database.execute("UPDATE counter SET n = ?;", {SQLValue::integer(n + 1)});
                    });
                }));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(database.scalar("SELECT n FROM counter;"), SQLValue::integer(kThreads * kIncrements));
}

}  // namespace
}  // namespace lexmoor
