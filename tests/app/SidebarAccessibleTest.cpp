#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "shell/Navigation.h"
#include "shell/views/HubTabBar.h"
#include "shell/views/HubView.h"
#include "shell/views/MainWindowView.h"

namespace lexmoor::testing {
namespace {

using app::Hub;
using app::views::HubList;
using app::views::MainWindowView;
using app::views::Screen;
using app::views::ScreenRegistry;

// The dashboard window, active, each section a page with one button.
struct SpokenSidebarWindow {
    SpokenSidebarWindow() {
        pinFonts();
        if (ground.state().isOnboardingPresented()) {
            ground.state().completeOnboarding();
        }
        ScreenRegistry screens;
        for (const app::SidebarSection section : allCases<app::SidebarSection>()) {
            screens.add(section, [](app::AppState&) {
                auto* page = new QWidget;
                new QPushButton(QStringLiteral("On the page"), page);
                return Screen{page, {}};
            });
        }
        window = std::make_unique<MainWindowView>(ground.state(), screens);
        window->resize(1160, 760);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }

    HubList& list() const { return *window->sidebar()->list(); }

    ScreenFixture ground;
    std::unique_ptr<MainWindowView> window;
};

// The list is a list of items, one per row: the headings cannot be selected, every hub row can,
// and exactly the selected hub's row says so.
TEST(SidebarAccessible, EveryRowIsANamedItemAndOnlyTheShownHubIsSelected) {
    SpokenSidebarWindow rig;
    rig.ground.state().setSelectedSection(app::SidebarSection::projects);
    QCoreApplication::processEvents();
    HubList& list = rig.list();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::List);
    EXPECT_FALSE(view->text(QAccessible::Name).isEmpty());
    ASSERT_EQ(view->childCount(), list.count());
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.QListWidget::item(row);
        SCOPED_TRACE(item->text().toStdString());
        QAccessibleInterface* child = view->child(row);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), QAccessible::ListItem);
        EXPECT_EQ(child->text(QAccessible::Name), item->text());
        const bool hubRow = item->data(Qt::UserRole).isValid();
        EXPECT_EQ(bool(child->state().selectable), hubRow);
        EXPECT_EQ(bool(child->state().selected), item == list.item(Hub::work));
    }
}

// A screen reader finds the focus on the current row, by its hub's name, selected, when Tab
// brings the keyboard to the list and as the keys move the row, from the window down; never on
// a heading. The row the keys move to is the hub shown.
TEST(SidebarAccessible, TheFocusIsOnTheCurrentRowByItsName) {
    SpokenSidebarWindow rig;
    rig.ground.state().setSelectedSection(app::SidebarSection::projects);
    QCoreApplication::processEvents();
    HubList& list = rig.list();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rig.window.get());
    ASSERT_NE(window, nullptr);

    const struct {
        const char* step;
        Qt::Key key;
    } steps[] = {{"Tab", Qt::Key_unknown},
                 {"Down", Qt::Key_Down},
                 {"End", Qt::Key_End},
                 {"Home", Qt::Key_Home},
                 {"Page Down", Qt::Key_PageDown}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (step.key == Qt::Key_unknown) {
            tabTo(list);
        } else {
            QTest::keyClick(&list, step.key);
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(list.hasFocus());
        QAccessibleInterface* focused = window->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->role(), QAccessible::ListItem);
        EXPECT_EQ(focused->text(QAccessible::Name), list.currentItem()->text());
        EXPECT_EQ(focused->parent()->object(), &list);
        EXPECT_TRUE(focused->state().focused);
        EXPECT_TRUE(focused->state().selected);
        // The row the keys reached is the hub shown.
        ASSERT_NE(rig.window->hubView(), nullptr);
        EXPECT_EQ(rig.window->hubView()->hub(), list.highlighted());
    }
}

// Return on a hub's row takes the keyboard into the page the row shows, leaving the section as
// it was: onto the shown tab where the hub has tabs, else the page's first control. A screen
// reader finds the focus there, on the page, by its name.
TEST(SidebarAccessible, ReturnOnARowGoesIntoTheShownPage) {
    using app::SidebarSection;
    SpokenSidebarWindow rig;
    HubList& list = rig.list();
    for (const SidebarSection section : {SidebarSection::goals, SidebarSection::statistics}) {
        SCOPED_TRACE(std::string(app::id(section)));
        rig.ground.state().setSelectedSection(section);
        QCoreApplication::processEvents();
        tabTo(list);
        QTest::keyClick(&list, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.ground.state().selectedSection(), section);
        const app::views::HubView& hub = *rig.window->hubView();
        QWidget* arrival = hub.tabBar() != nullptr
                               ? hub.tabBar()->tab(hub.tabBar()->selectedIndex())
                               : hub.screen()->findChild<QPushButton*>();
        ASSERT_NE(arrival, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), arrival);
        QAccessibleInterface* focused =
            QAccessible::queryAccessibleInterface(rig.window.get())->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->object(), arrival);
        EXPECT_FALSE(focused->text(QAccessible::Name).isEmpty());
    }
}

// A click on a heading leaves the keyboard's row on the shown hub: Tab back to the list finds
// the focus on that row, never on the heading.
TEST(SidebarAccessible, AClickOnAHeadingLeavesTheFocusOnTheShownHub) {
    SpokenSidebarWindow rig;
    HubList& list = rig.list();
    tabTo(list);
    const Hub shown = list.highlighted();
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* heading = list.QListWidget::item(row);
        if (heading->data(Qt::UserRole).isValid()) {
            continue;
        }
        SCOPED_TRACE(heading->text().toStdString());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(heading).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(list.currentItem(), list.item(shown));
        EXPECT_EQ(list.highlighted(), shown);
        QAccessibleInterface* focused =
            QAccessible::queryAccessibleInterface(rig.window.get())->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->state().selected);
    }
}

// A hub's tabs are a list of page tabs named by their sections, the shown one selected; a
// change of section moves the selection, and pressing a tab picks it as a click does.
TEST(SidebarAccessible, AHubsTabsArePageTabsWithTheShownOneSelected) {
    qtTestApplication();
    constexpr auto sections = allCases<app::SidebarSection>();
    static_assert(sections.size() >= 3);
    app::views::HubTabBar bar({sections[0], sections[1], sections[2]}, QMargins());
    bar.setSelection(sections[1]);
    std::vector<app::SidebarSection> picked;
    QObject::connect(&bar, &app::views::HubTabBar::picked,
                     [&picked](app::SidebarSection section) { picked.push_back(section); });
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    const auto selectedTabs = [&bar] {
        std::vector<int> selected;
        for (int index = 0; index < 3; ++index) {
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(bar.tab(index));
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_EQ(tab->text(QAccessible::Name), bar.tab(index)->text());
            EXPECT_TRUE(tab->state().selectable);
            if (tab->state().selected) {
                selected.push_back(index);
            }
        }
        return selected;
    };
    EXPECT_EQ(selectedTabs(), std::vector<int>{1});
    bar.setSelection(sections[2]);
    EXPECT_EQ(selectedTabs(), std::vector<int>{2});

    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(bar.tab(0));
    ASSERT_NE(first->actionInterface(), nullptr);
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picked, std::vector<app::SidebarSection>{sections[0]});
}

// The arrows on a hub's tabs show the tab they reach, as a desktop tab bar's do, and take the
// focus there: a screen reader finds it on that tab, selected, with no other tab selected. Past
// either end they do nothing. Tab stops at the shown tab only.
TEST(SidebarAccessible, TheArrowsOnAHubsTabsShowTheTabTheyReach) {
    using app::SidebarSection;
    SpokenSidebarWindow rig;
    rig.ground.state().setSelectedSection(SidebarSection::account);
    QCoreApplication::processEvents();
    ASSERT_NE(rig.window->hubView(), nullptr);
    app::views::HubTabBar& bar = *rig.window->hubView()->tabBar();
    ASSERT_EQ(bar.sections(),
              (std::vector<SidebarSection>{SidebarSection::account, SidebarSection::settings,
                                           SidebarSection::privacy}));
    tabTo(*bar.tab(0));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rig.window.get());
    const struct {
        const char* step;
        Qt::Key key;
        int shown;
    } steps[] = {{"Right", Qt::Key_Right, 1},
                 {"Right", Qt::Key_Right, 2},
                 {"Right past the end", Qt::Key_Right, 2},
                 {"Left", Qt::Key_Left, 1},
                 {"Left", Qt::Key_Left, 0},
                 {"Left past the start", Qt::Key_Left, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCoreApplication::processEvents();
        const SidebarSection shown = bar.sections()[static_cast<std::size_t>(step.shown)];
        EXPECT_EQ(rig.ground.state().selectedSection(), shown);
        EXPECT_EQ(rig.window->hubView()->screenSection(), shown);
        ASSERT_TRUE(bar.tab(step.shown)->hasFocus());
        QAccessibleInterface* focused = window->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->role(), QAccessible::PageTab);
        EXPECT_EQ(focused->text(QAccessible::Name), bar.tab(step.shown)->text());
        EXPECT_TRUE(focused->state().focused);
        for (int index = 0; index < 3; ++index) {
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(bar.tab(index));
            EXPECT_EQ(bool(tab->state().selected), index == step.shown) << index;
        }
        EXPECT_EQ(tabStopsIn(bar), (std::vector<QPointer<QWidget>>{bar.tab(step.shown)}));
    }
}

}  // namespace
}  // namespace lexmoor::testing
