#include "store/SessionRepository.h"

#include <algorithm>

#include <string>
#include <string_view>
#include <utility>

#include "store/JSONCoding.h"
#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO sessions (id, project_id, document_id, application_id, started_at, ended_at,\n"
    "    active_seconds, focus_seconds, starting_word_count, ending_word_count, words_added,\n"
    "    words_removed, net_word_change, session_type, notes, active_ranges, focus_ranges, "
    "is_recovered)\n"
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE sessions SET project_id=?, document_id=?, application_id=?, started_at=?, "
    "ended_at=?,\n"
    "    active_seconds=?, focus_seconds=?, starting_word_count=?, ending_word_count=?, "
    "words_added=?,\n"
    "    words_removed=?, net_word_change=?, session_type=?, notes=?, active_ranges=?, "
    "focus_ranges=?,\n"
    "    is_recovered=? WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM sessions WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM sessions WHERE id = ?;";
constexpr std::string_view kLastStartByProject =
    "SELECT project_id, MAX(started_at) AS last_start FROM sessions"
    " WHERE project_id IS NOT NULL AND typeof(started_at) IN ('integer', 'real')"
    " GROUP BY project_id;";
constexpr std::string_view kAll = "SELECT * FROM sessions ORDER BY started_at DESC;";
constexpr std::string_view kCompleted =
    "SELECT * FROM sessions WHERE ended_at IS NOT NULL ORDER BY started_at DESC;";
constexpr std::string_view kOpen =
    "SELECT * FROM sessions WHERE ended_at IS NULL ORDER BY started_at;";
// A session counts until its end, an open one (or one whose end precedes its start) until its
// start, as the daily totals book them. ?1 the interval's start, ?2 its end. Each part reads an
// index range, never the whole table: the starts that cannot be read (text or blob sorts after
// every number, and started_at is never NULL), the sessions begun inside, then those begun
// earlier and running at the start, found by their start or by their end. A text or blob end
// counts as later than any start, as max() ranks it. Ties newest row first.
std::string overlappingSQL(std::string_view earlier) {
    return "SELECT * FROM sessions WHERE rowid IN ("
           "SELECT rowid FROM sessions WHERE started_at >= ''"
           " UNION ALL SELECT rowid FROM sessions WHERE started_at >= ?1 AND started_at < ?2"
           " UNION ALL SELECT rowid FROM sessions WHERE " +
           std::string(earlier) + ") ORDER BY started_at DESC, rowid DESC;";
}
const std::string kOverlappingByStart = overlappingSQL("started_at < ?1 AND +ended_at >= ?1");
const std::string kOverlappingByEnd = overlappingSQL("ended_at >= ?1 AND +started_at < ?1");
// ?1 the interval's start, ?2 a cap: how many sessions started before it and how many ended at
// or after it, each counted only up to the cap (index only, so cheap).
constexpr std::string_view kAroundStart =
    "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM sessions WHERE started_at < ?1 LIMIT ?2))"
    " AS started_before, (SELECT COUNT(*) FROM (SELECT 1 FROM sessions"
    " WHERE ended_at >= ?1 LIMIT ?2)) AS ended_after;";
// How far the overlap read counts index entries to pick the cheaper range.
constexpr std::int64_t kIndexProbeLimit = 512;
// Equal starts in identifier order, as filtered reads give them.
constexpr std::string_view kForProject =
    "SELECT * FROM sessions WHERE project_id = ? ORDER BY started_at DESC, id DESC;";
constexpr std::string_view kForDocument =
    "SELECT * FROM sessions WHERE document_id = ? ORDER BY started_at DESC;";
constexpr std::string_view kCount = "SELECT COUNT(*) FROM sessions;";
constexpr std::string_view kEarliest = "SELECT * FROM sessions ORDER BY started_at ASC LIMIT 1;";
constexpr std::string_view kLatest = "SELECT * FROM sessions ORDER BY started_at DESC LIMIT 1;";
constexpr std::string_view kDeleteAll = "DELETE FROM sessions;";

}  // namespace

SessionRepository::SessionRepository(std::shared_ptr<Database> database,
                                     std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

SessionRepository::SessionRepository(std::shared_ptr<Database> database)
    : SessionRepository(std::move(database), repository::systemClock()) {}

void SessionRepository::insert(const Session& session) const {
    database_->execute(kInsert, params(session));
}

void SessionRepository::update(const Session& session) const {
    database_->execute(kUpdate, repository::updateParameters(params(session)));
}

void SessionRepository::upsert(const Session& session) const {
    if (find(session.id)) {
        update(session);
    } else {
        insert(session);
    }
}

std::optional<Session> SessionRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

void SessionRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<Session> SessionRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<Session> SessionRepository::completed() const {
    return repository::mapRows(database_->query(kCompleted), &map, *clock_);
}

std::vector<Session> SessionRepository::openSessions() const {
    return repository::mapRows(database_->query(kOpen), &map, *clock_);
}

std::vector<Session> SessionRepository::sessions(const DateInterval& interval) const {
    return sessions(SessionFilter{.startDate = interval.start, .endDate = interval.end});
}

std::vector<Session> SessionRepository::sessionsOverlapping(const DateInterval& interval) const {
    // By start near the history's beginning, by end near today.
    const std::optional<Row> counts = database_->queryOne(
        kAroundStart, {SQLValue::date(interval.start), SQLValue::integer(kIndexProbeLimit)});
    const bool byStart = counts && counts->int64("started_before").value_or(kIndexProbeLimit) <
                                       counts->int64("ended_after").value_or(kIndexProbeLimit);
    return repository::mapRows(
        database_->query(byStart ? kOverlappingByStart : kOverlappingByEnd,
                         {SQLValue::date(interval.start), SQLValue::date(interval.end)}),
        &map, *clock_);
}

std::vector<Session> SessionRepository::sessions(const SessionFilter& filter) const {
    const SessionFilter::Statement statement = filter.statement();
    return repository::mapRows(database_->query(statement.sql, statement.parameters), &map,
                               *clock_);
}

std::vector<Session> SessionRepository::recentSessions(std::int64_t limit) const {
    // The order of SessionFilter's read, so the rows are its first ones. SQLite reads a
    // negative limit as none at all: clamp it.
    static const std::string sql =
        "SELECT * FROM sessions " + std::string(SessionFilter::kNewestFirst) + " LIMIT ?;";
    return repository::mapRows(
        database_->query(sql, {SQLValue::integer(std::max<std::int64_t>(limit, 0))}), &map,
        *clock_);
}

std::vector<Session> SessionRepository::sessionsForProject(const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

std::map<std::string, Date, std::less<>> SessionRepository::lastStartByProject() const {
    std::map<std::string, Date, std::less<>> starts;
    for (const Row& row : database_->query(kLastStartByProject)) {
        std::optional<std::string> projectID = row.string("project_id");
        const std::optional<Date> start = row.date("last_start");
        if (projectID && start) {
            starts.emplace(std::move(*projectID), *start);
        }
    }
    return starts;
}

std::vector<Session> SessionRepository::sessionsForDocument(const std::string& documentID) const {
    return repository::mapRows(database_->query(kForDocument, {SQLValue::text(documentID)}), &map,
                               *clock_);
}

std::int64_t SessionRepository::count() const {
    return repository::countOrZero(database_->scalar(kCount));
}

std::optional<Session> SessionRepository::earliest() const {
    return repository::mapRow(database_->queryOne(kEarliest), &map, *clock_);
}

std::optional<Session> SessionRepository::latest() const {
    return repository::mapRow(database_->queryOne(kLatest), &map, *clock_);
}

void SessionRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

Session SessionRepository::map(const Row& row, const DateProviding& clock) {
    return Session{
        .id = rowmap::idOrNew(row),
        .projectID = row.string("project_id"),
        .documentID = row.string("document_id"),
        .applicationID = row.string("application_id"),
        .startedAt = rowmap::dateOrNow(row, "started_at", clock),
        .endedAt = row.date("ended_at"),
        .activeSeconds = row.double_("active_seconds").value_or(0),
        .focusSeconds = row.double_("focus_seconds").value_or(0),
        .startingWordCount = row.int_("starting_word_count"),
        .endingWordCount = row.int_("ending_word_count"),
        .wordsAdded = row.int_("words_added"),
        .wordsRemoved = row.int_("words_removed"),
        .netWordChange = row.int_("net_word_change"),
        .sessionType = rowmap::enumOr(row, "session_type", SessionType::unknown),
        .notes = row.string("notes"),
        .activeRanges = rowmap::jsonOrEmpty<std::vector<TimeRange>>(row, "active_ranges"),
        .focusRanges = rowmap::jsonOrEmpty<std::vector<TimeRange>>(row, "focus_ranges"),
        .isRecovered = row.bool_("is_recovered").value_or(false),
    };
}

Database::Parameters SessionRepository::params(const Session& session) {
    return {
        SQLValue::text(session.id),
        repository::text(session.projectID),
        repository::text(session.documentID),
        repository::text(session.applicationID),
        SQLValue::date(session.startedAt),
        SQLValue::date(session.endedAt),
        SQLValue::real(session.activeSeconds),
        SQLValue::real(session.focusSeconds),
        repository::integer(session.startingWordCount),
        repository::integer(session.endingWordCount),
        repository::integer(session.wordsAdded),
        repository::integer(session.wordsRemoved),
        repository::integer(session.netWordChange),
        repository::enumText(session.sessionType),
        repository::text(session.notes),
        SQLValue::text(JSONCoding::encodeString(session.activeRanges)),
        SQLValue::text(JSONCoding::encodeString(session.focusRanges)),
        SQLValue::bool_(session.isRecovered),
    };
}

}  // namespace lexmoor
