// The quorvane executable with and without a tray: started at login, brought back by a second
// launch, closed and quit from its window's keys.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "model/UserSettings.h"
#include "platform/PlatformHarness.h"
#include "shell/linux/TrayHostWatcher.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "store/SettingsRepository.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using namespace tray;

// The mapped windows titled exactly "Quorvane" (xdotool's search ignores case, and the tray
// icon's window is "quorvane").
QStringList dashboardWindows(const std::string& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^Quorvane$"});
    search.waitForFinished();
    QStringList windows;
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty()) {
            continue;
        }
        QProcess name;
        name.setProcessEnvironment(environment);
        name.start("xprop", {"-id", QString::fromUtf8(id.trimmed()), "WM_NAME"});
        name.waitForFinished();
        if (name.readAllStandardOutput().trimmed().endsWith(R"(= "Quorvane")")) {
            windows << QString::fromUtf8(id.trimmed());
        }
    }
    return windows;
}

// Types the keys into `window` as a user would: the window takes the focus, then the keys come
// from the X test keyboard. Keys sent to a window directly (XSendEvent), with no focus, reach
// the toolkit again once the window shows the next time. The status says nothing: the window,
// or the whole program, may be gone before the keys are released.
void pressKeys(const std::string& display, const QString& window, const QString& keys) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    for (const QStringList& arguments :
         {QStringList{"windowfocus", "--sync", window}, QStringList{"key", keys}}) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment);
        xdotool.start("xdotool", arguments);
        xdotool.waitForFinished();
    }
}

// Each launch has its own HOME, runtime and XDG folders, on the private display and buses.
class TrayEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtTestApplication();
        fs::create_directories(home.path() / "run" / "quorvane");
        ::chmod((home.path() / "run").c_str(), 0700);
        ::chmod((home.path() / "run" / "quorvane").c_str(), 0700);
        std::string reason;
        auto& harness = PlatformHarness::instance();
        const auto foundDisplay = harness.display(reason);
        const auto foundSession = harness.sessionBus(reason);
        const auto foundSystem = harness.systemBus(reason);
        ASSERT_TRUE(foundDisplay && foundSession && foundSystem) << reason;
        display = *foundDisplay;
        bus = *foundSession;
        systemBus = *foundSystem;
    }

    std::unique_ptr<DesktopProgram> launch(const QStringList& arguments) {
        QProcessEnvironment environment;
        const auto folder = [&](const char* name) {
            return QString::fromStdString((home.path() / name).string());
        };
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.insert("XDG_RUNTIME_DIR", folder("run"));
        environment.insert("XDG_DATA_HOME", folder("data"));
        environment.insert("XDG_CONFIG_HOME", folder("config"));
        environment.insert("XDG_CACHE_HOME", folder("cache"));
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromStdString(systemBus));
        auto program = std::make_unique<DesktopProgram>(QStringLiteral(QUORVANE_EXECUTABLE),
                                                        arguments, environment, true);
        EXPECT_TRUE(program->started());
        return program;
    }

    // Trayer on the display, owning the tray selection.
    std::unique_ptr<DesktopProgram> startTrayer() {
        app::TrayHostWatcher watcher(QDBusConnection(QString()), display);
        auto trayer = std::make_unique<DesktopProgram>("trayer", QStringList{}, display);
        EXPECT_TRUE(trayer->started()) << "trayer is installed by tools/install-deps.sh";
        EXPECT_TRUE(pumpUntil([&] { return watcher.hasXEmbedTray(); }));
        return trayer;
    }

    TemporaryFolder home;
    std::string display;
    std::string bus;
    std::string systemBus;
};

// Nothing the process does tells that it will show no window, so the absence is watched for a
// while: five seconds, as a login may take.
constexpr std::chrono::seconds kStaysHidden{5};

TEST_F(TrayEntryTest, AtLoginWithATrayOnlyTheIconShowsUntilLaunchedAgain) {
    auto trayer = startTrayer();
    auto primary = launch({"--autostart"});
    ASSERT_TRUE(pumpUntil([&] { return isInTrayersPanel(display, "quorvane"); }))
        << primary->output().constData();
    EXPECT_FALSE(pumpUntil([&] { return !dashboardWindows(display).isEmpty(); }, kStaysHidden));

    auto again = launch({});
    EXPECT_EQ(again->exitStatus(), 0) << again->output().constData();
    EXPECT_TRUE(pumpUntil([&] { return !dashboardWindows(display).isEmpty(); }));
    EXPECT_TRUE(primary->isRunning());
}

TEST_F(TrayEntryTest, AtLoginWithoutATrayNothingShowsAndOneLineSaysSo) {
    auto primary = launch({"--autostart"});
    ASSERT_TRUE(primary->shows("running hidden")) << primary->output().constData();
    EXPECT_FALSE(pumpUntil([&] { return !dashboardWindows(display).isEmpty(); }, kStaysHidden));
    EXPECT_EQ(primary->output().count("tray"), 1) << primary->output().constData();

    auto again = launch({});
    EXPECT_EQ(again->exitStatus(), 0) << again->output().constData();
    EXPECT_TRUE(pumpUntil([&] { return !dashboardWindows(display).isEmpty(); }));
    EXPECT_EQ(primary->output().count("tray"), 1) << primary->output().constData();
}

// Ctrl+W closes the dashboard and tracking goes on; Ctrl+Q quits, ending the open session.
TEST_F(TrayEntryTest, CtrlWClosesTheDashboardAndCtrlQQuitsEndingTheSession) {
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());
    // Signed out the tray offers no session entries, so the session comes from the start and
    // stop hotkey, Ctrl+Shift+K, stored in the signed-out scope's database before the launch.
    const std::filesystem::path file =
        home.path() / "data" / "Quorvane" / "Accounts" / "local" / "Quorvane.sqlite";
    {
        std::filesystem::create_directories(file.parent_path());
        auto database = std::make_shared<SQLiteDatabase>(file.string());
        Migrator(*database, Migrations::all()).migrate();
        UserSettings settings = UserSettings::defaultSettings();
        settings.globalHotkey = HotkeyConfiguration{
            .keyCode = 'k',
            .carbonModifiers =
                HotkeyConfiguration::modifierControl | HotkeyConfiguration::modifierShift,
            .display = "Ctrl+Shift+K",
            .enabled = true,
        };
        SettingsRepository(database).save(settings);
        database->close();
    }
    auto primary = launch({});
    ASSERT_TRUE(host.items.waitFor(1)) << primary->output().constData();
    const std::string item = host.items.values().front();
    QStringList windows;
    ASSERT_TRUE(pumpUntil([&] { return !(windows = dashboardWindows(display)).isEmpty(); }));

    const auto layout = [&] {
        return busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                       {"int32:0", "int32:-1", "array:string:"});
    };
    EXPECT_FALSE(layout().contains("Start Session"));
    const auto openSessions = [&] {
        SQLiteDatabase database(file.string());
        return database.scalar("SELECT COUNT(*) FROM sessions WHERE ended_at IS NULL")
            ->int64Value();
    };
    pressKeys(display, windows.front(), "ctrl+shift+k");
    ASSERT_TRUE(pumpUntil([&] { return openSessions() == 1; }));

    pressKeys(display, windows.front(), "ctrl+w");
    EXPECT_TRUE(pumpUntil([&] { return dashboardWindows(display).isEmpty(); }));
    EXPECT_TRUE(primary->isRunning());
    EXPECT_EQ(openSessions(), 1);

    auto again = launch({});
    EXPECT_EQ(again->exitStatus(), 0) << again->output().constData();
    ASSERT_TRUE(pumpUntil([&] { return !(windows = dashboardWindows(display)).isEmpty(); }))
        << primary->output().constData();
    pressKeys(display, windows.front(), "ctrl+q");
    ASSERT_EQ(primary->exitStatus(), 0) << primary->output().constData();

    // Ended, and dropped as too short to keep, or kept: never left open.
    EXPECT_EQ(openSessions(), 0);
}

}  // namespace
}  // namespace lexmoor::testing
