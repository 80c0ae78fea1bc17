// What a screen reader receives over the real accessibility bus. The window runs as a child
// process of this executable on the private laptop display, with an AT-SPI bus of its own on the
// private session bus; the tests drive it by real keys and listen to the events Qt's bridge
// sends, as Orca does. Nothing here is skipped under the sanitizers: the window is this same
// executable, so that build runs it too.
//
// The window alone is a disabled test, run on purpose by these tests and by tools/hear.sh, with
// QT_QPA_PLATFORM=xcb, DISPLAY, DBUS_SESSION_BUS_ADDRESS and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
// set, QUORVANE_BUS_SECTION naming the section (e.g. settings) and QUORVANE_BUS_UNTIL a file
// whose appearance ends it:
//   app_tests --gtest_also_run_disabled_tests --gtest_filter='AccessibilityBusWindow.DISABLED_*'

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "app/support/AtspiListener.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"

namespace lexmoor::testing {
namespace {
namespace accessibility_bus {

using app::SidebarSection;
using namespace section_tour;

// How long the window stays up when no end file appears: long enough to listen by hand.
constexpr qint64 kWindowLimitMilliseconds = 30 * 60 * 1000;

// The section named by QUORVANE_BUS_SECTION (its identifier, as the sidebar's tables name it),
// else the first one.
std::optional<SidebarSection> sectionFromEnvironment() {
    const QByteArray name = qgetenv("QUORVANE_BUS_SECTION").trimmed().toLower();
    if (name.isEmpty()) {
        return allCases<SidebarSection>().front();
    }
    for (const SidebarSection section : allCases<SidebarSection>()) {
        if (name == QByteArray(id(section).data(), static_cast<qsizetype>(id(section).size()))) {
            return section;
        }
    }
    return std::nullopt;
}

// The signed-in window over the fixture's history, shown and active on the section the
// environment names, until the file QUORVANE_BUS_UNTIL names appears. Its standard output says
// "window shown" once the window is active, for whoever started it to go on.
TEST(AccessibilityBusWindow, DISABLED_ShowsTheWindowUntilTold) {
    qtTestApplication();
    pinFonts();
    const std::optional<SidebarSection> section = sectionFromEnvironment();
    ASSERT_TRUE(section.has_value())
        << "unknown section " << qgetenv("QUORVANE_BUS_SECTION").toStdString();
    TourRig rig({Place::section, *section, AppAppearance::light});
    ASSERT_NE(rig.window(), nullptr);
    // The fresh account's welcome sheet would stand over the window and take its keys.
    rig.state().completeOnboarding();
    rig.settle();
    rig.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window()));
    std::fputs("window shown\n", stdout);
    std::fflush(stdout);

    const QString until = QString::fromLocal8Bit(qgetenv("QUORVANE_BUS_UNTIL"));
    const QString heard = QString::fromLocal8Bit(qgetenv("QUORVANE_BUS_HEARD"));
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer look;
    int ticks = 0;
    bool told = heard.isEmpty();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        // What the keys change (a setting saved, a page loaded) goes through the engine's queue.
        rig.settle();
        // The bridge joins the accessibility bus in the background: the focus report of the
        // window's activation may go out before anyone hears it. It is told again, each second,
        // until the listener says it heard one.
        if (!told && QFileInfo::exists(heard)) {
            told = true;
            std::fputs("focus heard\n", stdout);
            std::fflush(stdout);
        } else if (!told && ++ticks % 20 == 0 && QApplication::focusWidget() != nullptr) {
            QAccessibleEvent focus(QApplication::focusWidget(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        if ((!until.isEmpty() && QFileInfo::exists(until)) ||
            elapsed.elapsed() > kWindowLimitMilliseconds) {
            loop.quit();
        }
    });
    look.start(50);
    loop.exec();
}

// --- The window on the bus, heard ---

using atspi::AtspiListener;
using atspi::Object;
using atspi::Role;
using atspi::State;

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// X keysyms of the keys the tests press.
constexpr std::uint32_t kTab = 0xff09;
constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kRight = 0xff53;
constexpr std::uint32_t kDown = 0xff54;

// A signed-in window in a child process on the private laptop display, with an AT-SPI bus of
// its own on the private session bus, and an ear on that bus. Everything it starts ends with it.
class BusWindow {
  public:
    explicit BusWindow(const char* section) {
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
        window_.emplace(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--gtest_also_run_disabled_tests"),
                                    QStringLiteral("--gtest_filter=AccessibilityBusWindow.*")},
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
        if (!ear_->waitUntil(
                [&] {
                    const std::optional<Object> now = ear_->focusSince(from);
                    return now.has_value() && now != before;
                },
                testing::kGenerousTimeout, pump())) {
            return std::nullopt;
        }
        settle();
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

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

// The events since `from` that `object` sent, in order, to show in a failure.
std::string eventsOf(const AtspiListener& ear, std::size_t from, const Object& object) {
    std::string out;
    for (std::size_t index = from; index < ear.events().size(); ++index) {
        if (ear.events()[index].source == object) {
            out += "\n  " + atspi::describe(ear.events()[index]);
        }
    }
    return out;
}

// Whether `object` is called `name`, by its own name or by a label tied to it.
bool calledBy(AtspiListener& ear, const Object& object, const std::string& name) {
    if (ear.name(object) == name) {
        return true;
    }
    const std::vector<std::string> labels = ear.labels(object);
    return std::find(labels.begin(), labels.end(), name) != labels.end();
}

// A field's focus event reaches the screen reader before its caret and selection events: a
// reader that hears of a caret or selection in an object it has not moved to yet moves there
// silently and takes the focus event that follows as old news.
TEST(AccessibilityBus, TabOntoATextFieldReportsTheFocusBeforeItsCaretOrSelection) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> field = window.tabTo(
        [&](const Object& object) {
            const std::optional<Role> role = ear.role(object);
            return (role == Role::text || role == Role::entry) &&
                   calledBy(ear, object, "Display name");
        },
        80, trail);
    ASSERT_TRUE(field.has_value()) << "Tab never reached Display name:" << trail;

    std::optional<std::size_t> focus;
    std::optional<std::size_t> caretOrSelection;
    for (std::size_t index = window.lastPress(); index < ear.events().size(); ++index) {
        const atspi::Event& event = ear.events()[index];
        if (event.source != *field) {
            continue;
        }
        if (!focus && ((event.name == "object:state-changed:focused" && event.detail1 == 1) ||
                       event.name == "focus:")) {
            focus = index;
        }
        if (!caretOrSelection && (event.name == "object:text-caret-moved" ||
                                  event.name == "object:text-selection-changed")) {
            caretOrSelection = index;
        }
    }
    ASSERT_TRUE(focus.has_value()) << eventsOf(ear, window.lastPress(), *field);
    if (caretOrSelection) {
        EXPECT_LT(*focus, *caretOrSelection)
            << "the field's events, in order:" << eventsOf(ear, window.lastPress(), *field);
    }
}

// A closed picker's value, read as Orca reads it, is its current choice, and follows the arrows
// that change it while it stays closed.
TEST(AccessibilityBus, APickerSaysItsValueAsOrcaReadsIt) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> picker = window.tabTo(
        [&](const Object& object) {
            return ear.role(object) == Role::comboBox && calledBy(ear, object, "Appearance");
        },
        40, trail);
    ASSERT_TRUE(picker.has_value()) << "Tab never reached the Appearance picker:" << trail;
    // The window's ground stores the light appearance.
    EXPECT_EQ(ear.comboBoxValue(*picker), "Light");

    // Down on the closed picker chooses the next appearance.
    window.press(kDown);
    EXPECT_TRUE(window.waitUntil([&] { return ear.comboBoxValue(*picker) == "Dark"; }))
        << "heard as \"" << ear.comboBoxValue(*picker) << "\" after Down";
}

// A card around a picker is heard as the picker's context: an ancestor of the focused choice
// carries the card's title or summary as its name or description.
TEST(AccessibilityBus, ACardsPickerHasTheCardAmongItsAncestors) {
    qtTestApplication();
    BusWindow window("statistics");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> choice = window.tabTo(
        [&](const Object& object) {
            const std::string name = ear.name(object);
            return name == "Net words" || name == "Gross words worked" ||
                   (name == "Metric" && ear.name(ear.parent(object)) != "Metric");
        },
        60, trail);
    ASSERT_TRUE(choice.has_value()) << "Tab never reached the daily output's Metric:" << trail;

    std::vector<std::string> heard;
    bool found = false;
    Object ancestor = ear.parent(*choice);
    for (int depth = 0; depth < 40 && ancestor.valid() && !found; ++depth) {
        const std::optional<Role> role = ear.role(ancestor);
        if (role == Role::application) {
            break;
        }
        for (const std::string& text : {ear.name(ancestor), ear.description(ancestor)}) {
            if (!text.empty()) {
                heard.push_back(text);
            }
            found = found || text.find("Daily output distribution") != std::string::npos ||
                    text.find("Daily output histogram") != std::string::npos;
        }
        ancestor = ear.parent(ancestor);
    }
    EXPECT_TRUE(found) << "the ancestors say: " << joined(heard);
}

// Down in the sidebar moves to the next hub's row, which is then the selected one and has the
// focus; the row left is no longer selected.
TEST(AccessibilityBus, TheSidebarsRowReachedByDownIsSelectedAndFocused) {
    qtTestApplication();
    BusWindow window("dashboard");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    const auto isDailyRow = [&](const Object& object) {
        return ear.role(object) == Role::listItem && ear.name(object) == "Daily";
    };
    std::optional<Object> row = ear.focusSince(0);
    std::string trail;
    if (!row || !isDailyRow(*row)) {
        row = window.tabTo(isDailyRow, 80, trail);
    }
    ASSERT_TRUE(row.has_value()) << "the focus never reached the sidebar's Daily row:" << trail;
    EXPECT_TRUE(ear.has(*row, State::selected));

    const std::optional<Object> next = window.pressForFocus(kDown);
    ASSERT_TRUE(next.has_value()) << "Down reported no focus";
    EXPECT_EQ(ear.name(*next), "Statistics");
    EXPECT_TRUE(ear.has(*next, State::selected)) << "the row Down reached is not selected";
    EXPECT_TRUE(ear.has(*next, State::focused));
    EXPECT_FALSE(ear.has(*row, State::selected)) << "the row left is still selected";
}

// The hub's tab a writer reaches by the arrows is shown and heard as the selected one, and the
// tab left is not.
TEST(AccessibilityBus, AHubTabReachedByTheArrowsIsTheSelectedOne) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> shown = window.tabTo(
        [&](const Object& object) { return ear.role(object) == Role::pageTab; }, 40, trail);
    ASSERT_TRUE(shown.has_value()) << "Tab never reached the hub's tabs:" << trail;
    EXPECT_EQ(ear.name(*shown), "Settings");
    EXPECT_TRUE(ear.has(*shown, State::selected)) << "the shown tab is not selected";

    const std::optional<Object> reached = window.pressForFocus(kRight);
    ASSERT_TRUE(reached.has_value()) << "Right reported no focus";
    EXPECT_EQ(ear.name(*reached), "Privacy");
    EXPECT_TRUE(window.waitUntil([&] { return ear.has(*reached, State::selected); }))
        << "the tab Right reached is not selected";
    EXPECT_FALSE(ear.has(*shown, State::selected)) << "the tab left is still selected";
}

// The nearest ancestor of `object` heard as a tool bar, if any.
std::optional<Object> toolBarAround(AtspiListener& ear, const Object& object) {
    Object ancestor = ear.parent(object);
    for (int depth = 0; depth < 12 && ancestor.valid(); ++depth) {
        const std::optional<Role> role = ear.role(ancestor);
        if (role == Role::toolBar) {
            return ancestor;
        }
        if (role == Role::application) {
            break;
        }
        ancestor = ear.parent(ancestor);
    }
    return std::nullopt;
}

// The post editor's formatting controls are heard inside a tool bar named "Formatting", which
// Tab passes in one press; Right moves the focus the screen reader follows to the next control.
TEST(AccessibilityBus, ThePostEditorsToolbarIsOneToolBarWalkedByTheArrows) {
    qtTestApplication();
    BusWindow window("profile");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> newPost = window.tabTo(
        [&](const Object& object) {
            return ear.role(object) == Role::pushButton && ear.name(object) == "New post";
        },
        60, trail);
    ASSERT_TRUE(newPost.has_value()) << "Tab never reached New post:" << trail;
    // The sheet opens with the focus in its title.
    const std::optional<Object> title = window.pressForFocus(kSpace);
    ASSERT_TRUE(title.has_value()) << "the post editor did not take the focus";

    const std::optional<Object> font = window.tabTo(
        [&](const Object& object) { return toolBarAround(ear, object).has_value(); }, 3, trail);
    ASSERT_TRUE(font.has_value()) << "Tab never reached the formatting toolbar:" << trail;
    EXPECT_TRUE(calledBy(ear, *font, "Font")) << ear.name(*font);
    EXPECT_EQ(ear.name(*toolBarAround(ear, *font)), "Formatting");

    const std::optional<Object> size = window.pressForFocus(kRight);
    ASSERT_TRUE(size.has_value()) << "Right reported no focus";
    EXPECT_TRUE(calledBy(ear, *size, "Size")) << ear.name(*size);
    const std::optional<Object> bold = window.pressForFocus(kRight);
    ASSERT_TRUE(bold.has_value()) << "Right reported no focus";
    EXPECT_EQ(ear.name(*bold), "Bold");
    EXPECT_EQ(ear.role(*bold), Role::pushButton);
    EXPECT_TRUE(toolBarAround(ear, *bold).has_value());

    // One Tab from the toolbar reaches the body.
    const std::optional<Object> body = window.pressForFocus(kTab);
    ASSERT_TRUE(body.has_value()) << "Tab reported no focus";
    EXPECT_FALSE(toolBarAround(ear, *body).has_value()) << ear.name(*body);
    EXPECT_EQ(ear.name(*body), "Body");
}

}  // namespace accessibility_bus
}  // namespace
}  // namespace lexmoor::testing
