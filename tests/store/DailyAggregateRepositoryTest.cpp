#include "store/DailyAggregateRepository.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

constexpr double kDay = 86400;

DailyAggregate day(std::string key, double start, std::int64_t net) {
    return DailyAggregate{.dayKey = std::move(key),
                          .date = Date(start),
                          .wordsAdded = net + 10,
                          .wordsRemoved = 10,
                          .netWords = net,
                          .activeSeconds = 1800.5,
                          .focusSeconds = 900.25,
                          .sessionCount = 2,
                          .projectCount = 1,
                          .firstSessionAt = Date(start + 3600.5),
                          .lastSessionAt = Date(start + 7200.75)};
}

std::vector<std::string> keys(const std::vector<DailyAggregate>& aggregates) {
    return fieldValues(aggregates, &DailyAggregate::dayKey);
}

using DailyAggregateRepositoryTest = RepositoryFixture<DailyAggregateRepository>;

TEST_F(DailyAggregateRepositoryTest, StoresDaysAndReadsThemByDate) {
    const auto third = day("2024-03-03", 2 * kDay, 300);
    const auto first = day("2024-03-01", 0, -40);
    const auto second = day("2024-03-02", kDay, 0);
    for (const auto& a : {third, first, second}) {
        repository.upsert(a);
    }

    EXPECT_EQ(repository.all(), (std::vector<DailyAggregate>{first, second, third}));
    EXPECT_EQ(repository.find("2024-03-02"), second);
    EXPECT_EQ(repository.find("2024-03-04"), std::nullopt);
    // From is included, to is not.
    EXPECT_EQ(keys(repository.aggregates(Date(kDay), Date(2 * kDay))),
              (std::vector<std::string>{"2024-03-02"}));
    EXPECT_EQ(keys(repository.aggregates(Date(0), Date(3 * kDay))),
              (std::vector<std::string>{"2024-03-01", "2024-03-02", "2024-03-03"}));
    EXPECT_TRUE(repository.aggregates(Date(kDay), Date(kDay)).empty());

    repository.deleteAll();
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(DailyAggregateRepositoryTest, UpsertReplacesEveryColumnOfTheDay) {
    repository.upsert(day("2024-03-01", 0, 100));
    auto rebuilt = day("2024-03-01", 60, 5);
    rebuilt.lastSessionAt.reset();
    rebuilt.firstSessionAt.reset();
    repository.upsert(rebuilt);

    EXPECT_EQ(repository.all(), std::vector<DailyAggregate>{rebuilt});
}

TEST_F(DailyAggregateRepositoryTest, ReplaceAllLeavesExactlyTheGivenDaysOrNothingChanged) {
    repository.upsert(day("OLD-1", 0, 1));
    repository.upsert(day("OLD-2", kDay, 2));

    const auto a = day("A", 5 * kDay, 1);
    const auto laterA = day("A", 5 * kDay, 9);
    const auto b = day("B", 6 * kDay, 2);
    repository.replaceAll({a, b, laterA});
    EXPECT_EQ(repository.all(), (std::vector<DailyAggregate>{laterA, b}));

    // A day without a start cannot be stored (NaN binds as NULL): the table keeps what it had.
    const auto broken = day("BROKEN", std::nan(""), 0);
    EXPECT_THROW(repository.replaceAll({day("C", 7 * kDay, 3), broken}), LexmoorError);
    EXPECT_EQ(repository.all(), (std::vector<DailyAggregate>{laterA, b}));

    repository.replaceAll({});
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(DailyAggregateRepositoryTest, UpsertAllStoresEveryDayOrNone) {
    const auto kept = day("A", 0, 1);
    repository.upsert(kept);

    // A day without a start cannot be stored (NaN binds as NULL): the first day is undone too.
    EXPECT_THROW(repository.upsertAll({day("A", 0, 7), day("BROKEN", std::nan(""), 0)}),
                 LexmoorError);
    EXPECT_EQ(repository.all(), std::vector<DailyAggregate>{kept});

    const auto changed = day("A", 0, 7);
    const auto added = day("B", kDay, 2);
    repository.upsertAll({changed, added});
    EXPECT_EQ(repository.all(), (std::vector<DailyAggregate>{changed, added}));
}

TEST_F(DailyAggregateRepositoryTest, UnreadableStoredColumnsTakeTheirFallbacks) {
    const auto stored = day("K", 100, 50);
    const ColumnFallback<DailyAggregate> cases[] = {
        {"words_added", SQLValue::text("lots"), [](auto& a) { a.wordsAdded = 0; }},
        {"words_removed", SQLValue::text("12"), [](auto& a) { a.wordsRemoved = 12; }},
        {"net_words", SQLValue::real(-3.75), [](auto& a) { a.netWords = -3; }},
        {"active_seconds", SQLValue::text("long"), [](auto& a) { a.activeSeconds = 0; }},
        {"focus_seconds", SQLValue::integer(60), [](auto& a) { a.focusSeconds = 60; }},
        {"session_count", SQLValue::blob({1}), [](auto& a) { a.sessionCount = 0; }},
        {"first_session_at", SQLValue::text("soon"), [](auto& a) { a.firstSessionAt.reset(); }},
        {"last_session_at", SQLValue::null(), [](auto& a) { a.lastSessionAt.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column));
        repository.replaceAll({stored});
        overwriteColumn(*database, "daily_aggregates", c.column, c.value);
        EXPECT_EQ(repository.find("K"), c.expected(stored));
    }
}

TEST_F(DailyAggregateRepositoryTest, RowWithoutKeyDateOrCountsGetsFallbacks) {
    const Row row(Row::Storage{{"date", SQLValue::null()}, {"session_count", SQLValue::null()}});
    const Date before = clock->now();
    const DailyAggregate aggregate = DailyAggregateRepository::map(row, *clock);
    const Date after = clock->now();

    EXPECT_EQ(aggregate.dayKey, "");
    EXPECT_GE(aggregate.date, before);
    EXPECT_LE(aggregate.date, after);
    auto expected = DailyAggregate{.dayKey = "", .date = aggregate.date};
    EXPECT_EQ(aggregate, expected);
}

}  // namespace
}  // namespace lexmoor
