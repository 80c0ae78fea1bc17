// The quorvane executable as a process, and its window and single-instance message in process.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/EntryHarness.h"
#include "fakes/FakeAppPathsEnvironment.h"
#include "model/Json.h"
#include "services/ServicesHarness.h"
#include "shell/DashboardWindow.h"
#include "shell/LaunchDiagnostics.h"
#include "shell/linux/SingleInstance.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "store/SessionRepository.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(InstanceMessageTest, RoundTripsAndRefusesAnythingElse) {
    const app::instance::Message links{.activate = false,
                                       .urls = {"quorvane://u/ann", "quorvane://user/b%2Fc"},
                                       .startupID = "x_TIME1234"};
    EXPECT_EQ(app::instance::decode(app::instance::encode(links)), links);
    const app::instance::Message activate{.activate = true, .urls = {}, .startupID = std::nullopt};
    EXPECT_EQ(app::instance::decode(app::instance::encode(activate)), activate);

    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"empty", "\n"},
        {"unterminated", "activate\n"},
        {"unknown line", "activate\nrun /bin/sh\n\n"},
        {"not UTF-8", "url quorvane://u/\xff\n\n"},
        {"over the limit", "url quorvane://u/" + std::string(4096, 'a') + "\n\n"},
        {"only an id", "startup-id x\n\n"},
    };
    for (const auto& item : refused) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(app::instance::decode(item.text), std::nullopt);
    }
    // A link with a line break could smuggle in a second request: it is never sent.
    const app::instance::Message smuggled{
        .activate = false, .urls = {"quorvane://u/a\nactivate"}, .startupID = std::nullopt};
    EXPECT_EQ(app::instance::encode(smuggled), "\n");
}

// The report describes the remembered account's own data, and leaves every file as it was.
TEST_F(EntryTest, DiagnosticsReportTheRememberedScopeWithoutDisplayAndCreateNothing) {
    const fs::path file = accountDatabase("writer-1");
    fs::create_directories(file.parent_path());
    fs::create_directories(accountDatabase("local").parent_path());
    {
        auto database = std::make_shared<SQLiteDatabase>(file.string());
        Migrator(*database, Migrations::all()).migrate();
        SessionRepository sessions(database);
        for (const char* id : {"a", "b", "c"}) {
            sessions.insert(ServicesHarness::closedSession(id, Date(1'700'000'000), 10, 5));
        }
    }
    fs::create_directories(home / "config" / "Quorvane");
    std::ofstream(home / "config" / "Quorvane" / "preferences.json")
        << R"({"com.quorvane.app.account.lastScope":"writer-1"})";
    const auto before = [&] {
        std::vector<std::string> listing;
        for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
            if (entry.path().extension() != ".out" && entry.path().extension() != ".err") {
                listing.push_back(entry.path().string());
            }
        }
        return listing;
    };
    const std::vector<std::string> listing = before();
    const std::string contents = contentsOf(file);

    auto report = launch(false, {"--diagnostics"}, "diagnostics");
    ASSERT_EQ(report->waitForExit(20s), 0) << report->errors();
    EXPECT_NE(report->output().find(R"("sessionCount": 3)"), std::string::npos) << report->output();
    EXPECT_TRUE(report->output().ends_with("}\n"));
    EXPECT_EQ(before(), listing);
    EXPECT_EQ(contentsOf(file), contents);

    // A look-alike is not the option: without a display that is the plain launch's message.
    auto lookAlike = launch(false, {"--diagnostics=1"}, "look-alike");
    ASSERT_EQ(lookAlike->waitForExit(20s), 1);
    EXPECT_EQ(lookAlike->output(), "");
    EXPECT_NE(lookAlike->errors().find("no display"), std::string::npos);
}

// A home that cannot be found (the system refusing to say) is an internal error of the
// report: it is told inside the report, which still reads as JSON.
class UnknownHome final : public FakeAppPathsEnvironment {
  public:
    std::filesystem::path homeDirectory() const override {
        throw std::runtime_error("no home directory");
    }
};

TEST(LaunchDiagnosticsTest, AnInternalErrorIsAMemberOfTheReport) {
    const app::LaunchDiagnostics diagnostics(std::make_shared<UnknownHome>());
    std::string report;
    ASSERT_NO_THROW(report = diagnostics.report(false));
    const json::Value parsed = json::parse(report);
    ASSERT_TRUE(parsed.is_object()) << report;
    EXPECT_EQ(parsed.value("internalError", std::string()), "no home directory") << report;
}

// Every file under the home with its size and modification time, but the launches' outputs.
std::vector<std::string> fileStates(const fs::path& home) {
    std::vector<std::string> states;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().extension() == ".out" || entry.path().extension() == ".err") {
            continue;
        }
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        states.push_back(entry.path().string() + " " + std::to_string(info.st_size) + " " +
                         std::to_string(info.st_mtim.tv_sec) + "." +
                         std::to_string(info.st_mtim.tv_nsec));
    }
    std::sort(states.begin(), states.end());
    return states;
}

// The report without the time it was made at.
std::string withoutTime(std::string report) {
    const std::size_t at = report.find("\"generatedAt\"");
    if (at != std::string::npos) {
        report.erase(at, report.find('\n', at) - at);
    }
    return report;
}

// The signed-out scope's database, closed cleanly, is read in place: no file changes, not even
// its time, and no shared-memory file is left; a running primary does not change the report.
TEST_F(EntryTest, DiagnosticsOfTheLocalDatabaseLeaveItAsItIsAndMatchBesideAPrimary) {
    const fs::path file = accountDatabase("local");
    fs::create_directories(file.parent_path());
    {
        auto database = std::make_shared<SQLiteDatabase>(file.string());
        Migrator(*database, Migrations::all()).migrate();
        SessionRepository sessions(database);
        for (const char* id : {"a", "b"}) {
            sessions.insert(ServicesHarness::closedSession(id, Date(1'700'000'000), 10, 5));
        }
        database->close();
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    const std::vector<std::string> before = fileStates(home.path());

    auto report = launch(false, {"--diagnostics"}, "diagnostics");
    ASSERT_EQ(report->waitForExit(20s), 0) << report->errors();
    EXPECT_NE(report->output().find(R"("sessionCount": 2)"), std::string::npos) << report->output();
    EXPECT_EQ(fileStates(home.path()), before);
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));

    auto primary = launch(true, {}, "primary");
    // The primary has the database open once its shared-memory file is there.
    ASSERT_TRUE(waitForFile(file.string() + "-shm", 20s)) << primary->errors();
    auto beside = launch(false, {"--diagnostics"}, "beside");
    ASSERT_EQ(beside->waitForExit(20s), 0) << beside->errors();
    EXPECT_EQ(withoutTime(beside->output()), withoutTime(report->output()));
    primary->signal(SIGTERM);
    EXPECT_EQ(primary->waitForExit(20s), 0) << primary->errors();
}

// A second launch hands its link to the running one and ends; the running one quits cleanly
// on SIGTERM with its database whole.
TEST_F(EntryTest, ForwardedLinkReachesThePrimaryWhichQuitsCleanlyOnSigterm) {
    auto primary = launch(true, {}, "primary");
    ASSERT_TRUE(waitForPrimary(20s)) << primary->errors();
    // Without a display too: the forward needs none.
    auto secondary = launch(false, {"quorvane://u/ann"}, "secondary");
    ASSERT_EQ(secondary->waitForExit(20s), 0) << secondary->errors();
    EXPECT_EQ(primary->waitForExit(0ms), std::nullopt) << primary->errors();

    primary->signal(SIGTERM);
    ASSERT_EQ(primary->waitForExit(20s), 0) << primary->errors();
    EXPECT_NE(primary->errors().find("showing the author page of ann"), std::string::npos)
        << primary->errors();

    SQLiteDatabase database(accountDatabase("local").string());
    EXPECT_EQ(database.scalar("PRAGMA integrity_check")->stringValue(), "ok");
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM sessions WHERE ended_at IS NULL")->int64Value(),
              0);
}

TEST_F(EntryTest, TwoLaunchesAtOnceLeaveOnePrimary) {
    auto first = launch(true, {}, "first");
    auto second = launch(true, {}, "second");
    // The one that lost the lock forwards "activate" and ends; the other keeps running.
    QuorvaneProcess* const ended = firstToExit(*first, *second, 20s);
    ASSERT_NE(ended, nullptr) << first->errors() << second->errors();
    EXPECT_EQ(ended->waitForExit(0ms), 0) << ended->errors();
    QuorvaneProcess& primary = ended == first.get() ? *second : *first;
    EXPECT_EQ(primary.waitForExit(0ms), std::nullopt) << primary.errors();
    primary.signal(SIGTERM);
    EXPECT_EQ(primary.waitForExit(20s), 0);
}

// The content opens at its size inside the window and stops at its minimum; the welcome
// screen is kept as a picture to look at.
TEST(DashboardWindowTest, OpensTheWelcomeScreenAtTheContentSize) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    auto host = std::make_shared<app::DashboardWindowHost>();
    host->setState(&state);
    state.installOpenDashboardAction();
    state.start();
    host->open();
    harness.settle();
    ASSERT_TRUE(state.accountLoaded());
    app::DashboardWindow* window = host->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "dashboard");
    EXPECT_EQ(window->windowTitle(), "Quorvane");
    EXPECT_EQ(window->centralWidget()->size(), app::DashboardWindow::kContentSize);
    EXPECT_EQ(window->centralWidget()->minimumSize(), app::DashboardWindow::kMinimumContentSize);

    window->close();
    EXPECT_FALSE(state.dashboardOpen());
    host->open();
    EXPECT_TRUE(state.dashboardOpen());
    EXPECT_EQ(host->window(), window);

    // The content switched to the welcome screen: let its layout run before the picture.
    QCoreApplication::sendPostedEvents();
    const QImage image = window->grab().toImage();
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
    EXPECT_TRUE(image.save(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/dashboard-welcome.png")));
}

}  // namespace
}  // namespace lexmoor::testing
