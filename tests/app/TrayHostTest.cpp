#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/TrayDesktop.h"
#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"
#include "shell/linux/TrayHostWatcher.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {
namespace {

using testing::AppStateHarness;
using namespace testing::tray;

// This test program again, running only the tray below on the private display and bus.
std::unique_ptr<DesktopProgram> startTrayProcess(const std::string& display,
                                                 const std::string& bus) {
    return std::make_unique<DesktopProgram>(
        QCoreApplication::applicationFilePath(),
        QStringList{"--gtest_also_run_disabled_tests",
                    "--gtest_filter=TrayProcess.DISABLED_RunsTheTrayUntilKilled"},
        display, bus);
}

TEST(TrayHostWatching, TrayerTakingAndLeavingTheSelectionIsAHostChange) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    testing::qtTestApplication();
    TrayHostWatcher watcher(QDBusConnection(QString()), display);
    int changes = 0;
    QObject::connect(&watcher, &TrayHostWatcher::hostChanged, [&] { ++changes; });
    EXPECT_FALSE(watcher.hasHost());

    DesktopProgram trayer("trayer", {}, display);
    ASSERT_TRUE(trayer.started()) << "trayer is installed by tools/install-deps.sh";
    ASSERT_TRUE(pumpUntil([&] { return watcher.hasXEmbedTray(); }));
    EXPECT_GE(changes, 1);

    const int beforeEnd = changes;
    trayer.end();
    ASSERT_TRUE(pumpUntil([&] { return !watcher.hasXEmbedTray(); }));
    EXPECT_GT(changes, beforeEnd);
}

// A watcher alone is no host: the tray needs its answer, or its signal, that one is registered.
TEST(TrayHostWatching, AStatusNotifierHostCountsOnceTheWatcherSaysOneIsRegistered) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    TrayHostWatcher watcher(QDBusConnection::connectToBus(QString::fromStdString(bus), "watching"),
                            std::nullopt);
    int changes = 0;
    QObject::connect(&watcher, &TrayHostWatcher::hostChanged, [&] { ++changes; });
    EXPECT_EQ(watcher.isStatusNotifierHostRegistered(), false);

    {
        FakeStatusNotifierWatcher host(bus, /*withHost=*/false);
        ASSERT_TRUE(host.service.ready());
        ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
        EXPECT_TRUE(watcher.hasStatusNotifierWatcher());
        EXPECT_EQ(watcher.isStatusNotifierHostRegistered(), false);
        EXPECT_FALSE(watcher.hasHost());

        host.registerHost();
        ASSERT_TRUE(pumpUntil([&] { return changes == 2; }));
        EXPECT_EQ(watcher.isStatusNotifierHostRegistered(), true);
        EXPECT_TRUE(watcher.hasHost());
    }
    ASSERT_TRUE(pumpUntil([&] { return changes == 3; }));
    EXPECT_FALSE(watcher.hasStatusNotifierWatcher());
    EXPECT_EQ(watcher.isStatusNotifierHostRegistered(), false);

    // Already there at construction: known at once, since the icon is made right after.
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());
    TrayHostWatcher late(QDBusConnection::connectToBus(QString::fromStdString(bus), "late"),
                         std::nullopt);
    EXPECT_EQ(late.isStatusNotifierHostRegistered(), true);
}

TEST(TrayOnTheDesktop, TheIconIsEmbeddedInTrayer) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    TrayHostWatcher watcher(QDBusConnection(QString()), display);
    DesktopProgram trayer("trayer", {}, display);
    ASSERT_TRUE(trayer.started()) << "trayer is installed by tools/install-deps.sh";
    ASSERT_TRUE(pumpUntil([&] { return watcher.hasXEmbedTray(); }));

    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(tray->printed("tray: available 1"));
    EXPECT_TRUE(pumpUntil([&] { return isInTrayersPanel(display); }));
}

TEST(TrayOnTheDesktop, AStatusNotifierHostGetsOurItemAndItsMenuDrivesTheApplication) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());

    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(host.items.waitFor(1));
    ASSERT_TRUE(tray->printed("tray: available 1"));
    const std::string item = host.items.values().front();

    // Our own item, not the toolkit's (which would name itself after the test program).
    const QByteArray properties =
        busCall(bus, item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.GetAll",
                {"string:org.kde.StatusNotifierItem"})
            .simplified();
    for (const char* property :
         {R"(string "Id" variant string "quorvane")", R"(string "Title" variant string "Quorvane")",
          R"(string "Category" variant string "ApplicationStatus")",
          R"(string "Status" variant string "Active")",
          R"(string "ItemIsMenu" variant boolean false)",
          R"(string "Menu" variant object path "/MenuBar")"}) {
        SCOPED_TRACE(property);
        EXPECT_TRUE(properties.contains(property)) << properties.constData();
    }
    // The picture travels in the item: 16 × 16 is the first of its sizes.
    EXPECT_TRUE(properties.contains(
        R"(string "IconPixmap" variant array [ struct { int32 16 int32 16 array of bytes [)"))
        << properties.constData();

    // The toolkit leaves out, without a word, any member whose types it cannot send.
    const struct {
        const char* path;
        std::vector<const char*> members;
    } interfaces[] = {
        {"/StatusNotifierItem",
         {R"(method name="Activate")", R"(method name="SecondaryActivate")",
          R"(method name="ContextMenu")", R"(method name="Scroll")",
          R"x(property name="IconPixmap" type="a(iiay)")x",
          R"x(property name="ToolTip" type="(sa(iiay)ss)")x", R"(signal name="NewStatus")"}},
        {"/MenuBar",
         {R"(method name="GetLayout")", R"x(type="(ia{sv}av)")x",
          R"(method name="GetGroupProperties")", R"(method name="GetProperty")",
          R"(method name="Event")", R"(method name="EventGroup")", R"(method name="AboutToShow")",
          R"(method name="AboutToShowGroup")", R"(signal name="ItemsPropertiesUpdated")",
          R"(signal name="LayoutUpdated")", R"(property name="Version" type="u")"}},
    };
    for (const auto& interface : interfaces) {
        const QByteArray description = busCall(
            bus, item, interface.path, "org.freedesktop.DBus.Introspectable.Introspect", {});
        for (const char* member : interface.members) {
            SCOPED_TRACE(member);
            EXPECT_TRUE(description.contains(member)) << description.constData();
        }
    }

    const auto layout = [&] {
        return busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                       {"int32:0", "int32:-1", "array:string:"});
    };
    const QByteArray before = layout();
    for (const char* label : {"Open Dashboard", "Start Session", "Quit Quorvane"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(before.contains(label)) << before.constData();
    }

    EXPECT_FALSE(busCall(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate",
                         {"int32:0", "int32:0"})
                     .isNull());
    EXPECT_TRUE(tray->printed("tray: opened 1"));

    // The host learns of the new label without asking.
    DesktopProgram monitor(
        "dbus-monitor",
        {"--address", QString::fromStdString(bus),
         "type='signal',interface='com.canonical.dbusmenu',member='ItemsPropertiesUpdated'"},
        display);
    ASSERT_TRUE(monitor.started());
    ASSERT_TRUE(monitor.shows("member=NameAcquired"));
    const int start = itemIdOf(before, "Start Session");
    ASSERT_GT(start, 0) << before.constData();
    EXPECT_FALSE(busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.Event",
                         {"int32:" + QString::number(start), "string:clicked", "variant:int32:0",
                          "uint32:0"})
                     .isNull());
    EXPECT_TRUE(tray->printed("tray: session 1"));
    EXPECT_TRUE(monitor.shows(R"(string "Stop Session")")) << monitor.output().constData();
    const QByteArray after = layout();
    EXPECT_TRUE(after.contains("Stop Session")) << after.constData();
    EXPECT_FALSE(after.contains("Start Session")) << after.constData();
    EXPECT_EQ(itemIdOf(after, "Stop Session"), start);

    // Opening the menu counts as becoming active, once per showing however the host says it.
    const auto event = [&](const char* name) {
        return busCall(
            bus, item, "/MenuBar", "com.canonical.dbusmenu.Event",
            {"int32:0", QStringLiteral("string:") + name, "variant:int32:0", "uint32:0"});
    };
    EXPECT_TRUE(busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.AboutToShow", {"int32:0"})
                    .contains("boolean false"));
    event("opened");
    event("closed");
    event("opened");
    EXPECT_TRUE(tray->printed("tray: active 2"));
    // Everything before a second click has been handled once it is reported.
    busCall(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate",
            {"int32:0", "int32:0"});
    EXPECT_TRUE(tray->printed("tray: opened 2"));
    EXPECT_FALSE(tray->output().contains("tray: active 3")) << tray->output().constData();

    // An id that names nothing is refused, never a crash.
    EXPECT_TRUE(busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                        {"int32:9999", "int32:-1", "array:string:"})
                    .isNull());
    EXPECT_TRUE(tray->printed("tray: session 1"));
}

TEST(TrayOnTheDesktop, AStatusNotifierHostAppearingAfterLaunchGetsTheItem) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(tray->printed("tray: available 0"));

    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());
    ASSERT_TRUE(host.items.waitFor(1));
    EXPECT_TRUE(tray->printed("tray: available 1"));
}

// The toolkit's icon settles on one protocol for the process; ours must not get stuck with it,
// nor show twice.
TEST(TrayOnTheDesktop, TheIconMovesBetweenTrayerAndAStatusNotifierHostAndNeverShowsTwice) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    TrayHostWatcher watcher(QDBusConnection(QString()), display);
    DesktopProgram trayer("trayer", {}, display);
    ASSERT_TRUE(trayer.started()) << "trayer is installed by tools/install-deps.sh";
    ASSERT_TRUE(pumpUntil([&] { return watcher.hasXEmbedTray(); }));

    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(tray->printed("tray: available 1"));
    ASSERT_TRUE(pumpUntil([&] { return isInTrayersPanel(display); }));

    {
        FakeStatusNotifierWatcher host(bus);
        ASSERT_TRUE(host.service.ready());
        ASSERT_TRUE(host.items.waitFor(1));
        // The XEmbed icon went before the item was offered.
        EXPECT_FALSE(isInTrayersPanel(display));
    }
    EXPECT_TRUE(pumpUntil([&] { return isInTrayersPanel(display); }));
    EXPECT_FALSE(tray->output().contains("tray: available 0"));
}

TEST(TrayOnTheDesktop, AHostAppearingAfterLaunchGetsTheIcon) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(tray->printed("tray: available 0"));

    DesktopProgram trayer("trayer", {}, display);
    ASSERT_TRUE(trayer.started()) << "trayer is installed by tools/install-deps.sh";
    EXPECT_TRUE(tray->printed("tray: available 1"));
    EXPECT_TRUE(pumpUntil([&] { return isInTrayersPanel(display); }));
}

// The tray process of the tests above: started by them only, with the xcb platform.
TEST(TrayProcess, DISABLED_RunsTheTrayUntilKilled) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.installOpenDashboardAction();
    state.start();
    harness.settle();
    TrayIcon tray(state, TrayHostWatcher::forSession());
    const auto say = [](const std::string& line) {
        std::fputs(("tray: " + line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    say(std::string("available ") + (tray.isTrayAvailable() ? "1" : "0"));
    QObject::connect(&tray, &TrayIcon::trayAvailabilityChanged, [&](bool available) {
        say(std::string("available ") + (available ? "1" : "0"));
    });
    int opens = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The engine's queue runs by hand in the harness.
        harness.settle();
        if (harness.dashboard->opens != opens) {
            opens = harness.dashboard->opens;
            say("opened " + std::to_string(opens));
        }
    });
    watch.start(20);
    int sessions = 0;
    QObject::connect(&state.tracking(), &TrackingModel::snapshotChanged, [&] {
        if (state.tracking().snapshot().isSessionOpen()) {
            say("session " + std::to_string(++sessions));
        }
    });
    int activations = 0;
    QObject::connect(&state, &AppState::permissionStatusesChanged,
                     [&] { say("active " + std::to_string(++activations)); });
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::app
