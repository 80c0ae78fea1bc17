#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/AppStateHarness.h"
#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"
#include "shell/linux/TrayHostWatcher.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {
namespace {

using testing::AppStateHarness;

// Runs the event loop until `done` holds; false after the generous timeout.
bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(testing::kGenerousTimeout).count();
    while (!done()) {
        if (elapsed.elapsed() > limit) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A program on the private display, ended with the test.
class DesktopProgram {
  public:
    DesktopProgram(const QString& program, const QStringList& arguments, const std::string& display,
                   const std::string& bus = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        if (!bus.empty()) {
            environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        }
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += process_.readAllStandardOutput(); });
        process_.start(program, arguments);
    }
    ~DesktopProgram() { end(); }

    bool started() { return process_.waitForStarted(); }
    bool printed(const QByteArray& line) {
        return pumpUntil([&] { return output_.contains(line + '\n'); });
    }
    void end() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

  private:
    QProcess process_;
    QByteArray output_;
};

// This test program again, running only the tray below on the private display and bus.
std::unique_ptr<DesktopProgram> startTrayProcess(const std::string& display,
                                                 const std::string& bus) {
    return std::make_unique<DesktopProgram>(
        QCoreApplication::applicationFilePath(),
        QStringList{"--gtest_also_run_disabled_tests",
                    "--gtest_filter=TrayProcess.DISABLED_RunsTheTrayUntilKilled"},
        display, bus);
}

// A StatusNotifierWatcher that accepts every item and says a host is registered.
struct FakeStatusNotifierWatcher {
    explicit FakeStatusNotifierWatcher(const std::string& bus)
        : service(bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                  [this](sd_bus_message* call) { return handle(call); }) {}

    int handle(sd_bus_message* call) {
        const std::string member = sd_bus_message_get_member(call);
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(call, &reply);
        if (member == "RegisterStatusNotifierItem") {
            const char* item = "";
            sd_bus_message_read(call, "s", &item);
            std::string service = item;
            if (service.empty() || service.front() == '/') {
                service = sd_bus_message_get_sender(call);
            }
            items.add(service);
        } else if (member == "Get") {
            const char* interface = nullptr;
            const char* property = nullptr;
            sd_bus_message_read(call, "ss", &interface, &property);
            if (std::string(property) == "ProtocolVersion") {
                sd_bus_message_append(reply, "v", "i", 0);
            } else if (std::string(property) == "RegisteredStatusNotifierItems") {
                sd_bus_message_append(reply, "v", "as", 0);
            } else {
                sd_bus_message_append(reply, "v", "b", 1);
            }
        } else if (member == "Introspect") {
            // A proxy of the watcher reads its properties only once they are declared.
            sd_bus_message_append(
                reply, "s",
                R"(<node><interface name="org.kde.StatusNotifierWatcher">)"
                R"(<method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>)"
                R"(<method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>)"
                R"(<property name="RegisteredStatusNotifierItems" type="as" access="read"/>)"
                R"(<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>)"
                R"(<property name="ProtocolVersion" type="i" access="read"/>)"
                R"(</interface></node>)");
        } else if (member == "GetAll") {
            sd_bus_message_append(reply, "a{sv}", 2, "IsStatusNotifierHostRegistered", "b", 1,
                                  "ProtocolVersion", "i", 0);
        }
        const int sent = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return sent;
    }

    testing::Reports<std::string> items;
    testing::FakeBusService service;
};

// What a client of the private bus prints for a call; empty when it failed.
QByteArray busCall(const std::string& bus, const std::string& destination, const char* path,
                   const char* method, const QStringList& arguments) {
    QProcess call;
    call.start(
        "dbus-send",
        QStringList{QStringLiteral("--bus=") + QString::fromStdString(bus), "--print-reply",
                    QStringLiteral("--dest=") + QString::fromStdString(destination), path, method} +
            arguments);
    // The tray answers from this process's loop only when the call runs in another process.
    return pumpUntil([&] { return call.state() == QProcess::NotRunning; }) && call.exitCode() == 0
               ? call.readAllStandardOutput()
               : QByteArray();
}

// The lines of `xwininfo -tree` below the window whose line holds `window`.
QByteArray windowsBelow(const QByteArray& tree, const QByteArray& window) {
    QByteArray below;
    qsizetype depth = -1;
    for (const QByteArray& line : tree.split('\n')) {
        const qsizetype indent = line.indexOf(line.trimmed());
        if (depth >= 0) {
            if (indent <= depth && !line.trimmed().isEmpty()) {
                break;
            }
            below += line + '\n';
        } else if (line.contains(window)) {
            depth = indent;
        }
    }
    return below;
}

// Whether a window of the tray process sits in trayer's panel: the icon's window is
// reparented there when embedded.
bool isInTrayersPanel(const std::string& display) {
    const QByteArray name =
        '"' + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '"';
    QProcess tree;
    tree.start("xwininfo", {"-display", QString::fromStdString(display), "-root", "-tree"});
    tree.waitForFinished();
    return windowsBelow(tree.readAllStandardOutput(), R"("panel": ("panel" "trayer"))")
        .contains(name);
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

TEST(TrayHostWatching, AStatusNotifierWatcherAppearingIsAHostChange) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    TrayHostWatcher watcher(QDBusConnection::connectToBus(QString::fromStdString(bus), "watching"),
                            std::nullopt);
    int changes = 0;
    QObject::connect(&watcher, &TrayHostWatcher::hostChanged, [&] { ++changes; });
    EXPECT_FALSE(watcher.hasStatusNotifierWatcher());

    {
        FakeStatusNotifierWatcher host(bus);
        ASSERT_TRUE(host.service.ready());
        ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
        EXPECT_TRUE(watcher.hasStatusNotifierWatcher());
    }
    ASSERT_TRUE(pumpUntil([&] { return changes == 2; }));
    EXPECT_FALSE(watcher.hasStatusNotifierWatcher());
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

TEST(TrayOnTheDesktop, AStatusNotifierHostGetsTheItemAndItsMenu) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());

    auto tray = startTrayProcess(display, bus);
    ASSERT_TRUE(host.items.waitFor(1));
    const std::string item = host.items.values().front();

    const QByteArray layout = busCall(bus, item, "/MenuBar", "com.canonical.dbusmenu.GetLayout",
                                      {"int32:0", "int32:-1", "array:string:"});
    for (const char* label : {"Open Dashboard", "Start Session", "Quit Quorvane"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(layout.contains(label)) << layout.constData();
    }

    EXPECT_FALSE(busCall(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate",
                         {"int32:0", "int32:0"})
                     .isNull());
    EXPECT_TRUE(tray->printed("tray: opened 1"));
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
        if (harness.dashboard->opens != opens) {
            opens = harness.dashboard->opens;
            say("opened " + std::to_string(opens));
        }
    });
    watch.start(20);
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::app
