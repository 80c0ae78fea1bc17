#include "services/ExportService.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fakes/FailingReadDatabase.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "services/CSVWriter.h"
#include "services/ExportDocument.h"
#include "services/ExportFixture.h"
#include "services/ExportGolden.h"
#include "services/ServicesHarness.h"
#include "support/HostTimeZone.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::utc;

constexpr ExportScope kAllScopes[] = {ExportScope::all, ExportScope::sessions,
                                      ExportScope::dailyStatistics, ExportScope::projects,
                                      ExportScope::wordCountSnapshots};

// The process locale and host zone the interface may have set; both restored afterwards.
class ForeignEnvironment {
  public:
    ForeignEnvironment() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        savedLocale_ = current != nullptr ? current : "C";
    }
    ~ForeignEnvironment() { std::setlocale(LC_ALL, savedLocale_.c_str()); }

    // German numbers (a decimal comma) and a zone five and a half hours from UTC.
    bool enter() {
        zone_.set("Asia/Kolkata");
        CalendarContext::currentTimeZone();
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }

  private:
    std::string savedLocale_;
    HostTimeZone zone_;
};

class ExportServiceTest : public ::testing::Test {
  protected:
    ExportService service(ExportService::TestHooks hooks = {}) {
        return ExportService(harness.database, harness.clock, std::move(hooks));
    }

    testing::ServicesHarness harness;
};

TEST_F(ExportServiceTest, FixtureHistoryGivesTheGoldenFilesInAnyLocaleAndZone) {
    testing::addExportFixture(harness.store, harness.clock);
    struct Case {
        ExportScope scope;
        ExportFormat format;
        std::string_view fileName;
        std::string_view mimeType;
        std::string_view golden;
    };
    const Case cases[] = {
        {ExportScope::sessions, ExportFormat::csv, "sessions.csv", "text/csv",
         testing::golden::kSessionsCSV},
        {ExportScope::dailyStatistics, ExportFormat::csv, "daily-statistics.csv", "text/csv",
         testing::golden::kDailyStatisticsCSV},
        {ExportScope::projects, ExportFormat::csv, "projects.csv", "text/csv",
         testing::golden::kProjectsCSV},
        {ExportScope::wordCountSnapshots, ExportFormat::csv, "word-count-snapshots.csv", "text/csv",
         testing::golden::kWordCountSnapshotsCSV},
        {ExportScope::all, ExportFormat::json, "lexmoor-export.json", "application/json",
         testing::golden::kExportJSON},
    };
    ForeignEnvironment environment;
    for (const bool foreign : {false, true}) {
        if (foreign) {
            ASSERT_TRUE(environment.enter())
                << "locale de_DE.UTF-8 is not installed (tools/install-deps.sh adds it)";
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.fileName) + (foreign ? " under de_DE in Kolkata" : ""));
            const ExportResult result = service().export_(c.scope, c.format);
            EXPECT_EQ(result.data, c.golden);
            EXPECT_EQ(result.suggestedFileName, c.fileName);
            EXPECT_EQ(result.mimeType, c.mimeType);
        }
    }
}

TEST_F(ExportServiceTest, EmptyDatabaseGivesHeadersAndAnEmptyDocument) {
    const std::pair<ExportScope, std::string_view> headers[] = {
        {ExportScope::sessions,
         "id,project_id,application_id,document_id,started_at,ended_at,active_seconds,"
         "focus_seconds,starting_word_count,ending_word_count,net_word_change,session_type,"
         "notes"},
        {ExportScope::dailyStatistics,
         "date,words_added,words_removed,net_words,active_seconds,focus_seconds,sessions,"
         "projects"},
        {ExportScope::projects,
         "id,title,type,status,target_word_count,starting_word_count,current_word_count,"
         "created_at,started_at,completed_at"},
        {ExportScope::wordCountSnapshots,
         "timestamp,document_id,project_id,word_count,character_count,page_count,source"},
    };
    for (const auto& [scope, header] : headers) {
        SCOPED_TRACE(std::string(rawValue(scope)));
        EXPECT_EQ(service().export_(scope, ExportFormat::csv).data, header);
    }

    const std::string text = service().export_(ExportScope::all, ExportFormat::json).data;
    EXPECT_TRUE(text.starts_with("{\n  \"activityEvents\": [],\n")) << text;
    EXPECT_TRUE(text.ends_with("\n  \"wordCountSnapshots\": []\n}")) << text;
    EXPECT_EQ(json::decodeText<ExportDocument>(text, json::kFileOptions),
              (ExportDocument{.exportedAt = harness.clock->now(),
                              .settings = UserSettings::defaultSettings()}));
}

TEST_F(ExportServiceTest, ScopesShareTheirFilesAndTheDocumentReadsBack) {
    testing::addExportFixture(harness.store, harness.clock);
    EXPECT_EQ(service().export_(ExportScope::all, ExportFormat::csv),
              service().export_(ExportScope::sessions, ExportFormat::csv));
    const ExportResult json = service().export_(ExportScope::all, ExportFormat::json);
    for (const ExportScope scope : kAllScopes) {
        EXPECT_EQ(service().export_(scope, ExportFormat::json), json) << rawValue(scope);
    }

    const auto document = json::decodeText<ExportDocument>(json.data, json::kFileOptions);
    const auto& store = harness.store;
    const auto& clock = harness.clock;
    EXPECT_EQ(document.exportedAt, clock->now());
    EXPECT_EQ(document.schemaVersion, 1);
    EXPECT_EQ(document.settings, SettingsRepository(store, clock).load());
    EXPECT_EQ(document.projects, ProjectRepository(store, clock).all(true));
    EXPECT_EQ(document.documents, DocumentRepository(store, clock).all());
    EXPECT_EQ(document.applications, WritingApplicationRepository(store, clock).all());
    EXPECT_EQ(document.sessions, SessionRepository(store, clock).all());
    EXPECT_EQ(document.activityEvents, ActivityEventRepository(store, clock).all());
    EXPECT_EQ(document.wordCountSnapshots, WordCountSnapshotRepository(store, clock).all());
    EXPECT_EQ(document.dailyAggregates, DailyAggregateRepository(store, clock).all());
    EXPECT_EQ(document.goals, GoalRepository(store, clock).all());
    EXPECT_EQ(document.milestones, MilestoneRepository(store, clock).all());
    EXPECT_EQ(document.associationRules, AssociationRuleRepository(store, clock).all());
    EXPECT_EQ(document.projects.size(), 3u);
    EXPECT_EQ(document.sessions.size(), 3u);

    const json::Value whole = json::parse(json.data);
    ASSERT_EQ(whole.size(), 13u);
    for (const auto& [key, value] : whole.items()) {
        SCOPED_TRACE(key);
        json::Value without = whole;
        without.erase(key);
        EXPECT_THROW(json::decodeText<ExportDocument>(json::dump(without), json::kFileOptions),
                     LexmoorError);
    }
}

TEST_F(ExportServiceTest, UnreadableSettingsGiveTheDefaultsAndAFailedTableFailsTheExport) {
    testing::addExportFixture(harness.store, harness.clock);
    harness.database = std::make_shared<fakes::FailingReadDatabase>(harness.store, "user_settings");
    const auto document = json::decodeText<ExportDocument>(
        service().export_(ExportScope::all, ExportFormat::json).data, json::kFileOptions);
    EXPECT_EQ(document.settings, UserSettings::defaultSettings());
    EXPECT_EQ(document.sessions.size(), 3u);

    harness.database = std::make_shared<fakes::FailingReadDatabase>(harness.store, "FROM sessions");
    for (const ExportFormat format : {ExportFormat::csv, ExportFormat::json}) {
        SCOPED_TRACE(std::string(rawValue(format)));
        EXPECT_THROW(service().export_(ExportScope::sessions, format), LexmoorError);
    }
}

TEST(CSVWriter, FieldsAreQuotedOnlyWhenAReaderWouldSplitThem) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        // Spreadsheets end a record at a bare carriage return too.
        {"bare\rreturn", "\"bare\rreturn\""},
        {"crlf\r\n", "\"crlf\r\n\""},
        // The writer's own values stay as they are: -42 must read back as -42.
        {"-42", "-42"},
        {"=SUM(A1)", "=SUM(A1)"},
        {"+1", "+1"},
        {"@home", "@home"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [field, written] : cases) {
        SCOPED_TRACE(field);
        EXPECT_EQ(CSVWriter::escaped(field), written);
    }
}

TEST(CSVWriter, SecondsAreShortestRoundTripWithAFraction) {
    const std::pair<double, std::string_view> cases[] = {
        {90, "90.0"},      {3600, "3600.0"}, {95.25, "95.25"},
        {0, "0.0"},        {-0.5, "-0.5"},   {0.1, "0.1"},
        {1e300, "1e+300"}, {-12, "-12.0"},   {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& [seconds, written] : cases) {
        SCOPED_TRACE(written);
        EXPECT_EQ(CSVWriter::secondsText(seconds), written);
        EXPECT_EQ(text::toDouble(written), seconds);
    }
}

TEST_F(ExportServiceTest, WriteCreatesTheFolderReplacesAndKeepsTheOldFileOnFailure) {
    testing::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary / "exports" / "today";
    const ExportResult first{.data = "first", .suggestedFileName = "sessions.csv"};
    const ExportResult second{.data = "second", .suggestedFileName = "sessions.csv"};

    const std::filesystem::path file = service().write(first, folder);
    EXPECT_EQ(file, folder / "sessions.csv");
    EXPECT_EQ(testing::readFile(file), "first");
    EXPECT_EQ(service().write(second, folder), file);
    EXPECT_EQ(testing::readFile(file), "second");

    const ExportService failing = service(
        {.beforeReplace = [](const std::filesystem::path&) { throw std::runtime_error("full"); }});
    EXPECT_THROW(failing.write(first, folder), std::system_error);
    EXPECT_EQ(testing::readFile(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // A file where the folder should be.
    testing::writeFile(temporary / "blocked", "x");
    EXPECT_THROW(service().write(first, temporary / "blocked"), std::system_error);
}

}  // namespace
}  // namespace lexmoor
