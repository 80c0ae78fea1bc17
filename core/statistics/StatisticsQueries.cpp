#include "statistics/StatisticsQueries.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

#include "store/Row.h"

namespace lexmoor::statisticsqueries {
namespace {

std::string s(std::string_view text) {
    return std::string(text);
}

// A SELECT's column: the position its column enum gives it, and its name.
using Column = std::pair<std::size_t, std::string_view>;

// Whether every column stands at the position its enum value names, so that a read by that
// value gets that column.
template <std::size_t N>
constexpr bool inEnumOrder(const Column (&columns)[N]) {
    for (std::size_t position = 0; position < N; ++position) {
        if (columns[position].first != position) {
            return false;
        }
    }
    return true;
}

// "a, b, c".
template <std::size_t N>
std::string columnList(const Column (&columns)[N]) {
    std::string list;
    for (const auto& column : columns) {
        if (!list.empty()) {
            list += ", ";
        }
        list += column.second;
    }
    return list;
}

constexpr Column kStreakColumns[] = {
    {StreakColumn::dayKey, "day_key"},
    {StreakColumn::date, "date"},
    {StreakColumn::netWords, "net_words"},
    {StreakColumn::sessionCount, "session_count"},
    {StreakColumn::activeSeconds, "active_seconds"},
};
static_assert(inEnumOrder(kStreakColumns));

constexpr Column kLifetimeColumns[] = {
    {LifetimeColumn::dayKey, "day_key"},
    {LifetimeColumn::date, "date"},
    {LifetimeColumn::wordsAdded, "words_added"},
    {LifetimeColumn::wordsRemoved, "words_removed"},
    {LifetimeColumn::netWords, "net_words"},
    {LifetimeColumn::activeSeconds, "active_seconds"},
    {LifetimeColumn::focusSeconds, "focus_seconds"},
    {LifetimeColumn::sessionCount, "session_count"},
};
static_assert(inEnumOrder(kLifetimeColumns));

constexpr Column kCompletedSessionColumns[] = {
    {CompletedSessionColumn::id, "id"},
    {CompletedSessionColumn::startedAt, "started_at"},
    {CompletedSessionColumn::endedAt, "ended_at"},
    {CompletedSessionColumn::activeSeconds, "active_seconds"},
    {CompletedSessionColumn::netWordChange, "net_word_change"},
};
static_assert(inEnumOrder(kCompletedSessionColumns));

// The text forms std::from_chars reads as a positive or negative infinity; SQLite keeps
// them as text, every other number it stores as a number.
constexpr std::string_view kPositiveInfinity = "('inf','+inf','infinity','+infinity')";
constexpr std::string_view kNegativeInfinity = "('-inf','-infinity')";

// A streak-threshold test over the mapped columns net, sessions and active_positive.
std::string qualifies(std::string_view threshold) {
    const std::string t(threshold);
    return "(sessions >= 1 AND (CASE WHEN " + t + " > 0 THEN net >= " + t +
           " ELSE (net <> 0 OR active_positive) END))";
}

// The aggregates the WHERE clause selects as `a`, with their columns read leniently.
std::string mappedAggregates(std::string_view where) {
    return "WITH a AS (SELECT day_key, date, active_seconds, focus_seconds, COALESCE(" +
           lenientInteger("net_words") + ", 0) AS net, COALESCE(" + lenientInteger("words_added") +
           ", 0) AS added, COALESCE(" + lenientInteger("words_removed") +
           ", 0) AS removed, COALESCE(" + lenientInteger("session_count") + ", 0) AS sessions, " +
           lenientPositive("active_seconds") + " AS active_positive FROM daily_aggregates" +
           s(where) + ") ";
}

constexpr std::string_view kRange =
    " WHERE day_key BETWEEN ?1 AND ?2 AND date >= ?3 AND date < ?4"
    " AND date(day_key, '+0 days') = day_key";

std::string splitSum(std::string_view column) {
    return statisticsqueries::splitSum(column, column);
}

std::string totals(std::string_view threshold) {
    return "SELECT COUNT(*) AS days, " + splitSum("net") + ", " + splitSum("added") + ", " +
           splitSum("removed") + ", " + splitSum("sessions") + ", SUM(" + qualifies(threshold) +
           ") AS writing_days FROM a;";
}

// LIMIT -1 keeps the mapped rows a subquery of their own (read in the same table order), so
// each lenient column is worked out once per row however often the outer query reads it.
std::string completedSessions(std::string_view columns) {
    return "WITH c AS (SELECT " + s(columns) +
           " FROM sessions WHERE ended_at IS NOT NULL LIMIT -1) ";
}

}  // namespace

std::string lenientInteger(std::string_view column) {
    const std::string c(column);
    // One leading "+" before a digit or other character is dropped, then an optional "-".
    const std::string signless =
        "(CASE WHEN substr(" + c + ", 1, 1) = '+' AND length(" + c + ") >= 2 AND substr(" + c +
        ", 2, 1) NOT IN ('+', '-') THEN substr(" + c + ", 2) ELSE " + c + " END)";
    const std::string negative = "(substr(" + signless + ", 1, 1) = '-')";
    const std::string digits =
        "(CASE WHEN " + negative + " THEN substr(" + signless + ", 2) ELSE " + signless + " END)";
    const std::string magnitude = "ltrim(" + digits + ", '0')";
    // Texts past the 64-bit range give no value (CAST would saturate instead).
    const std::string fits = "(length(" + magnitude + ") < 19 OR (length(" + magnitude +
                             ") = 19 AND " + magnitude + " <= (CASE WHEN " + negative +
                             " THEN '9223372036854775808' ELSE '9223372036854775807' END)))";
    return "(CASE typeof(" + c + ") WHEN 'integer' THEN " + c + " WHEN 'real' THEN (CASE WHEN " +
           c + " >= -9223372036854775808.0 AND " + c + " < 9223372036854775808.0 THEN CAST(" + c +
           " AS INTEGER) END) WHEN 'text' THEN (CASE WHEN " + digits + " <> '' AND " + digits +
           " NOT GLOB '*[^0-9]*' AND " + fits + " THEN CAST(" + signless + " AS INTEGER) END) END)";
}

std::string lenientPositive(std::string_view column) {
    const std::string c(column);
    return "(CASE typeof(" + c + ") WHEN 'integer' THEN " + c + " > 0 WHEN 'real' THEN " + c +
           " > 0 WHEN 'text' THEN lower(" + c + ") IN " + s(kPositiveInfinity) + " ELSE 0 END)";
}

std::string lenientReal(std::string_view column) {
    const std::string c(column);
    return "(CASE typeof(" + c + ") WHEN 'integer' THEN CAST(" + c + " AS REAL) WHEN 'real' THEN " +
           c + " WHEN 'text' THEN (CASE WHEN lower(" + c + ") IN " + s(kPositiveInfinity) +
           " THEN 9e999 WHEN lower(" + c + ") IN " + s(kNegativeInfinity) +
           " THEN -9e999 END) END)";
}

std::string lenientDate(std::string_view column, std::string_view fallback) {
    const std::string c(column);
    return "(CASE WHEN typeof(" + c + ") IN ('integer', 'real') THEN CAST(" + c +
           " AS REAL) ELSE " + s(fallback) + " END)";
}

const std::string& dailyRange() {
    static const std::string sql = "SELECT * FROM daily_aggregates" + s(kRange) + ";";
    return sql;
}

const std::string& rangeTotals() {
    static const std::string sql = mappedAggregates(kRange) + totals("?5");
    return sql;
}

const std::string& rangeBestDay() {
    static const std::string sql =
        mappedAggregates(kRange) +
        "SELECT date, net FROM a WHERE sessions >= 1 ORDER BY net DESC, day_key LIMIT 1;";
    return sql;
}

const std::string& rangeSeconds() {
    static const std::string sql = "SELECT active_seconds, focus_seconds FROM daily_aggregates" +
                                   s(kRange) + " ORDER BY day_key;";
    return sql;
}

const std::string& streakColumns() {
    static const std::string sql =
        "SELECT " + columnList(kStreakColumns) + " FROM daily_aggregates;";
    return sql;
}

const std::string& lifetimeColumns(bool byDate) {
    static const std::string sql =
        "SELECT " + columnList(kLifetimeColumns) + " FROM daily_aggregates";
    static const std::string inTableOrder = sql + ";";
    static const std::string inDateOrder = sql + " ORDER BY date;";
    return byDate ? inDateOrder : inTableOrder;
}

const std::string& allBestDay() {
    static const std::string sql =
        mappedAggregates("") +
        "SELECT date, net, sessions FROM a ORDER BY net DESC, date, day_key LIMIT 1;";
    return sql;
}

const std::string& firstAggregateDate() {
    static const std::string sql = "SELECT COUNT(*) AS aggregates, MIN(" +
                                   lenientDate("date", "?1") +
                                   ") AS first_date FROM daily_aggregates;";
    return sql;
}

const std::string& firstCompletedSessionStart() {
    static const std::string sql = "SELECT MIN(" + lenientDate("started_at", "?1") +
                                   ") AS first_started FROM sessions WHERE ended_at IS NOT NULL;";
    return sql;
}

const std::string& completedSessionColumns() {
    static const std::string sql = "SELECT " + columnList(kCompletedSessionColumns) +
                                   " FROM sessions WHERE ended_at IS NOT NULL ORDER BY rowid;";
    return sql;
}

const std::string& bestSession() {
    static const std::string sql =
        completedSessions("id, started_at, " + lenientInteger("net_word_change") + " AS nwc") +
        "SELECT id, nwc FROM c WHERE nwc > 0 ORDER BY nwc DESC, started_at DESC LIMIT 1;";
    return sql;
}

const std::string& projectCounts() {
    static const std::string sql =
        "SELECT COUNT(*) AS projects, SUM(status IN ('complete', 'published')) AS completed"
        " FROM projects;";
    return sql;
}

const std::string& projectWordCounts() {
    static const std::string sql =
        "SELECT id, current_word_count FROM projects"
        " WHERE id IN (SELECT value FROM json_each(?1));";
    return sql;
}

std::string splitSum(std::string_view value, std::string_view name) {
    const std::string v(value);
    const std::string n(name);
    return "SUM(" + v + " >> 32) AS " + n + "_high, SUM(" + v + " & 4294967295) AS " + n + "_low";
}

std::int64_t splitSumTotal(const Row& row, std::string_view name) {
    __extension__ typedef __int128 WideInteger;
    const std::string column(name);
    const WideInteger high = row.int64(column + "_high").value_or(0);
    const WideInteger low = row.int64(column + "_low").value_or(0);
    const WideInteger total = high * (WideInteger{1} << 32) + low;
    if (total > std::numeric_limits<std::int64_t>::max()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (total < std::numeric_limits<std::int64_t>::min()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(total);
}

}  // namespace lexmoor::statisticsqueries
