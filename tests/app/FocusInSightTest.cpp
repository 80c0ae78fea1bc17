#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/KeyboardTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "screens/daily/DashboardView.h"
#include "shell/views/HubTabBar.h"
#include "shell/views/MainWindowView.h"

namespace lexmoor::testing {
namespace {

constexpr int kSightRingReach = app::design::FocusRing::kReach;

// Daily in a window as wide as a laptop's screen and short enough that the last card lies
// below the fold: Tab from the hub's first tab on reaches "View all" there, and the page
// follows every stop on the way.
TEST(FocusInSight, DailysFirstTabBelowTheFoldScrollsThePage) {
    pinFonts();
    ScreenFixture ground;
    if (ground.state().isOnboardingPresented()) {
        ground.state().completeOnboarding();
    }
    app::views::MainWindowView window(ground.state(), app::views::ScreenRegistry::standard());
    window.resize(1366, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ground.state().setSelectedSection(app::SidebarSection::dashboard);
    ground.settle();
    // The cards the first load replaced go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    auto* daily = window.findChild<app::screens::DashboardView*>();
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [daily] { return !visibleNamed(*daily, QStringLiteral("viewAllSessions")).isEmpty(); }));
    QWidget* viewAll = visibleNamed(*daily, QStringLiteral("viewAllSessions")).front();
    // The page as its layouts place it.
    ASSERT_TRUE(QTest::qWaitFor([viewAll] { return viewAll->height() > 0; }));
    ASSERT_FALSE(wholeInSight(*viewAll, kSightRingReach)) << "View all shows without a scroll";

    ASSERT_NE(window.hubView(), nullptr);
    QAbstractButton& today = *window.hubView()->tabBar()->tab(0);
    tabTo(today);
    ASSERT_TRUE(today.hasFocus());
    for (int press = 0; press < 20 && QApplication::focusWidget() != viewAll; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(wholeInSight(outlineOf(*focused), kSightRingReach))
            << describeControl(*focused);
    }
    ASSERT_EQ(QApplication::focusWidget(), viewAll);
    saveArtifact(grab(window, window.size()), QStringLiteral("focus-in-sight-daily"));
}

// A window made smaller keeps the focus in sight: the control the keyboard left it on, near the
// page's lower edge, is scrolled back whole, ring and all, once the edge moves in over it. A
// focus the writer scrolled out of sight stays out of it: the page stays where it was put.
TEST(FocusInSight, AWindowMadeSmallerBringsTheFocusBackIntoSight) {
    pinFonts();
    for (const app::design::ColorScheme scheme :
         {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        ScreenFixture ground;
        if (ground.state().isOnboardingPresented()) {
            ground.state().completeOnboarding();
        }
        app::views::MainWindowView window(ground.state(), app::views::ScreenRegistry::standard());
        window.resize(1366, 760);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ground.state().setSelectedSection(app::SidebarSection::dashboard);
        ground.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        auto* daily = window.findChild<app::screens::DashboardView*>();
        ASSERT_NE(daily, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([daily] {
            return !visibleNamed(*daily, QStringLiteral("viewAllSessions")).isEmpty();
        }));
        QWidget* viewAll = visibleNamed(*daily, QStringLiteral("viewAllSessions")).front();
        ASSERT_TRUE(QTest::qWaitFor([viewAll] { return viewAll->height() > 0; }));
        auto* page = qobject_cast<QScrollArea*>(viewAll->parentWidget()->parentWidget());
        for (QWidget* up = viewAll->parentWidget(); page == nullptr && up != nullptr;
             up = up->parentWidget()) {
            page = qobject_cast<QScrollArea*>(up);
        }
        ASSERT_NE(page, nullptr);

        // Tab to View all, near the lower edge.
        tabTo(*viewAll);
        ASSERT_TRUE(viewAll->hasFocus());
        ASSERT_TRUE(wholeInSight(outlineOf(*viewAll), kSightRingReach));
        const int lower = viewAll->mapTo(page->viewport(), QPoint()).y() + viewAll->height();
        // An edge above View all's lower edge, and well above it.
        window.resize(1366, window.height() - (page->viewport()->height() - lower) - 160);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return wholeInSight(outlineOf(*viewAll), kSightRingReach) == true;
        })) << wholeInSight(outlineOf(*viewAll), kSightRingReach).message();
        const QImage picture = grab(window, window.size());
        EXPECT_TRUE(showsRingAround(picture, window, outlineOf(*viewAll)));
        saveArtifact(picture, QStringLiteral("focus-in-sight-resized") +
                                  (dark ? QStringLiteral("-dark") : QString()));

        page->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        ASSERT_FALSE(app::design::FocusScroller::inSight(*viewAll));
        const int smaller = window.height() - 60;
        window.resize(1366, smaller);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.height() == smaller; }));
        nextTurns();
        EXPECT_EQ(page->verticalScrollBar()->value(), 0)
            << "the page followed a focus out of sight";
    }
}

// A sheet whose content scrolls: Tab to a control whose ring the edge would cut scrolls it
// whole into sight; a click on a control cut by the edge leaves the sheet where it was.
TEST(FocusInSight, ASheetScrollsTheControlTheKeyboardReachesIntoSight) {
    pinFonts();
    app::design::BrandedSheet sheet(QStringLiteral("Many buttons"), std::nullopt, std::nullopt, 360,
                                    320, true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    std::vector<QAbstractButton*> buttons;
    for (int index = 0; index < 12; ++index) {
        buttons.push_back(
            app::design::brandButton(QStringLiteral("Button %1").arg(index), false, content));
        column->addWidget(buttons.back());
    }
    sheet.setContent(content);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QScrollArea& area = *sheet.scrollArea();
    QScrollBar& bar = *area.verticalScrollBar();
    const auto bottomAtEdge = [&](QWidget& button, int beyond) {
        bar.setValue(button.mapTo(area.widget(), QPoint(0, button.height())).y() + beyond -
                     area.viewport()->height());
        QCoreApplication::processEvents();
    };

    // The button shows whole, its ring's lower band under the edge.
    QAbstractButton& target = *buttons[6];
    bottomAtEdge(target, 0);
    ASSERT_TRUE(wholeInSight(target));
    ASSERT_FALSE(wholeInSight(target, kSightRingReach));
    buttons[5]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttons[5], Qt::Key_Tab);
    ASSERT_TRUE(target.hasFocus());
    EXPECT_TRUE(wholeInSight(target, kSightRingReach));
    const QImage picture = grab(sheet, sheet.size());
    EXPECT_TRUE(showsRingAround(picture, sheet, target));
    saveArtifact(picture, QStringLiteral("focus-in-sight-sheet"));

    // Shift+Tab back to one cut by the top edge.
    QAbstractButton& above = *buttons[2];
    bar.setValue(above.mapTo(area.widget(), QPoint()).y() + 2);
    buttons[3]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttons[3], Qt::Key_Backtab);
    ASSERT_TRUE(above.hasFocus());
    EXPECT_TRUE(wholeInSight(above, kSightRingReach));

    QAbstractButton& clicked = *buttons[9];
    bottomAtEdge(clicked, 8);
    const int scrolled = bar.value();
    QTest::mouseClick(&clicked, Qt::LeftButton, {}, QPoint(clicked.width() / 2, 4));
    EXPECT_TRUE(clicked.hasFocus());
    EXPECT_EQ(bar.value(), scrolled);
}

}  // namespace
}  // namespace lexmoor::testing
