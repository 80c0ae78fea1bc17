#pragma once

// The signed-in window on a real accessibility bus, for the tests that listen to it as a screen
// reader does. The window runs as a child process of the test executable on the private laptop
// display, with an AT-SPI bus of its own on the private session bus; the tests drive it by real
// keys and listen to the events Qt's bridge sends, as Orca does.
//
// The window alone is a disabled test (BusWindow.cpp), run on purpose by BusWindow and by
// tools/hear.sh, with QT_QPA_PLATFORM=xcb, DISPLAY, DBUS_SESSION_BUS_ADDRESS and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 set, QUORVANE_BUS_SECTION naming the section (e.g.
// settings) and QUORVANE_BUS_UNTIL a file whose appearance ends it:
//   app_tests --gtest_also_run_disabled_tests --gtest_filter='AccessibilityBusWindow.DISABLED_*'

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TrayDesktop.h"
#include "app/support/AtspiListener.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"

namespace lexmoor::testing::accessibility_bus {

using atspi::AtspiListener;
using atspi::Object;
using atspi::Role;
using atspi::State;

inline constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// X keysyms of the keys the tests press.
inline constexpr std::uint32_t kTab = 0xff09;
inline constexpr std::uint32_t kReturn = 0xff0d;
inline constexpr std::uint32_t kSpace = 0x20;
inline constexpr std::uint32_t kRight = 0xff53;
inline constexpr std::uint32_t kDown = 0xff54;

// A signed-in window in a child process on the private laptop display, with an AT-SPI bus of
// its own on the private session bus, and an ear on that bus. Everything it starts ends with it.
class BusWindow {
  public:
    // `section` names the section the window shows (QUORVANE_BUS_SECTION); `windowTest` is the
    // gtest filter of the disabled test that shows it, for a test with a window of its own.
    explicit BusWindow(const char* section,
                       const char* windowTest = "AccessibilityBusWindow.DISABLED_*") {
        std::string reason;
        const auto display = PlatformHarness::instance().laptopDisplay(reason);
        if (!display) {
            failure_ = reason;
            return;
        }
        const auto session = PlatformHarness::instance().sessionBus(reason);
        if (!session) {
            failure_ = reason;
            return;
        }
        // No display for it: it would leave the bus's address on the root window that the other
        // tests' windows share, after it is gone.
        QProcessEnvironment launcherEnvironment = QProcessEnvironment::systemEnvironment();
        launcherEnvironment.remove(QStringLiteral("DISPLAY"));
        launcherEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                   QString::fromStdString(*session));
        // Without a display the launcher puts its bus's socket at one path under the runtime
        // folder: a test process beside this one would take it over.
        launcherEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch_.path());
        launcher_.setProcessEnvironment(launcherEnvironment);
        launcher_.setStandardOutputFile(QProcess::nullDevice());
        launcher_.setStandardErrorFile(QProcess::nullDevice());
        launcher_.start(QString::fromLatin1(kBusLauncher),
                        {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1"),
                         QStringLiteral("--screen-reader=1")});
        if (!launcher_.waitForStarted()) {
            failure_ = std::string(kBusLauncher) +
                       " did not start (tools/install-deps.sh installs at-spi2-core)";
            return;
        }
        ear_ = std::make_unique<AtspiListener>(*session, testing::kGenerousTimeout);
        if (!ear_->failure().empty()) {
            failure_ = ear_->failure();
            return;
        }

        // This executable again, running the disabled test above on the display and the bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            // A shard of the sanitizer build's run would otherwise run none of it.
            if (name.startsWith(QStringLiteral("GTEST_"))) {
                environment.remove(name);
            }
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(*display));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromStdString(*session));
        // Qt finds the accessibility bus as on a desktop, through org.a11y.Bus on the session
        // bus (Qt 6.4 misses the bus given by AT_SPI_BUS_ADDRESS: it announces it before it
        // listens).
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUORVANE_BUS_SECTION"), QString::fromLatin1(section));
        environment.insert(QStringLiteral("QUORVANE_BUS_UNTIL"), doneFile());
        environment.insert(QStringLiteral("QUORVANE_BUS_HEARD"), heardFile());
        window_.emplace(
            QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=") + QString::fromLatin1(windowTest)},
            environment, true);
        if (!window_->printed("window shown")) {
            failure_ = "the window did not show:\n" + window_->output().toStdString();
            return;
        }
        // The bridge is up once it tells where the focus is.
        if (!ear_->waitUntil([this] { return ear_->focusSince(0).has_value(); },
                             testing::kGenerousTimeout, pump())) {
            failure_ = "no focus report from the window on the accessibility bus; heard " +
                       std::to_string(ear_->events().size()) + " events";
            for (std::size_t index = 0; index < std::min<std::size_t>(ear_->events().size(), 8);
                 ++index) {
                failure_ += "\n  " + atspi::describe(ear_->events()[index]);
            }
            return;
        }
        // The window stops telling its focus again before the keys start.
        QFile heard(heardFile());
        heard.open(QIODevice::WriteOnly);
        heard.close();
        if (!window_->printed("focus heard")) {
            failure_ = "the window did not stop reporting its focus";
            return;
        }
        // The first report may be of a focus the window has since moved on from (a report of
        // its activation heard late, or the list before its row): the tests start from the
        // focus it holds.
        if (!ear_->waitUntil([this] { return heldAndLast(0).has_value(); },
                             testing::kGenerousTimeout, pump())) {
            failure_ = "the last focus heard from the window is not where its focus is";
            return;
        }
        keyboard_ = std::make_unique<TestXClient>(*display);
        if (!keyboard_->connected()) {
            failure_ = "cannot reach the display " + *display;
        }
    }

    ~BusWindow() {
        if (window_) {
            QFile done(doneFile());
            done.open(QIODevice::WriteOnly);
            done.close();
            if (window_->isRunning()) {
                window_->exitStatus();
            }
            window_->end();
        }
        keyboard_.reset();
        ear_.reset();
        if (launcher_.state() != QProcess::NotRunning) {
            // It ends its bus, and the registry with it.
            launcher_.terminate();
            if (!launcher_.waitForFinished(5000)) {
                launcher_.kill();
                launcher_.waitForFinished();
            }
        }
    }

    BusWindow(const BusWindow&) = delete;
    BusWindow& operator=(const BusWindow&) = delete;

    const std::string& failure() const { return failure_; }
    AtspiListener& ear() { return *ear_; }
    // The event the last key press began with.
    std::size_t lastPress() const { return lastPress_; }

    // Presses a key on the display (through XTEST, as a keyboard does).
    void press(std::uint32_t keysym) {
        lastPress_ = ear_->events().size();
        keyboard_->tap(keyboard_->keycodeFor(keysym));
    }

    // Presses a key and returns what the screen reader then hears has the focus; absent when
    // no focus report follows.
    std::optional<Object> pressForFocus(std::uint32_t keysym) {
        // Every key pressed here moves the focus: a late repeat of the focus the last key gave,
        // as a busy machine lets it arrive after this press, is not this key's answer.
        const std::optional<Object> before = ear_->focusSince(0);
        press(keysym);
        const std::size_t from = lastPress_;
        // Nor is a report the window has already moved on from (a list's, before its row's).
        const auto answered = [&] {
            const std::optional<Object> now = heldAndLast(from);
            return now.has_value() && now != before;
        };
        if (!ear_->waitUntil(answered, testing::kGenerousTimeout, pump())) {
            return std::nullopt;
        }
        settle();
        // Events of the same turn may have moved it on once more.
        if (!ear_->waitUntil(answered, testing::kGenerousTimeout, pump())) {
            return std::nullopt;
        }
        return ear_->focusSince(from);
    }

    // Presses Tab until the focus reaches an object `wanted` accepts, at most `most` times;
    // `trail` says where each press went.
    std::optional<Object> tabTo(const std::function<bool(const Object&)>& wanted, int most,
                                std::string& trail) {
        for (int count = 0; count < most; ++count) {
            const std::optional<Object> focused = pressForFocus(kTab);
            if (!focused) {
                trail += " | (no focus report)";
                return std::nullopt;
            }
            trail += " | " + ear_->name(*focused);
            if (wanted(*focused)) {
                return focused;
            }
        }
        return std::nullopt;
    }

    // Waits until `done` holds, reading the bus and running this process's loop.
    bool waitUntil(const std::function<bool()>& done) {
        return ear_->waitUntil(done, testing::kGenerousTimeout, pump());
    }

    // Runs until the window has answered a question asked after everything it sent so far: the
    // events a key caused in the same turn of its loop have then arrived.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            if (const auto focused = ear_->focusSince(0)) {
                ear_->name(*focused);
            }
            ear_->poll();
        }
    }

  private:
    // Whether `object` says it has the focus now, as a screen reader asking it would hear.
    bool holdsFocus(const std::optional<Object>& object) {
        return object.has_value() && ear_->has(*object, State::focused);
    }

    // The last focus heard since event `from`, when it still holds the focus and no later one
    // came ahead of its answer. The window sends its events and its answers in one order, but
    // the ear reads the events that came before an answer only at its next poll: a start-up
    // burst (the onboarding dialog closing, the focus coming back) is still queued behind the
    // one asked about, and would be heard only after the next key.
    std::optional<Object> heldAndLast(std::size_t from) {
        const std::optional<Object> focus = ear_->focusSince(from);
        if (!holdsFocus(focus)) {
            return std::nullopt;
        }
        ear_->poll();
        return ear_->focusSince(from) == focus ? focus : std::nullopt;
    }

    QString doneFile() const { return scratch_.filePath(QStringLiteral("done")); }
    QString heardFile() const { return scratch_.filePath(QStringLiteral("heard")); }
    static std::function<void()> pump() {
        return [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
    }

    std::string failure_;
    QTemporaryDir scratch_;
    QProcess launcher_;
    std::unique_ptr<AtspiListener> ear_;
    std::optional<tray::DesktopProgram> window_;
    std::unique_ptr<TestXClient> keyboard_;
    std::size_t lastPress_ = 0;
};

// For a window test run by BusWindow: says "window shown", then runs the loop, calling `settle`
// each turn, until the file QUORVANE_BUS_UNTIL names appears. Until QUORVANE_BUS_HEARD appears it
// repeats the focus report each second, since the bridge may join the bus after the first one.
void runUntilTold(const std::function<void()>& settle);

// The texts joined by commas, to show in a failure.
std::string joined(const std::vector<std::string>& texts);

// The events since `from` that `object` sent, in order, to show in a failure.
std::string eventsOf(const AtspiListener& ear, std::size_t from, const Object& object);

// Whether `object` is called `name`, by its own name or by a label tied to it.
bool calledBy(AtspiListener& ear, const Object& object, const std::string& name);

// What a screen reader says of where `object` is as the focus arrives on it from another part
// of the window: its own name, then the names of the named tool bars, groups and page tabs
// around it, nearest first (Orca speaks these as the focus's context; sections and fillers it
// passes over).
std::vector<std::string> heardOnArrival(AtspiListener& ear, const Object& object);

// The nearest ancestor of `object` heard as a tool bar, if any.
std::optional<Object> toolBarAround(AtspiListener& ear, const Object& object);

}  // namespace lexmoor::testing::accessibility_bus
