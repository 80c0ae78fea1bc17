#include "store/DailyAggregateRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kUpsert =
    "INSERT INTO daily_aggregates (day_key, date, words_added, words_removed, net_words,\n"
    "    active_seconds, focus_seconds, session_count, project_count, first_session_at, "
    "last_session_at)\n"
    "VALUES (?,?,?,?,?,?,?,?,?,?,?)\n"
    "ON CONFLICT(day_key) DO UPDATE SET\n"
    "    date=excluded.date, words_added=excluded.words_added, "
    "words_removed=excluded.words_removed,\n"
    "    net_words=excluded.net_words, active_seconds=excluded.active_seconds,\n"
    "    focus_seconds=excluded.focus_seconds, session_count=excluded.session_count,\n"
    "    project_count=excluded.project_count, first_session_at=excluded.first_session_at,\n"
    "    last_session_at=excluded.last_session_at;";
constexpr std::string_view kDeleteAll = "DELETE FROM daily_aggregates;";
constexpr std::string_view kFind = "SELECT * FROM daily_aggregates WHERE day_key = ?;";
constexpr std::string_view kRange =
    "SELECT * FROM daily_aggregates WHERE date >= ? AND date < ? ORDER BY date;";
constexpr std::string_view kAll = "SELECT * FROM daily_aggregates ORDER BY date;";

}  // namespace

DailyAggregateRepository::DailyAggregateRepository(std::shared_ptr<Database> database,
                                                   std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

DailyAggregateRepository::DailyAggregateRepository(std::shared_ptr<Database> database)
    : DailyAggregateRepository(std::move(database), repository::systemClock()) {}

void DailyAggregateRepository::upsert(const DailyAggregate& aggregate) const {
    database_->execute(kUpsert, {
                                    SQLValue::text(aggregate.dayKey),
                                    SQLValue::date(aggregate.date),
                                    SQLValue::integer(aggregate.wordsAdded),
                                    SQLValue::integer(aggregate.wordsRemoved),
                                    SQLValue::integer(aggregate.netWords),
                                    SQLValue::real(aggregate.activeSeconds),
                                    SQLValue::real(aggregate.focusSeconds),
                                    SQLValue::integer(aggregate.sessionCount),
                                    SQLValue::integer(aggregate.projectCount),
                                    SQLValue::date(aggregate.firstSessionAt),
                                    SQLValue::date(aggregate.lastSessionAt),
                                });
}

void DailyAggregateRepository::upsertAll(const std::vector<DailyAggregate>& aggregates) const {
    database_->transaction([&] {
        for (const DailyAggregate& aggregate : aggregates) {
            upsert(aggregate);
        }
    });
}

void DailyAggregateRepository::replaceAll(const std::vector<DailyAggregate>& aggregates) const {
    database_->transaction([&] {
        database_->execute(kDeleteAll);
        for (const DailyAggregate& aggregate : aggregates) {
            upsert(aggregate);
        }
    });
}

std::optional<DailyAggregate> DailyAggregateRepository::find(const std::string& dayKey) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(dayKey)}), &map, *clock_);
}

std::vector<DailyAggregate> DailyAggregateRepository::aggregates(Date from, Date to) const {
    return repository::mapRows(database_->query(kRange, {SQLValue::date(from), SQLValue::date(to)}),
                               &map, *clock_);
}

std::vector<DailyAggregate> DailyAggregateRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

void DailyAggregateRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

DailyAggregate DailyAggregateRepository::map(const Row& row, const DateProviding& clock) {
    return DailyAggregate{
        .dayKey = rowmap::stringOr(row, "day_key", ""),
        .date = rowmap::dateOrNow(row, "date", clock),
        .wordsAdded = row.int_("words_added").value_or(0),
        .wordsRemoved = row.int_("words_removed").value_or(0),
        .netWords = row.int_("net_words").value_or(0),
        .activeSeconds = row.double_("active_seconds").value_or(0),
        .focusSeconds = row.double_("focus_seconds").value_or(0),
        .sessionCount = row.int_("session_count").value_or(0),
        .projectCount = row.int_("project_count").value_or(0),
        .firstSessionAt = row.date("first_session_at"),
        .lastSessionAt = row.date("last_session_at"),
    };
}

}  // namespace lexmoor
