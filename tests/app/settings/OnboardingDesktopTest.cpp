// The onboarding's application list as a writer meets it: the dialog shown on a real X server
// (a laptop's 1366 × 768 screen managed by openbox), its switches clicked through the server
// with xdotool. Rows added to a shown list appear a turn after they are made, which no test
// of the list's model or of a hidden sheet can see. The dialog runs in a second process of this
// test program (OnboardingDesktopProcess below), on the platform the application uses.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "design/GlassSwitch.h"
#include "platform/PlatformHarness.h"
#include "screens/settings/OnboardingView.h"
#include "shell/views/MainWindowView.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor::testing {
namespace {

using tray::DesktopProgram;
using tray::pumpUntil;

TEST(OnboardingDesktop, TheApplicationListHoldsThroughSwitchesOnAShownDialog) {
    qtTestApplication();
    std::string reason;
    const auto display = PlatformHarness::instance().laptopDisplay(reason);
    ASSERT_TRUE(display) << reason;
    DesktopProgram dialog(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests",
         "--gtest_filter=OnboardingDesktopProcess.DISABLED_SwitchesTheListedEditors"},
        DesktopProgram::desktopEnvironment(*display, {}), true);
    // Each step waits for the screen; the whole run takes a few seconds, longer when loaded.
    ASSERT_TRUE(pumpUntil([&] { return dialog.output().contains("onboarding: "); },
                          std::chrono::minutes(2)))
        << dialog.output().toStdString();
    EXPECT_TRUE(dialog.output().contains("onboarding: every check held\n"))
        << dialog.output().toStdString();
}

// --- The dialog's process ---

struct Editor {
    const char* id;
    const char* name;
};

// A desktop's editors as Debian installs them.
constexpr Editor kEditors[] = {
    {"featherpad", "FeatherPad"},
    {"geany", "Geany"},
    {"org.xfce.mousepad", "Mousepad"},
    {"org.gnome.TextEditor", "Text Editor"},
};

// Clicks the middle of `widget` through the X server, as a pointer would.
void clickOnScreen(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    EXPECT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(at.x()),
                                            QString::number(at.y()), "click", "1"}),
              0);
}

// Lets the dialog run the load a switch asks for, then show and lay out what that load made:
// rows added to a shown list are shown a turn later, and their layout follows. Last, every
// switch ends its slide, so a picture shows each where its value says.
void settle(const QWidget& dialog) {
    const auto* view = dialog.findChild<app::settings::OnboardingView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model().isLoadPending(); }));
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto switches = view->findChildren<app::design::GlassSwitch*>();
        return std::all_of(switches.begin(), switches.end(), [](const auto* toggle) {
            return toggle->position() == (toggle->isChecked() ? 1.0 : 0.0);
        });
    }));
    // The slide's last frame is painted a turn after it ends.
    QCoreApplication::processEvents();
}

// The row of the listed application named `name`: its switch and its name.
struct ListedRow {
    app::design::GlassSwitch* toggle = nullptr;
    QLabel* name = nullptr;
};

ListedRow listedRow(const QWidget& list, const QString& name) {
    for (QLabel* label : list.findChildren<QLabel*>()) {
        if (label->text() == name) {
            return {label->parentWidget()->findChild<app::design::GlassSwitch*>(), label};
        }
    }
    return {};
}

// Whole on the screen: shown, at least as tall as it asks, and nothing of it clipped away.
void expectWhole(const QWidget* widget, const char* what, const QString& name) {
    SCOPED_TRACE(QStringLiteral("%1 of %2").arg(QLatin1String(what), name).toStdString());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_GE(widget->height(), widget->sizeHint().height());
    const QRect shown = widget->visibleRegion().boundingRect();
    const auto describe = [](const QRect& area) {
        return std::to_string(area.width()) + "×" + std::to_string(area.height()) + " at " +
               std::to_string(area.x()) + "," + std::to_string(area.y());
    };
    EXPECT_TRUE(shown == widget->rect())
        << "shown " << describe(shown) << " of " << describe(widget->rect());
}

// Every editor listed in full, its switch as `on` says.
void expectWholeList(const QWidget& dialog, const std::vector<bool>& on) {
    const auto* list = dialog.findChild<QScrollArea*>(QStringLiteral("applicationList"));
    ASSERT_NE(list, nullptr);
    for (std::size_t index = 0; index < std::size(kEditors); ++index) {
        const QString name = QString::fromLatin1(kEditors[index].name);
        const ListedRow row = listedRow(*list->widget(), name);
        expectWhole(row.name, "the name", name);
        expectWhole(row.toggle, "the switch", name);
        if (row.toggle != nullptr) {
            EXPECT_EQ(row.toggle->isChecked(), on[index]) << name.toStdString();
        }
    }
}

void grabScreen(const QString& name) {
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
    EXPECT_EQ(QProcess::execute("import", {"-window", "root",
                                           QStringLiteral(QUORVANE_TEST_ARTIFACTS "/") + name +
                                               QStringLiteral(".png")}),
              0);
}

// The checks, on this process's display; an assertion that fails ends them early.
void switchTheListedEditors() {
    AppStateHarness harness;
    for (const Editor& editor : kEditors) {
        harness.locator.backend().install(
            editor.id,
            {std::string("/usr/share/applications/") + editor.id + ".desktop", editor.name});
    }
    app::AppState& state = harness.make();
    state.start();
    harness.settle();
    app::views::OnboardingDialog dialog(state, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto control = [&](const char* name) -> QWidget& {
        auto* found = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : dialog;
    };
    clickOnScreen(control("onboardingForward"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control("applicationsStep").isVisible(); }));
    settle(dialog);
    expectWholeList(dialog, {false, false, false, false});
    const auto* list = dialog.findChild<QScrollArea*>(QStringLiteral("applicationList"));
    ASSERT_NE(list, nullptr);
    const auto switchOf = [&](const Editor& editor) -> QWidget& {
        const ListedRow row = listedRow(*list->widget(), QString::fromLatin1(editor.name));
        EXPECT_NE(row.toggle, nullptr) << editor.name;
        return row.toggle != nullptr ? static_cast<QWidget&>(*row.toggle) : dialog;
    };
    const auto recordOf = [&](const Editor& editor) {
        return state.container().applicationRepository().findByBundleIdentifier(editor.id);
    };
    const auto selected = [&] { return state.settings().selectedApplicationIDs; };
    const Editor& geany = kEditors[1];
    const Editor& mousepad = kEditors[2];

    clickOnScreen(switchOf(geany));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().size() == 1; }));
    settle(dialog);
    expectWholeList(dialog, {false, true, false, false});
    grabScreen(QStringLiteral("onboarding-on-screen-one-switched"));

    clickOnScreen(switchOf(mousepad));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().size() == 2; }));
    settle(dialog);
    expectWholeList(dialog, {false, true, true, false});

    // Switching off undoes the choice; the record stays, unselected.
    clickOnScreen(switchOf(geany));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().size() == 1; }));
    settle(dialog);
    expectWholeList(dialog, {false, false, true, false});
    ASSERT_TRUE(recordOf(geany).has_value());
    ASSERT_TRUE(recordOf(mousepad).has_value());
    EXPECT_EQ(selected(), std::vector<std::string>{recordOf(mousepad)->id});
    EXPECT_FALSE(recordOf(kEditors[0]).has_value());

    // Away and back: the same list.
    clickOnScreen(control("onboardingBack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control("welcomeStep").isVisible(); }));
    clickOnScreen(control("onboardingForward"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control("applicationsStep").isVisible(); }));
    settle(dialog);
    expectWholeList(dialog, {false, false, true, false});
    grabScreen(QStringLiteral("onboarding-on-screen-switched-on-and-off"));
}

// Says how the checks went, then stays until the test ends it, as the other desktop programs
// do: the libraries' threads are not all gone at an exit of its own.
TEST(OnboardingDesktopProcess, DISABLED_SwitchesTheListedEditors) {
    qtTestApplication();
    switchTheListedEditors();
    std::fputs(HasFailure() ? "onboarding: a check failed\n" : "onboarding: every check held\n",
               stdout);
    std::fflush(stdout);
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::testing
