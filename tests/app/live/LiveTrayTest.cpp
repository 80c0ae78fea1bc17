// The live surfaces on the tray icon (the toolkit's icon, in process): the label on the icon,
// the menu of popover actions behind the account gate, and the popover toggled by a click or
// opened by "Quick View".

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>

#include "app/AppStateHarness.h"
#include "app/support/ScreenFixture.h"
#include "live/LiveTray.h"
#include "live/MenuBarLabel.h"
#include "live/MenuBarPopover.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::testing {
namespace {

using app::LiveTray;
using app::TrayIcon;

QStringList entries(const QMenu& menu) {
    QStringList found;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            found << (action->isEnabled() ? action->text()
                                          : QStringLiteral("[") + action->text() + "]");
        }
    }
    return found;
}

QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString() << " in "
                  << entries(menu).join("|").toStdString();
    return nullptr;
}

void trigger(const QMenu& menu, const QString& text) {
    if (QAction* found = entry(menu, text)) {
        found->trigger();
    }
}

TEST(LiveTray, SignedOutTheMenuKeepsThePopoversGate) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    state.start();
    harness.settle();
    TrayIcon tray(state, nullptr);
    LiveTray live(state, tray);
    EXPECT_EQ(entries(tray.menu()),
              (QStringList{"[0 words today]", "Quick View", "Open Dashboard", "Quit Quorvane"}));
}

TEST(LiveTray, SignedInTheMenuFollowsSessionAndSprintAndEachEntryActs) {
    ScreenFixture ground;
    app::AppState& state = ground.state();
    ground.settle();
    TrayIcon tray(state, nullptr);
    LiveTray live(state, tray);
    const QMenu& menu = tray.menu();
    // The menu is rebuilt once the entry's action has returned.
    const auto settle = [&] {
        ground.settle();
        QCoreApplication::processEvents();
    };

    // The fixture's session is open (focused, no count yet): the label is its active time.
    const QString label = QStringLiteral("[") + *live.label().currentSpokenText() + "]";
    EXPECT_TRUE(label.endsWith(" this session]")) << label.toStdString();
    EXPECT_EQ(entries(menu), (QStringList{label, "Quick View", "Open Dashboard", "Pause Session",
                                          "Stop Session", "Start 15m Sprint", "Start 25m Sprint",
                                          "Start 45m Sprint", "Settings…", "Quit Quorvane"}));

    trigger(menu, "Pause Session");
    settle();
    EXPECT_EQ(state.tracking().snapshot().state, SessionState::paused);
    EXPECT_TRUE(entries(menu).contains("Resume Session"));
    EXPECT_FALSE(entries(menu).contains("Pause Session"));
    trigger(menu, "Resume Session");
    settle();
    EXPECT_NE(state.tracking().snapshot().state, SessionState::paused);

    trigger(menu, "Stop Session");
    settle();
    EXPECT_FALSE(state.tracking().snapshot().isSessionOpen());
    EXPECT_EQ(entries(menu).mid(1, 3),
              (QStringList{"Quick View", "Open Dashboard", "Start Session"}));
    trigger(menu, "Start Session");
    settle();
    EXPECT_TRUE(state.tracking().snapshot().isSessionOpen());

    trigger(menu, "Start 15m Sprint");
    settle();
    ASSERT_TRUE(state.sprint().snapshot().isActive);
    EXPECT_EQ(state.sprint().snapshot().sprint->plannedSeconds, 15 * 60);
    EXPECT_TRUE(entries(menu).contains("Finish Sprint"));
    EXPECT_FALSE(entries(menu).contains("Start 15m Sprint"));
    trigger(menu, "Finish Sprint");
    settle();
    EXPECT_FALSE(state.sprint().snapshot().isActive);

    state.setSelectedSection(app::SidebarSection::calendar);
    trigger(menu, "Settings…");
    EXPECT_EQ(state.selectedSection(), app::SidebarSection::settings);
    trigger(menu, "Open Dashboard");
    EXPECT_EQ(ground.harness().dashboard->opens, 2);
    EXPECT_EQ(ground.harness().dashboard->raises, 2);
}

TEST(LiveTray, TheLabelGoesInTheToolTipAndFirstLineAndTheIconRedrawsOnlyOnARealChange) {
    ScreenFixture ground;
    app::AppState& state = ground.state();
    ground.settle();
    TrayIcon tray(state, nullptr);
    LiveTray live(state, tray);
    ASSERT_TRUE(live.label().currentText());
    // In words, never the bare figure the label draws beside the flame.
    const std::optional<QString> spoken =
        app::MenuBarLabel::spokenText(state.settings(), state.tracking().snapshot());
    ASSERT_TRUE(spoken);
    EXPECT_NE(*spoken, *live.label().currentText());
    EXPECT_TRUE(spoken->endsWith(" today") || spoken->endsWith(" this session"))
        << spoken->toStdString();
    EXPECT_EQ(tray.toolTip(),
              app::MenuBarLabel::toolTipText(state.settings(), state.tracking().snapshot(),
                                             state.cachedStreak(), state.sprint().snapshot()));
    EXPECT_TRUE(tray.toolTip().startsWith(*spoken));
    EXPECT_EQ(entries(tray.menu()).front(), "[" + *spoken + "]");
    ASSERT_NE(tray.icon(), nullptr);
    EXPECT_EQ(tray.icon()->toolTip(), tray.toolTip());
    for (const int side : app::MenuBarLabel::kIconSizes) {
        EXPECT_TRUE(tray.icon()->icon().availableSizes().contains(QSize(side, side))) << side;
    }

    int redraws = 0;
    QObject::connect(&live.label(), &app::MenuBarLabel::iconChanged, [&] { ++redraws; });
    FlameState flame = state.flame().state();
    const double drawn = live.label().drawnIntensity();
    flame.intensity = drawn + 0.02;
    state.flame().setState(flame);
    EXPECT_EQ(redraws, 0);
    flame.intensity = drawn + 0.031;
    state.flame().setState(flame);
    EXPECT_EQ(redraws, 1);
    EXPECT_DOUBLE_EQ(live.label().drawnIntensity(), drawn + 0.031);

    state.changeSettings([](UserSettings& settings) { settings.menuBarShowsWordCount = false; });
    QCoreApplication::processEvents();
    EXPECT_EQ(tray.toolTip(), "Quorvane");
    EXPECT_EQ(entries(tray.menu()).front(), "Quick View");
}

TEST(LiveTray, AClickTogglesThePopoverInsideTheScreenAndQuickViewOpensItAfterTheMenu) {
    ScreenFixture ground;
    app::AppState& state = ground.state();
    ground.settle();
    TrayIcon tray(state, nullptr);
    LiveTray live(state, tray);
    app::MenuBarPopover& popover = live.popover();

    // A tray in the screen's bottom right corner.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect icon(screen.right() - 20, screen.bottom() - 20, 22, 22);
    live.toggle(icon);
    ASSERT_TRUE(popover.isVisible());
    EXPECT_TRUE(screen.contains(popover.geometry()))
        << popover.geometry().x() << "," << popover.geometry().y();
    EXPECT_LE(popover.geometry().bottom(), icon.top()) << "above an icon at the bottom";
    live.toggle(icon);
    EXPECT_FALSE(popover.isVisible());

    // From the menu: once the menu has closed.
    trigger(tray.menu(), "Quick View");
    EXPECT_FALSE(popover.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(popover.isVisible());
    popover.close();

    // The dashboard's "Quick View" the same way.
    Q_EMIT state.quickViewRequested();
    QCoreApplication::processEvents();
    EXPECT_TRUE(popover.isVisible());
}

TEST(MenuBarPopoverPlacement, BelowOrAboveTheAnchorAndAlwaysInsideTheArea) {
    const QRect area(0, 0, 1000, 800);
    const QSize size(320, 400);
    const struct {
        const char* name;
        QRect anchor;
        QPoint expected;
    } cases[] = {
        {"top left tray", QRect(10, 0, 22, 22), QPoint(10, 22)},
        {"top right tray", QRect(990, 0, 22, 22), QPoint(680, 22)},
        {"bottom tray", QRect(500, 780, 22, 20), QPoint(500, 380)},
        {"pointer off screen", QRect(-50, -50, 1, 1), QPoint(0, 0)},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(app::MenuBarPopover::placement(item.anchor, size, area), item.expected);
    }
}

}  // namespace
}  // namespace lexmoor::testing
