// Every engine data change (a word-count sample, a poll, a setting saved elsewhere) refreshes the
// state. A screen the writer is typing in, or a question it asked, lives through that refresh:
// the field keeps its half-typed text and the sheet or dialog stays open.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "app/support/StandInFixture.h"
#include "design/BrandedSheet.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsView.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/work/ProjectsView.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

// What the writer has open: the screen (kept alive by the case) and the field they type in.
struct Editing {
    std::shared_ptr<void> keep;
    QPointer<QWidget> field;
};

QString textOf(const QWidget& field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&field)) {
        return line->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&field)) {
        return plain->toPlainText();
    }
    ADD_FAILURE() << "not a text field";
    return {};
}

// Replaces the field's text by typing, as the writer would.
void typeInto(QWidget& field, const QString& text) {
    field.setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        plain->selectAll();
    }
    QTest::keyClicks(&field, text);
}

template <class Screen>
std::shared_ptr<Screen> shown(std::shared_ptr<Screen> screen) {
    showScreen(*screen);
    return screen;
}

struct LocalCase {
    const char* name;
    std::function<Editing(ScreenFixture&)> open;
};

TEST(RefreshWhileEditing, LocalScreensKeepWhatIsBeingTyped) {
    qtTestApplication();
    const LocalCase cases[] = {
        {"settings: custom words",
         [](ScreenFixture& ground) {
             ground.state().changeSettings([](UserSettings& s) {
                 s.streakThresholdKind = StreakThresholdKind::custom;
                 s.streakCustomWords = 250;
             });
             auto page = std::make_shared<SettingsPage>(ground.state());
             showScreen(page->view);
             return Editing{page, &page->child<QLineEdit>("streakCustomWords")};
         }},
        {"settings: community name",
         [](ScreenFixture& ground) {
             auto page = std::make_shared<SettingsPage>(ground.state());
             showScreen(page->view);
             return Editing{page, &page->child<QLineEdit>("communityDisplayName")};
         }},
        {"project editor",
         [](ScreenFixture& ground) {
             auto view = shown(std::make_shared<app::screens::ProjectsView>(ground.state()));
             view->grid().openEditor();
             auto* editor =
                 view->grid().editorSheet()->findChild<app::screens::ProjectEditorView*>();
             return Editing{view, &editor->titleField()};
         }},
        {"goal editor",
         [](ScreenFixture& ground) {
             auto view = shown(std::make_shared<app::screens::GoalsView>(ground.state()));
             view->openEditor();
             auto* editor = view->editorSheet()->findChild<app::screens::GoalEditorView*>();
             return Editing{view, &editor->targetField()};
         }},
        {"session detail",
         [](ScreenFixture& ground) {
             auto view = shown(std::make_shared<app::screens::SessionsView>(ground.state()));
             view->openDetail(0);
             nextTurns();
             auto* detail = view->detailSheet()->findChild<app::screens::SessionDetailView*>();
             return Editing{view, &detail->notesField()};
         }},
        {"manual entry",
         [](ScreenFixture& ground) {
             auto view = shown(std::make_shared<app::screens::SessionsView>(ground.state()));
             view->openManualEntry();
             nextTurns();
             auto* entry = view->manualEntrySheet()->findChild<app::screens::ManualEntryView*>();
             return Editing{view, &entry->wordsField()};
         }},
    };
    for (const LocalCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScreenFixture ground;
        Editing editing = row.open(ground);
        ASSERT_FALSE(editing.field.isNull());
        ASSERT_TRUE(editing.field->isVisible());
        typeInto(*editing.field, QStringLiteral("12"));

        // A setting saved elsewhere, the state refreshed, and the open session sampled.
        UserSettings changed = ground.container().settings();
        changed.showSampleCommunity = !changed.showSampleCommunity;
        ASSERT_FALSE(ground.container().saveSettings(changed).has_value());
        ground.state().refresh();
        ground.advance(60);
        nextTurns();

        ASSERT_FALSE(editing.field.isNull()) << "the field was thrown away";
        EXPECT_TRUE(editing.field->isVisible()) << "the sheet closed";
        EXPECT_EQ(textOf(*editing.field), QStringLiteral("12"));
    }
}

struct CommunityCase {
    const char* name;
    std::function<Editing(StandInFixture&, QWidget& host)> open;
};

TEST(RefreshWhileEditing, CommunityEditorsKeepWhatIsBeingTyped) {
    qtTestApplication();
    const CommunityCase cases[] = {
        {"post editor",
         [](StandInFixture& ground, QWidget& host) {
             auto* sheet = app::screens::PostEditorView::present(ground.state(), &host);
             return Editing{nullptr,
                            &sheet->findChild<app::screens::PostEditorView*>()->titleField()};
         }},
        {"profile editor",
         [](StandInFixture& ground, QWidget& host) {
             auto* sheet = app::screens::CommunityProfileEditor::present(ground.state(), &host);
             return Editing{nullptr,
                            &sheet->findChild<app::screens::CommunityProfileEditor*>()->bioField()};
         }},
    };
    for (const CommunityCase& row : cases) {
        SCOPED_TRACE(row.name);
        StandInFixture ground;
        QWidget host;
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(900, 900);
        host.show();
        Editing editing = row.open(ground, host);
        ground.processEvents();
        ASSERT_FALSE(editing.field.isNull());
        typeInto(*editing.field, QStringLiteral("12"));

        ground.state().refresh();
        ground.state().refreshCommunityProfile();
        ground.settle();
        nextTurns();

        ASSERT_FALSE(editing.field.isNull()) << "the field was thrown away";
        EXPECT_TRUE(editing.field->isVisible()) << "the sheet closed";
        EXPECT_EQ(textOf(*editing.field), QStringLiteral("12"));
    }
}

}  // namespace
}  // namespace lexmoor::testing
