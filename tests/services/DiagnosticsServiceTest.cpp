#include "services/DiagnosticsService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/ScriptedScriptRunner.h"
#include "model/LexmoorError.h"
#include "services/BackupTestSupport.h"
#include "services/ServicesHarness.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "tracking/adapters/PagesAdapter.h"
#include "tracking/adapters/WordAdapter.h"
#include "tracking/scripting/AppleScriptExecutor.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::FileScope;
using testing::utc;

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kPages = "com.apple.iWork.Pages";

class DiagnosticsServiceTest : public ::testing::Test {
  protected:
    DiagnosticsServiceTest() {
        testing::writeFile(osRelease,
                           "NAME=\"Debian GNU/Linux\"\n"
                           "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    }

    DiagnosticsEnvironment environment() const {
        return {.bundle = BundleValues{std::nullopt, "", ""},
                .osReleaseFiles = {folder / "missing", osRelease},
                .scriptRunner = runner};
    }
    std::shared_ptr<AdapterRegistry> registry() const {
        return std::make_shared<AdapterRegistry>(std::make_shared<AppleScriptExecutor>(runner));
    }
    DiagnosticsService inMemory() const {
        return DiagnosticsService(makeMigratedDatabase(), std::nullopt, nullptr, registry(), clock,
                                  environment());
    }
    std::unique_ptr<DiagnosticsService> forFile(const fs::path& file) const {
        return DiagnosticsService::forScopeFile(file, nullptr, registry(), clock, environment());
    }

    testing::TemporaryFolder folder;
    fs::path osRelease = folder / "os-release";
    fakes::ScopedApplicationLocator locator;
    std::shared_ptr<fakes::ScriptedScriptRunner> runner =
        std::make_shared<fakes::ScriptedScriptRunner>();
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16, 30));
};

TEST_F(DiagnosticsServiceTest, ProbesFollowWhatRuns) {
    const std::string word(WordAdapter::probeScript);
    const std::string pages(PagesAdapter::probeScript);
    const std::string document(WordAdapter::activeDocumentScript);
    const struct {
        const char* name;
        bool probe;
        bool wordRunning;
        bool pagesRunning;
        ScriptRunResult documentAnswer;
        ScriptRunResult wordAnswer;
        std::vector<std::string> members;           // probe members expected, sorted
        std::map<std::string, std::string> values;  // member: JSON text
    } cases[] = {
        {"not probing",
         false,
         true,
         true,
         ScriptRunResult::answered("Draft|||/home/w/Draft.docx|||12|||60"),
         ScriptRunResult::answered("12"),
         {},
         {{"wordDocumentDetected", "false"}}},
        {"Word without a document",
         true,
         true,
         false,
         ScriptRunResult::answered("NO_DOC"),
         ScriptRunResult::answered("NO_DOC"),
         {"wordProbeOk", "wordProbeResult"},
         {{"wordDocumentDetected", "false"},
          {"wordProbeOk", "true"},
          {"wordProbeResult", "\"NO_DOC\""}}},
        {"Word with a document",
         true,
         true,
         false,
         ScriptRunResult::answered("Draft|||/home/w/Draft.docx|||12|||60"),
         ScriptRunResult::answered("12"),
         {"wordProbeOk", "wordProbeResult"},
         {{"wordDocumentDetected", "true"},
          {"wordWordCountAvailable", "true"},
          {"wordProbeResult", "\"12\""}}},
        {"Automation refused",
         true,
         true,
         false,
         ScriptRunResult::failed({.number = -1743, .appName = "Microsoft Word"}),
         ScriptRunResult::failed({.number = -1743, .appName = "Microsoft Word"}),
         {"wordProbeFailure", "wordProbeOk"},
         {{"wordProbeOk", "false"},
          {"wordProbeFailure", R"({"appName":"Microsoft Word","code":-1743})"}}},
        {"only Pages",
         true,
         false,
         true,
         ScriptRunResult::answered("NO_DOC"),
         ScriptRunResult::answered("NO_DOC"),
         {"pagesProbeOk", "pagesProbeResult"},
         {{"pagesProbeOk", "true"}, {"pagesProbeResult", "\"42\""}, {"wordRunning", "false"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner = std::make_shared<fakes::ScriptedScriptRunner>();
        runner->answer(document, c.documentAnswer);
        runner->answer(word, c.wordAnswer);
        runner->answer(pages, ScriptRunResult::answered("42"));
        locator.backend().setRunning(kWord, c.wordRunning);
        locator.backend().setRunning(kPages, c.pagesRunning);

        const std::string text = inMemory().jsonString(c.probe);
        const json::Value report = json::parse(text);
        std::vector<std::string> keys;
        std::vector<std::string> probes;
        for (const auto& [key, value] : report.items()) {
            keys.push_back(key);
            if (key.find("Probe") != std::string::npos) {
                probes.push_back(key);
            }
        }
        EXPECT_EQ(keys.size(), 15U + c.members.size());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(probes, c.members);
        for (const auto& [key, value] : c.values) {
            EXPECT_EQ(report.at(key).dump(), value) << key;
        }
        // Pretty: one member per line.
        EXPECT_NE(text.find("\n  \"aggregateCount\": 0,\n"), std::string::npos);
        if (!c.probe) {
            EXPECT_TRUE(runner->runs().empty());
        }
    }
}

TEST_F(DiagnosticsServiceTest, InMemoryReportReadsTheFixedFacts) {
    const DiagnosticReport report = inMemory().generate(false);
    EXPECT_EQ(report.appVersion, "dev");
    EXPECT_EQ(report.macOSVersion, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(report.databasePath, "(in-memory)");
    EXPECT_TRUE(report.databaseWritable);
    EXPECT_EQ(report.schemaVersion, 3);
    EXPECT_EQ(report.generatedAt, clock->now());
    EXPECT_FALSE(report.wordInstalled);

    auto versioned = environment();
    versioned.bundle.shortVersion = "1.4.2";
    locator.backend().install(kWord, {"/usr/share/applications/word.desktop", "Word"});
    const DiagnosticReport named = DiagnosticsService(makeMigratedDatabase(), std::nullopt, nullptr,
                                                      registry(), clock, versioned)
                                       .generate(false);
    EXPECT_EQ(named.appVersion, "1.4.2");
    EXPECT_TRUE(named.wordInstalled);
    EXPECT_EQ(json::decodeText<DiagnosticReport>(named.jsonString(), json::kFileOptions), named);
}

// An answer that is not UTF-8 is mended rather than costing the whole report.
TEST_F(DiagnosticsServiceTest, ProbeAnswerThatIsNotUTF8IsMended) {
    runner->answer(std::string(WordAdapter::probeScript), ScriptRunResult::answered("12\xFF"));
    locator.backend().setRunning(kWord, true);
    const json::Value report = json::parse(inMemory().jsonString(true));
    EXPECT_EQ(report.at("wordProbeResult"), "12\xEF\xBF\xBD");
}

TEST_F(DiagnosticsServiceTest, OperatingSystemNameComesFromTheFirstOsRelease) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string expected;
    } cases[] = {
        {"quoted",
         {"PRETTY_NAME=\"Fedora Linux 40 (Workstation Edition)\"\n"},
         "Fedora Linux 40 (Workstation Edition)"},
        {"single quotes and escapes", {"ID=x\nPRETTY_NAME='Arch Linux'\n"}, "Arch Linux"},
        {"escaped", {"PRETTY_NAME=\"A \\\"quoted\\\" name\"\r\n"}, "A \"quoted\" name"},
        {"first lacks it", {"NAME=Debian\n", "PRETTY_NAME=Gentoo\n"}, "Gentoo"},
        {"none", {"NAME=Debian\n"}, "Linux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> files{folder / "absent"};
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            files.push_back(folder / ("release" + std::to_string(i)));
            testing::writeFile(files.back(), c.files[i]);
        }
        EXPECT_EQ(DiagnosticsService::operatingSystemName(files), c.expected);
    }
}

std::string contentsOf(const fs::path& file) {
    return testing::readFile(file);
}

// The headless report reads the real scope file, rows still in the writer's log included,
// without changing the file or its log.
TEST_F(DiagnosticsServiceTest, ScopeFileHeldByAWriterIsReadWithItsLog) {
    FileScope scope;
    scope.database->execute("PRAGMA wal_autocheckpoint = 0;");
    scope.database->execute("PRAGMA wal_checkpoint(TRUNCATE);");
    ProjectRepository(scope.database).insert(Project{.id = "p", .title = "p"});
    SessionRepository(scope.database)
        .insert(testing::ServicesHarness::closedSession("s", utc(2024, 6, 1), 10, 5));
    const fs::path wal = scope.databaseFile.string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0U);
    const std::string mainBefore = contentsOf(scope.databaseFile);
    const std::string walBefore = contentsOf(wal);

    const DiagnosticReport report = forFile(scope.databaseFile)->generate(false);
    EXPECT_EQ(report.databasePath, "Quorvane.sqlite");
    EXPECT_EQ(report.schemaVersion, 3);
    EXPECT_EQ(report.projectCount, 1);
    EXPECT_EQ(report.sessionCount, 1);
    EXPECT_EQ(contentsOf(scope.databaseFile), mainBefore);
    EXPECT_EQ(contentsOf(wal), walBefore);
}

struct Entry {
    std::uintmax_t size;
    std::int64_t modified;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::map<std::string, Entry> listing(const fs::path& folder) {
    std::map<std::string, Entry> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        entries[entry.path().filename().string()] = {
            entry.is_regular_file() ? entry.file_size() : 0,
            info.st_mtim.tv_sec * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return entries;
}

TEST_F(DiagnosticsServiceTest, CleanlyClosedScopeFileIsLeftAsItWas) {
    FileScope scope;
    ProjectRepository(scope.database).insert(Project{.id = "p", .title = "p"});
    scope.database->close();
    const auto before = listing(scope.folder.path());
    ASSERT_EQ(before.size(), 1U);
    struct stat folderBefore {};
    ::stat(scope.folder.path().c_str(), &folderBefore);

    const DiagnosticReport report = forFile(scope.databaseFile)->generate(false);
    EXPECT_EQ(report.projectCount, 1);
    EXPECT_EQ(report.schemaVersion, 3);
    EXPECT_EQ(listing(scope.folder.path()), before);
    struct stat folderAfter {};
    ::stat(scope.folder.path().c_str(), &folderAfter);
    EXPECT_EQ(folderAfter.st_mtim.tv_nsec, folderBefore.st_mtim.tv_nsec);

    const auto readOnly = SQLiteDatabase::openReadOnly(scope.databaseFile.string());
    EXPECT_THROW(readOnly->execute("CREATE TABLE extra (a);"), LexmoorError);
}

TEST_F(DiagnosticsServiceTest, MissingScopeFileIsReportedAndNotCreated) {
    const fs::path file = folder / "Accounts" / "local" / "Quorvane.sqlite";
    const DiagnosticReport report = forFile(file)->generate(false);
    EXPECT_EQ(report.databasePath, "Quorvane.sqlite");
    EXPECT_FALSE(report.databaseWritable);
    EXPECT_EQ(report.schemaVersion, 0);
    EXPECT_EQ(report.projectCount, 0);
    EXPECT_EQ(report.aggregateCount, 0);
    EXPECT_FALSE(fs::exists(folder / "Accounts"));
}

// Runs the writability probe in a child that has dropped to nobody, since root passes every
// access check.
bool writableForNobody(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            std::_Exit(2);
        }
        std::_Exit(DiagnosticsService::isWritable(file) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(DiagnosticsServiceTest, WritabilityIsTheProcessesRealAccess) {
    fs::permissions(folder.path(), fs::perms(0755));
    const struct {
        const char* name;
        fs::perms mode;
        bool writable;
    } cases[] = {{"read-only", fs::perms(0444), false}, {"writable by all", fs::perms(0666), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        testing::writeFile(file, "x");
        fs::permissions(file, c.mode);
        EXPECT_EQ(writableForNobody(file), c.writable);
    }
    EXPECT_FALSE(writableForNobody(folder / "missing"));
}

}  // namespace
}  // namespace lexmoor
