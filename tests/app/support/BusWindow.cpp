// The window the accessibility bus tests listen to, as a disabled test of this executable (see
// BusWindow.h), and the small readings those tests share.

#include "app/support/BusWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "screens/work/GoalsView.h"
#include "screens/writing/SessionsView.h"

namespace lexmoor::testing::accessibility_bus {
namespace {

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

// Opens the sheet QUORVANE_BUS_SHEET names over the section shown, as its button does:
// "manual-entry" and "session-detail" (of the first row) over Sessions, "new-goal" over Goals.
// False for a sheet unknown, or whose section is not shown.
bool openSheetFromEnvironment(QWidget& window) {
    const QByteArray name = qgetenv("QUORVANE_BUS_SHEET").trimmed().toLower();
    if (name.isEmpty()) {
        return true;
    }
    if (name == "manual-entry" || name == "session-detail") {
        auto* sessions = window.findChild<app::screens::SessionsView*>();
        if (sessions == nullptr) {
            return false;
        }
        if (name == "manual-entry") {
            sessions->openManualEntry();
        } else {
            sessions->openDetail(0);
        }
        return true;
    }
    if (name == "new-goal") {
        auto* goals = window.findChild<app::screens::GoalsView*>();
        if (goals != nullptr) {
            goals->openEditor();
        }
        return goals != nullptr;
    }
    return false;
}

// The signed-in window over the fixture's history, shown and active on the section the
// environment names (with the sheet it names open over it), until the file QUORVANE_BUS_UNTIL names appears. Its standard output says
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
    ASSERT_TRUE(openSheetFromEnvironment(*rig.window()))
        << "no sheet " << qgetenv("QUORVANE_BUS_SHEET").toStdString() << " over the section";
    if (QWidget* sheet = QApplication::activeModalWidget()) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    }
    runUntilTold([&] {
        // What the keys change (a setting saved, a page loaded) goes through the engine's queue.
        rig.settle();
    });
}

// Reports the focus as the window itself last did: of the focused widget's focused part where
// it has one (a list's current row), so the report repeated is not heard as a move.
void reportFocusAgain() {
    QAccessibleInterface* focused =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    for (int depth = 0; focused != nullptr && depth < 8; ++depth) {
        QAccessibleInterface* inner = focused->focusChild();
        if (inner == nullptr || inner == focused) {
            break;
        }
        focused = inner;
    }
    if (focused != nullptr) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace

void runUntilTold(const std::function<void()>& settle) {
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
        settle();
        // The bridge joins the accessibility bus in the background: the focus report of the
        // window's activation may go out before anyone hears it. It is told again, each second,
        // until the listener says it heard one.
        if (!told && QFileInfo::exists(heard)) {
            told = true;
            std::fputs("focus heard\n", stdout);
            std::fflush(stdout);
        } else if (!told && ++ticks % 20 == 0) {
            reportFocusAgain();
        }
        if ((!until.isEmpty() && QFileInfo::exists(until)) ||
            elapsed.elapsed() > kWindowLimitMilliseconds) {
            loop.quit();
        }
    });
    look.start(50);
    loop.exec();
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

std::string eventsOf(const AtspiListener& ear, std::size_t from, const Object& object) {
    std::string out;
    for (std::size_t index = from; index < ear.events().size(); ++index) {
        if (ear.events()[index].source == object) {
            out += "\n  " + atspi::describe(ear.events()[index]);
        }
    }
    return out;
}

bool calledBy(AtspiListener& ear, const Object& object, const std::string& name) {
    if (ear.name(object) == name) {
        return true;
    }
    const std::vector<std::string> labels = ear.labels(object);
    return std::find(labels.begin(), labels.end(), name) != labels.end();
}

std::vector<std::string> heardOnArrival(AtspiListener& ear, const Object& object) {
    std::vector<std::string> heard{ear.name(object)};
    Object ancestor = ear.parent(object);
    for (int depth = 0; depth < 40 && ancestor.valid(); ++depth) {
        const std::optional<Role> role = ear.role(ancestor);
        if (role == Role::application || role == Role::frame || role == Role::window) {
            break;
        }
        if (role == Role::toolBar || role == Role::panel || role == Role::pageTab) {
            if (std::string name = ear.name(ancestor); !name.empty()) {
                heard.push_back(std::move(name));
            }
        }
        ancestor = ear.parent(ancestor);
    }
    return heard;
}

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

}  // namespace lexmoor::testing::accessibility_bus
