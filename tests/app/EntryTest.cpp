// The quorvane executable as a process, and its window and single-instance message in process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "platform/PlatformHarness.h"
#include "services/ServicesHarness.h"
#include "shell/DashboardWindow.h"
#include "shell/linux/SingleInstance.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "store/SessionRepository.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// One run of the executable with its own output files; waits on a pidfd, never by sleeping.
class QuorvaneProcess {
  public:
    QuorvaneProcess(const std::map<std::string, std::string>& environment,
                    const std::vector<std::string>& arguments, const fs::path& outputs)
        : out_(outputs.string() + ".out"), err_(outputs.string() + ".err") {
        std::vector<std::string> argv{QUORVANE_EXECUTABLE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> envp;
        for (const auto& [name, value] : environment) {
            envp.push_back(name + "=" + value);
        }
        std::vector<char*> argvPointers;
        for (std::string& argument : argv) {
            argvPointers.push_back(argument.data());
        }
        argvPointers.push_back(nullptr);
        std::vector<char*> envPointers;
        for (std::string& entry : envp) {
            envPointers.push_back(entry.data());
        }
        envPointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(),
                    envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ~QuorvaneProcess() {
        if (!status_) {
            ::kill(pid_, SIGKILL);
            waitForExit(20s);
        }
        if (pidfd_ >= 0) {
            ::close(pidfd_);
        }
    }

    // The exit status, or absent when it still runs after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        if (status_) {
            return status_;
        }
        pollfd wanted{pidfd_, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(timeout.count())) != 1) {
            return std::nullopt;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    void signal(int number) const { ::kill(pid_, number); }
    std::string output() const { return contentsOf(out_); }
    std::string errors() const { return contentsOf(err_); }

  private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

// Every launch gets its own HOME, runtime and XDG folders, so parallel tests and a running
// Quorvane never meet.
class EntryTest : public ::testing::Test {
  protected:
    EntryTest() {
        fs::create_directories(home / "run" / "quorvane");
        ::chmod((home / "run").c_str(), 0700);
        ::chmod((home / "run" / "quorvane").c_str(), 0700);
    }

    // Waits until the primary serves other launches: its socket appears in the runtime folder.
    // A launch before that would find no primary and become one itself.
    bool waitForPrimary(std::chrono::milliseconds timeout) {
        const fs::path folder = home / "run" / "quorvane";
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!fs::exists(folder / "instance.sock")) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{.fd = watch, .events = POLLIN, .revents = 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        ::close(watch);
        return fs::exists(folder / "instance.sock");
    }

    std::map<std::string, std::string> environment(bool withDisplay) {
        std::map<std::string, std::string> values{
            {"PATH", "/usr/bin:/bin"},
            {"HOME", home.path().string()},
            {"XDG_RUNTIME_DIR", (home / "run").string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
        };
        if (withDisplay) {
            std::string reason;
            auto& harness = PlatformHarness::instance();
            const auto display = harness.display(reason);
            const auto session = harness.sessionBus(reason);
            const auto system = harness.systemBus(reason);
            EXPECT_TRUE(display && session && system) << reason;
            values["DISPLAY"] = display.value_or(":0");
            values["DBUS_SESSION_BUS_ADDRESS"] = session.value_or("");
            values["DBUS_SYSTEM_BUS_ADDRESS"] = system.value_or("");
        }
        return values;
    }

    fs::path accountDatabase(const std::string& folder) const {
        return home / "data" / "Quorvane" / "Accounts" / folder / "Quorvane.sqlite";
    }

    std::unique_ptr<QuorvaneProcess> launch(bool withDisplay, std::vector<std::string> arguments,
                                            const std::string& name) {
        return std::make_unique<QuorvaneProcess>(environment(withDisplay), arguments, home / name);
    }

    TemporaryFolder home;
};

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
    std::optional<int> firstEnded = first->waitForExit(0ms);
    std::optional<int> secondEnded = second->waitForExit(20s);
    if (!secondEnded) {
        firstEnded = first->waitForExit(20s);
    }
    ASSERT_NE(firstEnded.has_value(), secondEnded.has_value())
        << first->errors() << second->errors();
    EXPECT_EQ(firstEnded.value_or(secondEnded.value_or(-1)), 0);
    QuorvaneProcess& primary = firstEnded ? *second : *first;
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
