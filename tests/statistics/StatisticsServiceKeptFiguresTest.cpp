#include <gtest/gtest.h>

#include <stdexcept>

#include "fakes/ForwardingDatabase.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

// Passes everything on to a real store, its change stamp included, counts the reads and fails
// those `fails` picks with the store's error.
class CountingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    std::size_t reads() const { return reads_; }
    std::function<bool(std::string_view sql)> fails;

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        count(sql, "query");
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        count(sql, "query");
        ForwardingDatabase::eachRow(sql, parameters, body);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        count(sql, "scalar");
        return ForwardingDatabase::queryScalar(sql, parameters);
    }

  private:
    void count(std::string_view sql, std::string_view operation) {
        ++reads_;
        if (fails && fails(sql)) {
            throw stepFailure(operation);
        }
    }

    std::size_t reads_ = 0;  // one thread
};

// A store in a file (so a second connection can write to it) seen through a counter.
class KeptFiguresTest : public StatisticsFixture {
  protected:
    void SetUp() override {
        auto file = std::make_shared<SQLiteDatabase>(folder.file("history.sqlite"));
        Migrator(*file, Migrations::all()).migrate();
        database = file;
        counting = std::make_shared<CountingDatabase>(file);
        clock->set(utc(2024, 6, 7, 16));
        day(utc(2024, 6, 5, 16), 300);
        day(utc(2024, 6, 6, 16), 400);
        session("a", utc(2024, 6, 6, 13), utc(2024, 6, 6, 14), 1'800, 400);
    }

    StatisticsService countedService() const {
        return StatisticsService(counting, clock, calendar, settings);
    }

    TemporaryFolder folder;
    std::shared_ptr<CountingDatabase> counting;
};

TEST_F(KeptFiguresTest, KeptFiguresServeOnlyWhileTheStoreAndTheDayStayTheSame) {
    StatisticsService statistics = countedService();
    const LifetimeStatistics lifetime = statistics.lifetimeStatistics();
    EXPECT_EQ(lifetime.lifetimeNetWords, 700);
    EXPECT_EQ(lifetime.currentStreak, 2);
    const std::size_t reads = counting->reads();
    EXPECT_EQ(statistics.lifetimeStatistics(), lifetime);
    EXPECT_EQ(statistics.streakStatistics().currentStreak, 2);
    EXPECT_EQ(statistics.weeklyStatistics(clock->now()).currentStreak, 2);
    EXPECT_EQ(counting->reads(), reads + 4);  // the week's own figures only

    // A write through the connection.
    day(utc(2024, 6, 7, 16), 50);
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 750);
    EXPECT_EQ(statistics.streakStatistics().currentStreak, 3);

    // A commit by another connection to the same file.
    SQLiteDatabase other(folder.file("history.sqlite"));
    other.execute("UPDATE daily_aggregates SET net_words = 1000 WHERE net_words = 50;");
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 1'700);
    other.execute("DELETE FROM sessions;");
    EXPECT_EQ(statistics.lifetimeStatistics().totalSessions, 0);

    // A new day with nothing stored: the run ends the day after its last day has gone by.
    const StreakStatistics before = statistics.streakStatistics();
    clock->set(utc(2024, 6, 9, 16));
    EXPECT_EQ(before.currentStreak, 3);
    EXPECT_EQ(statistics.streakStatistics().currentStreak, 0);
    EXPECT_EQ(statistics.lifetimeStatistics().currentStreak, 0);
    EXPECT_EQ(statistics.lifetimeStatistics().longestStreak, 3);
}

// Inside a transaction there is no stamp: what a rollback undoes is never given again.
TEST_F(KeptFiguresTest, NothingIsKeptInsideATransaction) {
    StatisticsService statistics = countedService();
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 700);
    EXPECT_THROW(database->transaction([&] {
        day(utc(2024, 6, 7, 16), 5'000);
        EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 5'700);
        EXPECT_EQ(statistics.streakStatistics().currentStreak, 3);
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 700);
    EXPECT_EQ(statistics.streakStatistics().currentStreak, 2);
}

// Figures standing on the moment of reading, or read across a failure, are read again.
TEST_F(KeptFiguresTest, FiguresOfTheClockOrOfAFailedReadAreNotKept) {
    database->execute(
        "INSERT INTO daily_aggregates (day_key, date, net_words, session_count)"
        " VALUES ('odd', 'unreadable', 5, 1);");
    StatisticsService statistics = countedService();
    statistics.lifetimeStatistics();
    const std::size_t reads = counting->reads();
    statistics.lifetimeStatistics();
    EXPECT_GT(counting->reads(), reads);

    database->execute("DELETE FROM daily_aggregates WHERE day_key = 'odd';");
    counting->fails = [](std::string_view sql) { return sql.find("FROM sessions") != sql.npos; };
    EXPECT_EQ(statistics.lifetimeStatistics().totalSessions, 0);
    counting->fails = nullptr;
    EXPECT_EQ(statistics.lifetimeStatistics().totalSessions, 1);
}

}  // namespace
}  // namespace lexmoor::testing
