#include "store/Migrations.h"

#include <string_view>

namespace lexmoor {
namespace {

// Each statement goes through `execute` on its own, which refuses a second statement.
std::function<void(Database&)> runStatements(std::vector<std::string_view> statements) {
    return [statements = std::move(statements)](Database& database) {
        for (std::string_view sql : statements) {
            database.execute(sql);
        }
    };
}

constexpr std::string_view kWritingApplications =
    R"(CREATE TABLE IF NOT EXISTS writing_applications (
    id TEXT PRIMARY KEY,
    bundle_identifier TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    icon_reference TEXT,
    adapter_type TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT 'writing',
    enabled INTEGER NOT NULL DEFAULT 1,
    automatic_tracking_enabled INTEGER NOT NULL DEFAULT 1,
    configuration TEXT NOT NULL DEFAULT '{}',
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL
);)";

constexpr std::string_view kProjects = R"(CREATE TABLE IF NOT EXISTS projects (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    type TEXT NOT NULL,
    description TEXT,
    status TEXT NOT NULL,
    target_word_count INTEGER,
    starting_word_count INTEGER NOT NULL DEFAULT 0,
    current_word_count INTEGER NOT NULL DEFAULT 0,
    deadline REAL,
    created_at REAL NOT NULL,
    started_at REAL,
    completed_at REAL,
    archived_at REAL
);)";

constexpr std::string_view kDocuments = R"(CREATE TABLE IF NOT EXISTS documents (
    id TEXT PRIMARY KEY,
    project_id TEXT,
    application_id TEXT,
    display_name TEXT NOT NULL,
    stable_identifier TEXT,
    file_path TEXT,
    created_at REAL NOT NULL,
    last_seen_at REAL NOT NULL,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE SET NULL,
    FOREIGN KEY(application_id) REFERENCES writing_applications(id) ON DELETE SET NULL
);)";

constexpr std::string_view kSessions = R"(CREATE TABLE IF NOT EXISTS sessions (
    id TEXT PRIMARY KEY,
    project_id TEXT,
    document_id TEXT,
    application_id TEXT,
    started_at REAL NOT NULL,
    ended_at REAL,
    active_seconds REAL NOT NULL DEFAULT 0,
    focus_seconds REAL NOT NULL DEFAULT 0,
    starting_word_count INTEGER,
    ending_word_count INTEGER,
    words_added INTEGER,
    words_removed INTEGER,
    net_word_change INTEGER,
    session_type TEXT NOT NULL DEFAULT 'unknown',
    notes TEXT,
    active_ranges TEXT NOT NULL DEFAULT '[]',
    focus_ranges TEXT NOT NULL DEFAULT '[]',
    is_recovered INTEGER NOT NULL DEFAULT 0,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE SET NULL,
    FOREIGN KEY(document_id) REFERENCES documents(id) ON DELETE SET NULL,
    FOREIGN KEY(application_id) REFERENCES writing_applications(id) ON DELETE SET NULL
);)";

constexpr std::string_view kActivityEvents = R"(CREATE TABLE IF NOT EXISTS activity_events (
    id TEXT PRIMARY KEY,
    timestamp REAL NOT NULL,
    application_id TEXT,
    event_type TEXT NOT NULL,
    session_id TEXT,
    metadata TEXT NOT NULL DEFAULT '{}'
);)";

constexpr std::string_view kWordCountSnapshots =
    R"(CREATE TABLE IF NOT EXISTS word_count_snapshots (
    id TEXT PRIMARY KEY,
    timestamp REAL NOT NULL,
    document_id TEXT,
    project_id TEXT,
    word_count INTEGER NOT NULL,
    character_count INTEGER,
    page_count INTEGER,
    source TEXT NOT NULL DEFAULT 'unknown'
);)";

constexpr std::string_view kDailyAggregates = R"(CREATE TABLE IF NOT EXISTS daily_aggregates (
    day_key TEXT PRIMARY KEY,
    date REAL NOT NULL,
    words_added INTEGER NOT NULL DEFAULT 0,
    words_removed INTEGER NOT NULL DEFAULT 0,
    net_words INTEGER NOT NULL DEFAULT 0,
    active_seconds REAL NOT NULL DEFAULT 0,
    focus_seconds REAL NOT NULL DEFAULT 0,
    session_count INTEGER NOT NULL DEFAULT 0,
    project_count INTEGER NOT NULL DEFAULT 0,
    first_session_at REAL,
    last_session_at REAL
);)";

constexpr std::string_view kGoals = R"(CREATE TABLE IF NOT EXISTS goals (
    id TEXT PRIMARY KEY,
    project_id TEXT,
    period TEXT NOT NULL,
    metric TEXT NOT NULL,
    target REAL NOT NULL,
    start_date REAL NOT NULL,
    end_date REAL,
    enabled INTEGER NOT NULL DEFAULT 1,
    created_at REAL NOT NULL,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE
);)";

constexpr std::string_view kMilestones = R"(CREATE TABLE IF NOT EXISTS milestones (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL,
    title TEXT NOT NULL,
    target_value REAL,
    metric TEXT,
    completed_at REAL,
    created_at REAL NOT NULL,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE
);)";

constexpr std::string_view kWritingSchedules = R"(CREATE TABLE IF NOT EXISTS writing_schedules (
    id TEXT PRIMARY KEY,
    weekday INTEGER NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1,
    target_minutes INTEGER,
    target_words INTEGER
);)";

constexpr std::string_view kAssociationRules = R"(CREATE TABLE IF NOT EXISTS association_rules (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL,
    type TEXT NOT NULL,
    value TEXT NOT NULL,
    created_at REAL NOT NULL,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE
);)";

constexpr std::string_view kUserSettings = R"(CREATE TABLE IF NOT EXISTS user_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    json TEXT NOT NULL,
    updated_at REAL NOT NULL
);)";

constexpr std::string_view kSprints = R"(CREATE TABLE IF NOT EXISTS sprints (
    id TEXT PRIMARY KEY,
    project_id TEXT,
    session_id TEXT,
    session_type TEXT NOT NULL DEFAULT 'unknown',
    planned_seconds REAL NOT NULL,
    target_words INTEGER,
    started_at REAL NOT NULL,
    ended_at REAL,
    net_words INTEGER,
    active_seconds REAL NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'running',
    created_at REAL NOT NULL,
    FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE SET NULL
);)";

std::vector<Migration> makeAll() {
    return {
        {1, "initial_schema",
         runStatements({
             kWritingApplications,
             kProjects,
             kDocuments,
             "CREATE INDEX IF NOT EXISTS idx_documents_path ON documents(file_path);",
             "CREATE INDEX IF NOT EXISTS idx_documents_stable ON documents(stable_identifier);",
             "CREATE INDEX IF NOT EXISTS idx_documents_project ON documents(project_id);",
             kSessions,
             "CREATE INDEX IF NOT EXISTS idx_sessions_started ON sessions(started_at);",
             "CREATE INDEX IF NOT EXISTS idx_sessions_project ON sessions(project_id);",
             "CREATE INDEX IF NOT EXISTS idx_sessions_app ON sessions(application_id);",
             "CREATE INDEX IF NOT EXISTS idx_sessions_open ON sessions(ended_at);",
             kActivityEvents,
             "CREATE INDEX IF NOT EXISTS idx_events_timestamp ON activity_events(timestamp);",
             "CREATE INDEX IF NOT EXISTS idx_events_session ON activity_events(session_id);",
             kWordCountSnapshots,
             "CREATE INDEX IF NOT EXISTS idx_snapshots_timestamp ON "
             "word_count_snapshots(timestamp);",
             "CREATE INDEX IF NOT EXISTS idx_snapshots_document ON "
             "word_count_snapshots(document_id);",
             kDailyAggregates,
             kGoals,
             kMilestones,
             "CREATE INDEX IF NOT EXISTS idx_milestones_project ON milestones(project_id);",
             kWritingSchedules,
             kAssociationRules,
             "CREATE INDEX IF NOT EXISTS idx_rules_project ON association_rules(project_id);",
             kUserSettings,
         })},
        {2, "reserved_word_count_source",
         runStatements({
             "ALTER TABLE sessions ADD COLUMN word_count_source TEXT NOT NULL DEFAULT 'none';",
         })},
        {3, "sprints",
         runStatements({
             kSprints,
             "CREATE INDEX IF NOT EXISTS idx_sprints_started ON sprints(started_at);",
             "CREATE INDEX IF NOT EXISTS idx_sprints_status ON sprints(status);",
         })},
    };
}

}  // namespace

const std::vector<Migration>& Migrations::all() {
    static const std::vector<Migration> migrations = makeAll();
    return migrations;
}

const std::vector<Migrations::EnsuredIndex>& Migrations::ensuredIndexes() {
    static const std::vector<EnsuredIndex> indexes{
        {"word_count_snapshots",
         "CREATE INDEX IF NOT EXISTS idx_snapshots_document_time ON "
         "word_count_snapshots(document_id, timestamp);"},
        {"word_count_snapshots",
         "CREATE INDEX IF NOT EXISTS idx_snapshots_project_time ON "
         "word_count_snapshots(project_id, timestamp);"},
    };
    return indexes;
}

}  // namespace lexmoor
