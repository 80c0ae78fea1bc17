// The live tray on the private display and bus, in a process of its own as the tray tests
// run it: a click on trayer's icon and a StatusNotifier host's Activate toggle the popover,
// and the menu the host reads follows the account, the session and the sprint.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/AppStateHarness.h"
#include "app/TrayDesktop.h"
#include "live/LiveTray.h"
#include "live/MenuBarPopover.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "shell/linux/TrayHostWatcher.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {
namespace {

using testing::AppStateHarness;
using namespace testing::tray;

constexpr const char* kSignedInVariable = "QUORVANE_TEST_TRAY_SIGNED_IN";

std::unique_ptr<DesktopProgram> startLiveTray(const std::string& display, const std::string& bus,
                                              bool signedIn) {
    QProcessEnvironment environment = DesktopProgram::desktopEnvironment(display, bus);
    if (signedIn) {
        environment.insert(kSignedInVariable, "1");
    }
    return std::make_unique<DesktopProgram>(
        QCoreApplication::applicationFilePath(),
        QStringList{"--gtest_also_run_disabled_tests",
                    "--gtest_filter=LiveTrayProcess.DISABLED_RunsTheLiveTrayUntilKilled"},
        environment, false);
}

QByteArray layoutOf(const std::string& bus, const std::string& item) {
    return busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                   {"int32:0", "int32:-1", "array:string:"});
}

void clickEntry(const std::string& bus, const std::string& item, const char* label) {
    const QByteArray layout = layoutOf(bus, item);
    const int id = itemIdOf(layout, label);
    ASSERT_GT(id, 0) << label;
    EXPECT_FALSE(
        busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.Event",
                {"int32:" + QString::number(id), "string:clicked", "variant:int32:0", "uint32:0"})
            .isNull());
}

bool activate(const std::string& bus, const std::string& item) {
    return !busCall(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate",
                    {"int32:0", "int32:0"})
                .isNull();
}

TEST(LiveTrayOnTheDesktop, ActivateTogglesThePopoverAndTheMenuFollowsTheState) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());

    // Signed out: the popover's gate holds in the menu too.
    {
        auto tray = startLiveTray(display, bus, false);
        ASSERT_TRUE(host.items.waitFor(1));
        const std::string item = host.items.values().back();
        ASSERT_TRUE(tray->printed("tray: ready"));
        const QByteArray layout = layoutOf(bus, item);
        for (const char* label : {"Quick View", "Open Dashboard", "Quit Quorvane"}) {
            EXPECT_TRUE(layout.contains(label)) << label << layout.constData();
        }
        for (const char* label : {"Start Session", "Start 25m Sprint", "Settings…"}) {
            EXPECT_FALSE(layout.contains(label)) << label << layout.constData();
        }
        EXPECT_TRUE(activate(bus, item));
        EXPECT_TRUE(tray->printed("tray: popover 1"));
        EXPECT_TRUE(activate(bus, item));
        EXPECT_TRUE(tray->printed("tray: popover 0"));
    }

    auto tray = startLiveTray(display, bus, true);
    ASSERT_TRUE(host.items.waitFor(2));
    const std::string item = host.items.values().back();
    ASSERT_TRUE(tray->printed("tray: ready"));
    const auto shows = [&](std::initializer_list<const char*> present,
                           std::initializer_list<const char*> absent) {
        const QByteArray layout = layoutOf(bus, item);
        for (const char* label : present) {
            EXPECT_TRUE(layout.contains(QByteArray(R"(string ")") + label + '"'))
                << label << layout.constData();
        }
        for (const char* label : absent) {
            EXPECT_FALSE(layout.contains(QByteArray(R"(string ")") + label + '"'))
                << label << layout.constData();
        }
    };
    // Idle: the first line says today's words.
    shows({"0 words today", "Start Session", "Start 15m Sprint", "Start 25m Sprint",
           "Start 45m Sprint", "Settings…", "Quit Quorvane"},
          {"Stop Session", "Finish Sprint"});

    // Each report counted, since a state comes back more than once.
    const auto reported = [&](const char* line, int times) {
        return pumpUntil(
            [&] { return tray->output().count(QByteArray("tray: ") + line + '\n') == times; });
    };
    clickEntry(bus, item, "Start Session");
    EXPECT_TRUE(reported("session open", 1));
    shows({"Pause Session", "Stop Session"}, {"Start Session", "Resume Session"});
    clickEntry(bus, item, "Pause Session");
    EXPECT_TRUE(reported("session paused", 1));
    shows({"Resume Session", "Stop Session"}, {"Pause Session"});
    clickEntry(bus, item, "Resume Session");
    EXPECT_TRUE(reported("session open", 2));
    clickEntry(bus, item, "Stop Session");
    EXPECT_TRUE(reported("session closed", 1));
    shows({"Start Session"}, {"Stop Session"});
    // A sprint opens its own session and ends it when finished.
    clickEntry(bus, item, "Start 25m Sprint");
    EXPECT_TRUE(reported("sprint 1", 1));
    EXPECT_TRUE(reported("session open", 3));
    shows({"Finish Sprint", "Stop Session"}, {"Start 25m Sprint"});
    clickEntry(bus, item, "Finish Sprint");
    EXPECT_TRUE(reported("sprint 0", 1));
    EXPECT_TRUE(reported("session closed", 2));
    clickEntry(bus, item, "Settings…");
    EXPECT_TRUE(tray->printed("tray: opened 1"));
    clickEntry(bus, item, "Open Dashboard");
    EXPECT_TRUE(tray->printed("tray: opened 2"));
    clickEntry(bus, item, "Quick View");
    EXPECT_TRUE(tray->printed("tray: popover 1"));
    clickEntry(bus, item, "Quit Quorvane");
    EXPECT_TRUE(pumpUntil([&] { return !tray->isRunning(); }));
}

// The absolute geometry of this program's icon window in trayer's panel, from xwininfo.
std::optional<QRect> iconInTrayer(const std::string& display) {
    QProcess tree;
    tree.start("xwininfo", {"-display", QString::fromStdString(display), "-root", "-tree"});
    tree.waitForFinished();
    const QByteArray below =
        windowsBelow(tree.readAllStandardOutput(), R"("panel": ("panel" "trayer"))");
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    static const QRegularExpression geometry(R"((\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+))");
    for (const QByteArray& line : below.split('\n')) {
        if (line.contains('"' + program.toUtf8() + '"')) {
            const QRegularExpressionMatch match = geometry.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                return QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                             match.captured(1).toInt(), match.captured(2).toInt());
            }
        }
    }
    return std::nullopt;
}

void clickAt(testing::TestXClient& client, QPoint point) {
    xcb_connection_t* connection = client.get();
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, client.root(),
                        static_cast<std::int16_t>(point.x()), static_cast<std::int16_t>(point.y()),
                        0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    client.sync();
}

TEST(LiveTrayOnTheDesktop, AClickOnTrayersIconTogglesThePopoverNextToItInsideTheScreen) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    DesktopProgram trayer("trayer", {}, display);
    ASSERT_TRUE(trayer.started()) << "trayer is installed by tools/install-deps.sh";
    TrayHostWatcher watcher(QDBusConnection(QString()), display);
    ASSERT_TRUE(pumpUntil([&] { return watcher.hasXEmbedTray(); }));

    auto tray = startLiveTray(display, bus, false);
    ASSERT_TRUE(tray->printed("tray: ready"));
    std::optional<QRect> icon;
    ASSERT_TRUE(pumpUntil([&] { return (icon = iconInTrayer(display)).has_value(); }));
    testing::TestXClient client(display);
    ASSERT_TRUE(client.connected());

    clickAt(client, icon->center());
    ASSERT_TRUE(tray->printed("tray: popover 1"));
    // "tray: at x y w h in sw sh"
    static const QRegularExpression at(R"(tray: at (-?\d+) (-?\d+) (\d+) (\d+) in (\d+) (\d+))");
    const QRegularExpressionMatch match = at.match(QString::fromUtf8(tray->output()));
    ASSERT_TRUE(match.hasMatch()) << tray->output().constData();
    const QRect popover(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt(), match.captured(4).toInt());
    const QRect screen(0, 0, match.captured(5).toInt(), match.captured(6).toInt());
    EXPECT_TRUE(screen.contains(popover)) << tray->output().constData();
    // Next to the icon: touching its row, and reaching over its column where the screen allows.
    EXPECT_TRUE(popover.top() == icon->bottom() + 1 || popover.bottom() == icon->top() - 1 ||
                popover.top() == 0)
        << tray->output().constData();
    EXPECT_LE(std::abs(popover.left() - icon->left()), MenuBarPopover::kWidth);

    clickAt(client, icon->center());
    EXPECT_TRUE(tray->printed("tray: popover 0"));
}

// The tray process of the tests above: started by them only, with the xcb platform.
TEST(LiveTrayProcess, DISABLED_RunsTheLiveTrayUntilKilled) {
    AppStateHarness harness;
    if (qEnvironmentVariableIsSet(kSignedInVariable)) {
        harness.secrets->set("tray-token", AccountService::kTokenKey);
    }
    AppState& state = harness.make();
    state.installOpenDashboardAction();
    state.start();
    harness.settle();
    TrayIcon tray(state, TrayHostWatcher::forSession());
    LiveTray live(state, tray);
    const auto say = [](const std::string& line) {
        std::fputs(("tray: " + line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    bool popoverShown = false;
    int opens = 0;
    std::string session = "closed";
    bool sprint = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The engine's queue runs by hand in the harness.
        harness.settle();
        const bool shown = live.popover().isVisible();
        if (shown != popoverShown) {
            popoverShown = shown;
            if (shown) {
                const QRect at = live.popover().frameGeometry();
                const QRect screen = live.popover().screen()->geometry();
                say("at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                    std::to_string(at.width()) + " " + std::to_string(at.height()) + " in " +
                    std::to_string(screen.width()) + " " + std::to_string(screen.height()));
            }
            say(std::string("popover ") + (shown ? "1" : "0"));
        }
        if (harness.dashboard->opens != opens) {
            opens = harness.dashboard->opens;
            say("opened " + std::to_string(opens));
        }
        const TrackingSnapshot& snapshot = state.tracking().snapshot();
        const std::string now = !snapshot.isSessionOpen()                ? "closed"
                                : snapshot.state == SessionState::paused ? "paused"
                                                                         : "open";
        if (now != session) {
            session = now;
            say("session " + session);
        }
        if (state.sprint().snapshot().isActive != sprint) {
            sprint = state.sprint().snapshot().isActive;
            say(std::string("sprint ") + (sprint ? "1" : "0"));
        }
    });
    watch.start(20);
    QTimer::singleShot(0, [&] { say("ready"); });
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::app
