#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "live/BuddySprintsSection.h"
#include "live/SprintView.h"
#include "screens/community/CommunityView.h"
#include "screens/community/DuoCard.h"
#include "screens/discover/DiscoverView.h"
#include "screens/profiles/AuthorPageView.h"
#include "screens/review/ReportsView.h"
#include "screens/statistics/StatisticsView.h"
#include "screens/work/GoalsView.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

// What a screen reader calls the control: its name; for a picker, whose name is its value on
// this desktop, the label tied to it.
QString calledBy(QAccessibleInterface& control) {
    if (control.role() != QAccessible::ComboBox) {
        return control.text(QAccessible::Name);
    }
    const auto labels = control.relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// The controls of the screens that have no label tied to them in their layout (a placeholder,
// a caption the glass keeps apart, an icon with a tooltip, a card's header) speak a name of
// their own, with the role of their kind; each page's scrolling column, a Tab stop, speaks its
// page's title as a group; a card whose controls Tab enters is a group named by its title, which
// a screen reader says on entering it.
TEST(ScreenControlsAccessible, ControlsWithoutATiedLabelSpeakTheirNames) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    using Make = std::function<QWidget*()>;
    const Make goals = [&] { return new app::screens::GoalsView(state); };
    const Make statistics = [&] { return new app::screens::StatisticsView(state); };
    const Make reports = [&] { return new app::screens::ReportsView(state); };
    const Make sprints = [&] { return new app::SprintView(state); };
    const Make buddies = [&] { return new app::BuddySprintsSection(state); };
    const Make discover = [&] { return new app::screens::DiscoverView(state); };
    const Make community = [&] { return new app::screens::CommunityView(state); };
    const Make author = [&] { return new app::screens::AuthorPageView(state, "me", true); };
    const struct {
        const char* screen;
        const Make& make;
        const char* object;
        QString name;
        // NoRole: the one the design's control of its kind gives.
        QAccessible::Role role;
    } cases[] = {
        {"Goals", goals, "screenScroller", QStringLiteral("Goals"), QAccessible::Section},
        {"Goals", goals, "deleteGoal", QStringLiteral("Delete Daily words goal of 500 words"),
         QAccessible::Button},
        {"Statistics", statistics, "screenScroller", QStringLiteral("Statistics"),
         QAccessible::Section},
        {"Statistics", statistics, "statisticsTabs", QStringLiteral("Statistics tabs"),
         QAccessible::NoRole},
        {"Statistics", statistics, "dailyMetricPicker", QStringLiteral("Metric"),
         QAccessible::NoRole},
        {"Reports", reports, "reportKind", QStringLiteral("Report"), QAccessible::ComboBox},
        {"Reports", reports, "referenceDate", QStringLiteral("Reference date"),
         QAccessible::SpinBox},
        {"Reports", reports, "reportYear", QStringLiteral("Year"), QAccessible::SpinBox},
        {"Sprints", sprints, "screenScroller", QStringLiteral("Sprints"), QAccessible::Section},
        {"Sprints", sprints, "lengthStepper", QStringLiteral("Length"), QAccessible::SpinBox},
        {"Sprints", sprints, "targetField", QStringLiteral("Word target (optional)"),
         QAccessible::EditableText},
        {"Sprints", sprints, "projectPicker", QStringLiteral("Project"), QAccessible::ComboBox},
        {"Sprints", sprints, "typePicker", QStringLiteral("Type"), QAccessible::ComboBox},
        {"Sprints", sprints, "buddySprints", QStringLiteral("Sprint with a friend"),
         QAccessible::Grouping},
        {"Sprint with a friend", buddies, "buddyUsername", QStringLiteral("Friend's username"),
         QAccessible::EditableText},
        {"Sprint with a friend", buddies, "buddyStart", QStringLiteral("Start time"),
         QAccessible::SpinBox},
        {"Sprint with a friend", buddies, "buddyLength", QStringLiteral("Friend sprint length"),
         QAccessible::SpinBox},
        {"Discover", discover, "searchField", QStringLiteral("Search writers"),
         QAccessible::EditableText},
        {"Community", community, "duoUsername", QStringLiteral("Friend's username"),
         QAccessible::EditableText},
        {"Community", community, "duoCard", QStringLiteral("Accountability duo"),
         QAccessible::Grouping},
        {"Community", community, "challengesCard", QStringLiteral("Challenges"),
         QAccessible::Grouping},
        {"Community", community, "leaderboardsCard", QStringLiteral("Leaderboards"),
         QAccessible::Grouping},
        {"Community", community, "followedWritersCard", QStringLiteral("Writers you follow"),
         QAccessible::Grouping},
        {"Community", community, "sharingCard", QStringLiteral("Share your progress"),
         QAccessible::Grouping},
        {"Author page", author, "linkLabel", QStringLiteral("Link label"),
         QAccessible::EditableText},
        {"Author page", author, "linkURL", QStringLiteral("Link address"),
         QAccessible::EditableText},
        {"Author page", author, "linkKind", QStringLiteral("Link kind"), QAccessible::ComboBox},
        {"Author page", author, "bookSource", QStringLiteral("ISBN or book URL"),
         QAccessible::EditableText},
        {"Author page", author, "linkSubmit", QStringLiteral("Add link"), QAccessible::Button},
        {"Author page", author, "bookAdd", QStringLiteral("Add book"), QAccessible::Button},
        {"Author page", author, "write", QStringLiteral("Write a post"), QAccessible::Button},
        {"Author page", author, "authorLinks", QStringLiteral("Links"), QAccessible::Grouping},
        {"Author page", author, "booksCard", QStringLiteral("Books"), QAccessible::Grouping},
        {"Author page", author, "postsSection", QStringLiteral("Posts"), QAccessible::Grouping},
        {"Author page", author, "cardPalette", QStringLiteral("Color"), QAccessible::ComboBox},
        {"Author page", author, "cardAnimation", QStringLiteral("Motion"), QAccessible::ComboBox},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.screen) + ": " + test.object);
        const std::unique_ptr<QWidget> screen(test.make());
        showScreen(*screen);
        ground.settle();
        nextTurns();
        auto* control = screen->findChild<QWidget*>(QString::fromLatin1(test.object));
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(calledBy(*spoken), test.name);
        if (test.role != QAccessible::NoRole) {
            EXPECT_EQ(spoken->role(), test.role);
        }
    }
}

// A page's column follows its title when the screen retitles itself.
TEST(ScreenControlsAccessible, APagesColumnFollowsItsTitle) {
    qtTestApplication();
    ScreenFixture ground;
    app::screens::GoalsView goals(ground.state());
    goals.setWindowTitle(QStringLiteral("Goals of Alpha"));
    auto* column = goals.findChild<QWidget*>(QStringLiteral("screenScroller"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(column)->text(QAccessible::Name),
              QStringLiteral("Goals of Alpha"));
}

}  // namespace
}  // namespace lexmoor::testing
