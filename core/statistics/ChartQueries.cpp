#include "statistics/ChartQueries.h"

#include <string_view>

namespace lexmoor::chartqueries {
const std::string& sessionsStartedIn() {
    static const std::string sql =
        "SELECT id, project_id, document_id, application_id, started_at, ended_at,"
        " active_seconds, words_added, words_removed, net_word_change, session_type,"
        " active_ranges FROM sessions WHERE started_at >= ?1 AND started_at < ?2"
        " ORDER BY started_at DESC, rowid DESC;";
    return sql;
}

const std::string& patternSessionsStartedIn() {
    static const std::string sql =
        "SELECT started_at, ended_at, active_seconds, net_word_change, active_ranges"
        " FROM sessions WHERE started_at >= ?1 AND started_at < ?2"
        " ORDER BY started_at DESC, rowid DESC;";
    return sql;
}

const std::string& completedPatternSessions() {
    static const std::string sql =
        "SELECT started_at, ended_at, active_seconds, net_word_change, active_ranges"
        " FROM sessions WHERE ended_at IS NOT NULL ORDER BY started_at DESC, rowid DESC;";
    return sql;
}

namespace {

// Each session's window is read from its own row, so the bounds are the stored values; the
// row's document and bounds come along so that the rises can be kept for that window. A
// session without samples gives one row with a NULL count. The outer loop walks the sessions
// by their unique id and the inner one the snapshot index (document, time, rowid), so SQLite
// returns this order without sorting: a long history holds hundreds of thousands of samples.
std::string characterCountsOfSessions(std::string_view extraColumns) {
    return "SELECT s.id AS session_id, w.character_count AS character_count,"
           " s.document_id AS document_id, s.started_at AS started_at, s.ended_at AS ended_at" +
           std::string(extraColumns) +
           " FROM sessions AS s"
           " LEFT JOIN word_count_snapshots AS w ON w.document_id = s.document_id"
           " AND w.timestamp >= s.started_at AND w.timestamp <= COALESCE(s.ended_at, ?2)"
           " AND w.character_count IS NOT NULL"
           " WHERE s.id IN (SELECT value FROM json_each(?1))"
           " ORDER BY s.id, w.timestamp, w.rowid;";
}

}  // namespace

const std::string& sessionCharacterCounts() {
    static const std::string sql = characterCountsOfSessions("");
    return sql;
}

const std::string& sessionCharacterCountsWithWatermark() {
    // Constant subqueries, run once for the statement and read in its snapshot.
    static const std::string sql = characterCountsOfSessions(
        ", (SELECT MAX(rowid) FROM word_count_snapshots) AS last_row_id,"
        " (SELECT id FROM word_count_snapshots WHERE rowid ="
        " (SELECT MAX(rowid) FROM word_count_snapshots)) AS last_id");
    return sql;
}

const std::string& samplesAfterRow() {
    // One row even when nothing was appended; the appended rows come by row id.
    static const std::string sql =
        "SELECT t.id_at_row, w.rowid AS row_id, w.id, w.document_id, w.timestamp"
        " FROM (SELECT (SELECT id FROM word_count_snapshots WHERE rowid = ?1) AS id_at_row) AS t"
        " LEFT JOIN word_count_snapshots AS w ON w.rowid > ?1;";
    return sql;
}

const std::string& windowCharacterCounts() {
    static const std::string sql =
        "SELECT character_count FROM word_count_snapshots"
        " WHERE document_id = ?1 AND timestamp >= ?2 AND timestamp <= ?3"
        " AND character_count IS NOT NULL ORDER BY timestamp, rowid;";
    return sql;
}

const std::string& aggregateNetWords() {
    static const std::string sql = "SELECT date, net_words FROM daily_aggregates ORDER BY date;";
    return sql;
}

const std::string& netWordsOfDays() {
    static const std::string sql =
        "SELECT day_key, net_words FROM daily_aggregates"
        " WHERE day_key IN (SELECT value FROM json_each(?1));";
    return sql;
}

const std::string& completedSessionsWithType() {
    static const std::string sql =
        "SELECT s.started_at AS started_at, s.net_word_change AS net_word_change,"
        " p.id AS project, p.type AS type"
        " FROM sessions AS s LEFT JOIN projects AS p ON p.id = s.project_id"
        " WHERE s.ended_at IS NOT NULL ORDER BY s.started_at, s.rowid;";
    return sql;
}

const std::string& projectDocumentSamples() {
    static const std::string sql =
        "SELECT document_id, timestamp, word_count FROM word_count_snapshots"
        " WHERE project_id = ?1 AND document_id IS NOT NULL ORDER BY timestamp, rowid;";
    return sql;
}

const std::string& projectDocumentNames() {
    static const std::string sql = "SELECT id, display_name FROM documents WHERE project_id = ?1;";
    return sql;
}

}  // namespace lexmoor::chartqueries
