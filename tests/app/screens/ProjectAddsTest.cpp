// The project page's Adds (a milestone, a rule) as a writer on the keys and a screen reader meet
// them: the page keeps its place, the emptied field has the focus in sight for the next one, and
// a notice says what was added. And Edit, clicked, rings no field of the sheet it opens.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandedSheet.h"
#include "design/FocusRing.h"
#include "fakes/RecordingDatabase.h"
#include "screens/work/ProjectDetailView.h"
#include "screens/work/ProjectsView.h"
#include "services/ProjectService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::ProjectDetailView;

// Alpha's page in an active window at a laptop's size, as the writer has it.
struct ShownPage {
    explicit ShownPage(ScreenFixture& ground) : view(ground.state()) {
        ground.state().setSelectedProjectID(ground.ground().alpha);
        view.resize(1366, 768);
        view.show();
        view.activateWindow();
        ready = QTest::qWaitForWindowActive(&view);
        nextTurns();
    }
    ProjectDetailView& page() const { return *view.page(); }
    QScrollBar& scroll() const { return *page().scrollArea().verticalScrollBar(); }
    // What the screen reader hears of the window's newest notice, if one shows.
    QString notice() const {
        const QList<QWidget*> notices = view.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
        if (notices.isEmpty() || !notices.back()->isVisible()) {
            return {};
        }
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notices.back());
        return heard != nullptr && heard->role() == QAccessible::Notification
                   ? heard->text(QAccessible::Name)
                   : QString();
    }

    app::screens::ProjectsView view;
    bool ready = false;
};

struct AddCase {
    const char* name;
    std::function<QLineEdit*(const ProjectDetailView&)> field;
    std::function<QAbstractButton*(const ProjectDetailView&)> add;
    QString typed;
    QString heard;
};

const AddCase kAdds[] = {
    {"milestone", [](const ProjectDetailView& page) { return page.milestoneField(); },
     [](const ProjectDetailView& page) { return page.addMilestoneButton(); },
     QStringLiteral("  50,000 words "), QStringLiteral("Milestone 50,000 words added")},
    {"rule", [](const ProjectDetailView& page) { return page.ruleField(); },
     [](const ProjectDetailView& page) { return page.addRuleButton(); }, QStringLiteral("Chapter"),
     QStringLiteral("Folder rule Chapter added")},
};

// Add by the keys (Space on Add, or Return in the field as typed): the page stays where the
// writer is, the emptied field has the focus and its ring, whole in sight, and a notice says
// what was added; Shift+Tab goes back to what was added, just above.
TEST(ProjectAdds, AnAddByTheKeysKeepsThePlaceAndRingsTheEmptiedField) {
    qtTestApplication();
    for (const AddCase& add : kAdds) {
        for (const bool byReturn : {false, true}) {
            SCOPED_TRACE(std::string(add.name) +
                         (byReturn ? ", Return in the field" : ", Space on Add"));
            ScreenFixture ground;
            ShownPage shown(ground);
            ASSERT_TRUE(shown.ready);
            ProjectDetailView& page = shown.page();
            QLineEdit* field = add.field(page);
            ASSERT_NE(field, nullptr);
            tabTo(*field);
            QTest::keyClicks(field, add.typed);
            if (byReturn) {
                QTest::keyClick(field, Qt::Key_Return);
            } else {
                QTest::keyClick(field, Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), add.add(page)) << describeControl(*field);
            }
            const int place = shown.scroll().value();
            ASSERT_GT(place, 0) << "the form stands below the first screen";
            if (!byReturn) {
                QTest::keyClick(add.add(page), Qt::Key_Space);
            }
            nextTurns();
            field = add.field(page);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->hasFocus()) << describeControl(*QApplication::focusWidget());
            EXPECT_EQ(field->text(), QString());
            EXPECT_TRUE(app::design::showsFocusRing(*field));
            const QWidget& glass = outlineOf(*field);
            EXPECT_EQ(seenIn(glass, shown.view).size(), glass.size())
                << "the field is out of sight";
            // A new row comes above the form: the page moves by a row at most.
            EXPECT_LE(std::abs(shown.scroll().value() - place), 60)
                << "from " << place << " to " << shown.scroll().value();
            EXPECT_EQ(shown.notice(), add.heard);

            QTest::keyClick(field, Qt::Key_Backtab);
            QWidget* before = QApplication::focusWidget();
            ASSERT_NE(before, nullptr);
            EXPECT_FALSE(seenIn(*before, shown.view).isEmpty()) << describeControl(*before);
            if (std::string(add.name) == "milestone") {
                // Milestones stand in the order of their targets, one without a target first: the
                // bin just above is the last row's, and the row added has its own, named by it.
                EXPECT_EQ(before->objectName(), QStringLiteral("deleteMilestone"));
                EXPECT_EQ(QAccessible::queryAccessibleInterface(before)->text(QAccessible::Name),
                          QStringLiteral("Delete milestone 25,000 words"));
                const QList<QWidget*> bins =
                    page.findChildren<QWidget*>(QStringLiteral("deleteMilestone"));
                EXPECT_TRUE(std::any_of(bins.begin(), bins.end(), [](QWidget* bin) {
                    return bin->accessibleName() == QStringLiteral("Delete milestone 50,000 words");
                }));
            }
            QTest::keyClick(before, Qt::Key_Tab);
            if (!byReturn) {
                saveLightAndDark(shown.view,
                                 QStringLiteral("project-page-%1-added-by-keys").arg(add.name),
                                 QSize(1366, 768));
            }
        }
    }
}

// A text the store refuses stays in its field, and nothing is said to be added.
TEST(ProjectAdds, ARefusedAddKeepsTheTextAndSaysNothing) {
    qtTestApplication();
    ScreenFixture ground;
    ShownPage shown(ground);
    ASSERT_TRUE(shown.ready);
    ProjectDetailView& page = shown.page();
    ground.database().execute(
        "CREATE TRIGGER refuse_milestones BEFORE INSERT ON milestones BEGIN SELECT RAISE(ABORT, "
        "'no'); END;");
    tabTo(*page.milestoneField());
    QTest::keyClicks(page.milestoneField(), QStringLiteral("Act two"));
    QTest::keyClick(page.milestoneField(), Qt::Key_Tab);
    QTest::keyClick(page.addMilestoneButton(), Qt::Key_Space);
    nextTurns();
    ASSERT_NE(page.milestoneField(), nullptr);
    EXPECT_EQ(page.milestoneField()->text(), QStringLiteral("Act two"));
    EXPECT_TRUE(page.addMilestoneButton()->isEnabled());
    EXPECT_EQ(shown.notice(), QString());
    ground.database().execute("DROP TRIGGER refuse_milestones;");
}

// Edit, clicked, opens the editor with the focus in Title, which shows no ring until the writer
// types there: the click did not put it there. Opened by the keys, Title is ringed at once.
TEST(ProjectAdds, EditClickedRingsNoFieldOfItsSheet) {
    qtTestApplication();
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "by keys" : "by a click");
        ScreenFixture ground;
        ShownPage shown(ground);
        ASSERT_TRUE(shown.ready);
        auto* edit = shown.view.findChild<QAbstractButton*>(QStringLiteral("editProject"));
        ASSERT_NE(edit, nullptr);
        if (keys) {
            tabTo(*edit);
            QTest::keyClick(edit, Qt::Key_Space);
        } else {
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        app::design::BrandedSheet* sheet = shown.page().editorSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        nextTurns();
        auto* title = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(title, nullptr) << describeControl(*QApplication::focusWidget());
        ASSERT_TRUE(sheet->isAncestorOf(title));
        EXPECT_EQ(app::design::showsFocusRing(*title), keys);
        // Typing there makes it the writer's.
        QTest::keyClick(title, Qt::Key_End);
        QTest::keyClicks(title, QStringLiteral("s"));
        EXPECT_TRUE(app::design::showsFocusRing(*title));
        sheet->reject();
        nextTurns();
    }
}

}  // namespace
}  // namespace lexmoor::testing
