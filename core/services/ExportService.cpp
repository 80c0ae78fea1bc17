#include "services/ExportService.h"

#include <system_error>
#include <utility>

#include "model/Json.h"
#include "model/LexmoorError.h"
#include "services/CSVWriter.h"
#include "services/ExportDocument.h"
#include "store/ActivityEventRepository.h"
#include "store/AssociationRuleRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/DocumentRepository.h"
#include "store/FileIO.h"
#include "store/GoalRepository.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor {

namespace {

constexpr const char* kCSVMimeType = "text/csv";

ExportResult csvResult(CSVWriter&& writer, std::string fileName) {
    return ExportResult{.data = std::move(writer).take(),
                        .suggestedFileName = std::move(fileName),
                        .mimeType = kCSVMimeType};
}

}  // namespace

ExportService::ExportService(std::shared_ptr<Database> database,
                             std::shared_ptr<const DateProviding> dateProvider, TestHooks hooks)
    : database_(std::move(database)),
      dateProvider_(std::move(dateProvider)),
      hooks_(std::move(hooks)) {}

ExportResult ExportService::export_(ExportScope scope, ExportFormat format) const {
    if (format == ExportFormat::json) {
        return exportJSON();
    }
    switch (scope) {
        case ExportScope::all:
        case ExportScope::sessions:
            return sessionsCSV();
        case ExportScope::dailyStatistics:
            return dailyStatisticsCSV();
        case ExportScope::projects:
            return projectsCSV();
        case ExportScope::wordCountSnapshots:
            return wordCountSnapshotsCSV();
    }
    throw LexmoorError::invalidData("unknown export scope");
}

std::filesystem::path ExportService::write(const ExportResult& result,
                                           const std::filesystem::path& folder) const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::system_error(error, "the export folder could not be created");
    }
    const std::filesystem::path file = folder / result.suggestedFileName;
    if (!fileio::writeFileAtomically(file, result.data, hooks_.beforeReplace)) {
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "the export file could not be written");
    }
    return file;
}

ExportResult ExportService::exportJSON() const {
    ExportDocument document{.exportedAt = dateProvider_->now()};
    // One transaction holds the store's lock across every read, so no write of another
    // thread lands between two of them: a session never names a document the export lacks.
    database_->transaction([&] {
        try {
            document.settings = SettingsRepository(database_, dateProvider_).load();
        } catch (const LexmoorError&) {
            document.settings = UserSettings::defaultSettings();
        }
        document.projects = ProjectRepository(database_, dateProvider_).all(true);
        document.documents = DocumentRepository(database_, dateProvider_).all();
        if (hooks_.betweenReads) {
            hooks_.betweenReads();
        }
        document.applications = WritingApplicationRepository(database_, dateProvider_).all();
        document.sessions = SessionRepository(database_, dateProvider_).all();
        document.activityEvents = ActivityEventRepository(database_, dateProvider_).all();
        document.wordCountSnapshots = WordCountSnapshotRepository(database_, dateProvider_).all();
        document.dailyAggregates = DailyAggregateRepository(database_, dateProvider_).all();
        document.goals = GoalRepository(database_, dateProvider_).all();
        document.milestones = MilestoneRepository(database_, dateProvider_).all();
        document.associationRules = AssociationRuleRepository(database_, dateProvider_).all();
    });
    // Encoded after the transaction: the lock is held only for the reads.
    return ExportResult{.data = json::encodeText(document, json::kFileOptions, json::Style::pretty),
                        .suggestedFileName = "lexmoor-export.json",
                        .mimeType = "application/json"};
}

ExportResult ExportService::sessionsCSV() const {
    CSVWriter writer(
        "id,project_id,application_id,document_id,started_at,ended_at,active_seconds,"
        "focus_seconds,starting_word_count,ending_word_count,net_word_change,session_type,notes");
    for (const Session& session : SessionRepository(database_, dateProvider_).all()) {
        writer.text(session.id)
            .text(session.projectID)
            .text(session.applicationID)
            .text(session.documentID)
            .date(session.startedAt)
            .date(session.endedAt)
            .seconds(session.activeSeconds)
            .seconds(session.focusSeconds)
            .integer(session.startingWordCount)
            .integer(session.endingWordCount)
            .integer(session.netWordChange)
            .text(rawValue(session.sessionType))
            .text(session.notes)
            .endRow();
    }
    return csvResult(std::move(writer), "sessions.csv");
}

ExportResult ExportService::dailyStatisticsCSV() const {
    CSVWriter writer(
        "date,words_added,words_removed,net_words,active_seconds,focus_seconds,sessions,projects");
    for (const DailyAggregate& day : DailyAggregateRepository(database_, dateProvider_).all()) {
        writer.text(day.dayKey)
            .integer(day.wordsAdded)
            .integer(day.wordsRemoved)
            .integer(day.netWords)
            .seconds(day.activeSeconds)
            .seconds(day.focusSeconds)
            .integer(day.sessionCount)
            .integer(day.projectCount)
            .endRow();
    }
    return csvResult(std::move(writer), "daily-statistics.csv");
}

ExportResult ExportService::projectsCSV() const {
    CSVWriter writer(
        "id,title,type,status,target_word_count,starting_word_count,current_word_count,"
        "created_at,started_at,completed_at");
    for (const Project& project : ProjectRepository(database_, dateProvider_).all(true)) {
        writer.text(project.id)
            .text(project.title)
            .text(rawValue(project.type))
            .text(rawValue(project.status))
            .integer(project.targetWordCount)
            .integer(project.startingWordCount)
            .integer(project.currentWordCount)
            .date(project.createdAt)
            .date(project.startedAt)
            .date(project.completedAt)
            .endRow();
    }
    return csvResult(std::move(writer), "projects.csv");
}

ExportResult ExportService::wordCountSnapshotsCSV() const {
    CSVWriter writer(
        "timestamp,document_id,project_id,word_count,character_count,page_count,source");
    for (const WordCountSnapshot& snapshot :
         WordCountSnapshotRepository(database_, dateProvider_).all()) {
        writer.date(snapshot.timestamp)
            .text(snapshot.documentID)
            .text(snapshot.projectID)
            .integer(snapshot.wordCount)
            .integer(snapshot.characterCount)
            .integer(snapshot.pageCount)
            .text(snapshot.source)
            .endRow();
    }
    return csvResult(std::move(writer), "word-count-snapshots.csv");
}

}  // namespace lexmoor
