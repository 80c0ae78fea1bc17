#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include "app/AppStateHarness.h"
#include "shell/views/DashboardMenu.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {
namespace {

using testing::AppStateHarness;

QStringList texts(const QList<QAction*>& actions) {
    QStringList found;
    for (const QAction* action : actions) {
        if (!action->isSeparator()) {
            found << action->text();
        }
    }
    return found;
}

TEST(TrayIconMenu, HoldsEveryCommandAndTheSessionItemFollowsTracking) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.start();
    harness.settle();
    TrayIcon tray(state, nullptr);

    EXPECT_EQ(texts(tray.menu().actions()),
              (QStringList{"Open Dashboard", "Start Session", "Quit Quorvane"}));

    tray.sessionAction().trigger();
    harness.settle();
    EXPECT_TRUE(harness.engine().snapshot().isSessionOpen());
    EXPECT_EQ(tray.sessionAction().text(), "Stop Session");

    tray.sessionAction().trigger();
    harness.settle();
    EXPECT_FALSE(harness.engine().snapshot().isSessionOpen());
    EXPECT_EQ(tray.sessionAction().text(), "Start Session");
}

TEST(TrayIconMenu, TheOpenItemAndAClickOpenTheDashboardButTheContextClickDoesNot) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.installOpenDashboardAction();
    TrayIcon tray(state, nullptr);
    ASSERT_NE(tray.icon(), nullptr);

    tray.openDashboardAction().trigger();
    EXPECT_EQ(harness.dashboard->opens, 1);

    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        int opensAfter;
    };
    const Case cases[] = {{QSystemTrayIcon::Trigger, 2},
                          {QSystemTrayIcon::DoubleClick, 3},
                          {QSystemTrayIcon::Context, 3},
                          {QSystemTrayIcon::MiddleClick, 3}};
    for (const Case& one : cases) {
        SCOPED_TRACE(static_cast<int>(one.reason));
        Q_EMIT tray.icon()->activated(one.reason);
        EXPECT_EQ(harness.dashboard->opens, one.opensAfter);
    }
}

TEST(TrayIconMenu, OpeningTheMenuCountsAsBecomingActive) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.start();
    harness.settle();
    const auto checks = [&] {
        return harness.requestsTo(*harness.updateTransport, "/v1/app/latest").size();
    };
    const std::size_t checksAtStart = checks();
    int permissionPublications = 0;
    QObject::connect(&state, &AppState::permissionStatusesChanged,
                     [&] { ++permissionPublications; });
    TrayIcon tray(state, nullptr);

    Q_EMIT tray.menu().aboutToShow();
    harness.settle();
    EXPECT_EQ(permissionPublications, 1);
    Q_EMIT tray.menu().aboutToShow();
    harness.settle();
    EXPECT_EQ(permissionPublications, 2);
    // The update check runs at most once a day, however often the menu opens.
    EXPECT_EQ(checks(), checksAtStart);

    harness.clock->advance(AppState::kUpdateCheckInterval + 1);
    Q_EMIT tray.menu().aboutToShow();
    harness.settle();
    EXPECT_EQ(checks(), checksAtStart + 1);
}

namespace {

// A window that turns down every close, as the onboarding does until it is completed.
class RefusesToClose final : public QWidget {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

// Quitting ends the loop with status 0 and runs aboutToQuit, also while a window refuses to
// close (QCoreApplication::quit() would be turned down by it and leave the app running).
TEST(TrayIconMenu, QuitEndsTheApplicationsLoopWithStatusZero) {
    for (const bool windowRefuses : {false, true}) {
        SCOPED_TRACE(windowRefuses ? "a window refuses to close" : "no window open");
        AppStateHarness harness;
        AppState& state = harness.make();
        TrayIcon tray(state, nullptr);
        RefusesToClose window;
        if (windowRefuses) {
            window.show();
        }
        bool aboutToQuit = false;
        QMetaObject::Connection seen =
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [&] { aboutToQuit = true; });
        QTimer::singleShot(0, &tray, [&] { tray.quitAction().trigger(); });
        // A failed quit ends the loop too, with another status, rather than hanging the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        guard.start(20'000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(aboutToQuit);
        QObject::disconnect(seen);
    }
}

TEST(DashboardMenuCommands, TheQuorvaneMenuHasItsCommandsOnTheWindowToo) {
    AppStateHarness harness;
    AppState& state = harness.make();
    QMainWindow window;
    QMenu* menu = installDashboardMenu(window, state);

    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(window.menuBar()->actions().front()->text(), "Quorvane");
    EXPECT_EQ(texts(menu->actions()),
              (QStringList{"About Quorvane", "Quick View", "Close Dashboard", "Quit Quorvane"}));
    EXPECT_EQ(texts(window.actions()), texts(menu->actions()));

    // Quick View asks the live surfaces for the popover.
    int asked = 0;
    QObject::connect(&state, &AppState::quickViewRequested, [&] { ++asked; });
    menu->actions().at(1)->trigger();
    EXPECT_EQ(asked, 1);

    struct Shortcut {
        const char* text;
        QKeySequence keys;
    };
    const Shortcut shortcuts[] = {{"About Quorvane", QKeySequence()},
                                  {"Close Dashboard", QKeySequence(QStringLiteral("Ctrl+W"))},
                                  {"Quit Quorvane", QKeySequence(QStringLiteral("Ctrl+Q"))}};
    for (const Shortcut& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.text);
        for (const QAction* action : menu->actions()) {
            if (action->text() == shortcut.text) {
                EXPECT_EQ(action->shortcut(), shortcut.keys);
            }
        }
    }
}

TEST(DashboardMenuCommands, CloseDashboardClosesOnlyARegisteredDashboard) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.installOpenDashboardAction();
    QMainWindow window;
    QMenu* menu = installDashboardMenu(window, state);
    QAction* close = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Close Dashboard") {
            close = action;
        }
    }
    ASSERT_NE(close, nullptr);

    close->trigger();
    EXPECT_EQ(harness.dashboard->closes, 0);

    state.registerDashboardWindow(&window);
    close->trigger();
    EXPECT_EQ(harness.dashboard->closes, 1);
}

}  // namespace
}  // namespace lexmoor::app
