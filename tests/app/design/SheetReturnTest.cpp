// Return in a sheet's one-line field presses its default button, as in a desktop dialog: through
// the app's own sheets, what Return does is what a click on Save, Add or Create does, a refused
// number included; a multi-line field and a picker keep their Return.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsView.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;

// A sheet open over its window, as the writer meets it.
struct OpenSheet {
    std::unique_ptr<QWidget> window;
    QPointer<BrandedSheet> sheet;
};

// One of the app's sheets, filled as a writer fills it, and the field Return is pressed in.
struct SheetCase {
    const char* name;
    std::function<OpenSheet(ScreenFixture&)> open;
    // Fills the form and gives the field that has the keys, and the button a click would press.
    std::function<std::pair<QWidget*, QAbstractButton*>(BrandedSheet&)> fill;
    // Whether the sheet's action is done, as the store has it.
    std::function<bool(ScreenFixture&)> done;
};

std::unique_ptr<QWidget> shownWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 900);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

OpenSheet projectSheet(ScreenFixture& ground, bool editing) {
    OpenSheet open{shownWindow(), nullptr};
    std::optional<Project> project;
    if (editing) {
        project = ground.container().projects()->project(ground.ground().alpha);
    }
    open.sheet =
        app::screens::ProjectEditorView::openSheet(ground.state(), project, open.window.get());
    return open;
}

app::screens::ProjectEditorView& projectEditor(BrandedSheet& sheet) {
    return *sheet.findChild<app::screens::ProjectEditorView*>();
}

std::optional<std::int64_t> alphaTarget(ScreenFixture& ground) {
    return ground.container().projects()->project(ground.ground().alpha)->targetWordCount;
}

bool projectTitled(ScreenFixture& ground, const std::string& title) {
    for (const Project& project : ground.container().projects()->allProjects(true)) {
        if (project.title == title) {
            return true;
        }
    }
    return false;
}

OpenSheet goalSheet(ScreenFixture& ground) {
    auto view = std::make_unique<app::screens::GoalsView>(ground.state());
    auto* goals = view.get();
    showScreen(*goals);
    goals->openEditor();
    return {std::move(view), goals->editorSheet()};
}

OpenSheet manualEntrySheet(ScreenFixture& ground) {
    auto list = std::make_unique<app::screens::SessionsView>(ground.state());
    auto* sessions = list.get();
    showScreen(*sessions);
    sessions->openManualEntry();
    return {std::move(list), sessions->manualEntrySheet()};
}

app::screens::ManualEntryView& manualEntry(BrandedSheet& sheet) {
    return *sheet.findChild<app::screens::ManualEntryView*>();
}

// The session the detail sheet edits: Alpha's, 420 active seconds.
std::string detailSession(ScreenFixture& ground) {
    return ground.container()
        .sessions()
        ->addManualSession(ground.ground().alpha, ground.local(2025, 3, 10, 14, 0), 420, 300,
                           SessionType::drafting, std::nullopt)
        .id;
}

OpenSheet detailSheet(ScreenFixture& ground, const std::string& id) {
    OpenSheet open{shownWindow(), nullptr};
    open.sheet = app::screens::SessionDetailView::makeSheet(
        ground.state(), *ground.container().sessions()->session(id), open.window.get());
    open.sheet->open();
    return open;
}

std::vector<SheetCase> sheetCases() {
    return {
        {"new project, Return in the title",
         [](ScreenFixture& ground) { return projectSheet(ground, false); },
         [](BrandedSheet& sheet) -> std::pair<QWidget*, QAbstractButton*> {
             auto& editor = projectEditor(sheet);
             editor.titleField().setText(QStringLiteral("Tide"));
             return {&editor.titleField(), &editor.saveButton()};
         },
         [](ScreenFixture& ground) { return projectTitled(ground, "Tide"); }},
        {"edited project, Return in the target",
         [](ScreenFixture& ground) { return projectSheet(ground, true); },
         [](BrandedSheet& sheet) -> std::pair<QWidget*, QAbstractButton*> {
             auto& editor = projectEditor(sheet);
             editor.targetField().setText(QStringLiteral("90,000"));
             return {&editor.targetField(), &editor.saveButton()};
         },
         [](ScreenFixture& ground) { return alphaTarget(ground) == 90000; }},
        {"new goal, Return in the target", &goalSheet,
         [](BrandedSheet& sheet) -> std::pair<QWidget*, QAbstractButton*> {
             auto& editor = *sheet.findChild<app::screens::GoalEditorView*>();
             editor.targetField().setText(QStringLiteral("750"));
             return {&editor.targetField(), &editor.createButton()};
         },
         [](ScreenFixture& ground) {
             for (const Goal& goal : ground.container().goals()->allGoals()) {
                 if (goal.target == 750) {
                     return true;
                 }
             }
             return false;
         }},
        {"manual entry, Return in the words", &manualEntrySheet,
         [](BrandedSheet& sheet) -> std::pair<QWidget*, QAbstractButton*> {
             auto& entry = manualEntry(sheet);
             entry.wordsField().setText(QStringLiteral("321"));
             return {&entry.wordsField(), &entry.addButton()};
         },
         [](ScreenFixture& ground) {
             for (const Session& session : ground.container().sessions()->allSessions()) {
                 if (session.wordsAdded == 321) {
                     return true;
                 }
             }
             return false;
         }},
        {"manual entry, Return in the minutes", &manualEntrySheet,
         [](BrandedSheet& sheet) -> std::pair<QWidget*, QAbstractButton*> {
             auto& entry = manualEntry(sheet);
             entry.wordsField().setText(QStringLiteral("654"));
             entry.minutesField().setValue(25);
             return {&entry.minutesField(), &entry.addButton()};
         },
         [](ScreenFixture& ground) {
             for (const Session& session : ground.container().sessions()->allSessions()) {
                 if (session.wordsAdded == 654) {
                     return true;
                 }
             }
             return false;
         }},
    };
}

enum class Press { click, returnKey };

struct Outcome {
    bool done = false;
    bool closed = false;
};

Outcome pressThrough(const SheetCase& sheetCase, Press press) {
    ScreenFixture ground;
    OpenSheet open = sheetCase.open(ground);
    EXPECT_FALSE(open.sheet.isNull());
    if (open.sheet.isNull()) {
        return {};
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(open.sheet));
    nextTurns();
    const auto [field, button] = sheetCase.fill(*open.sheet);
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(open.sheet->defaultButton(), button);
    if (press == Press::click) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(field, Qt::Key_Return);
    }
    ground.settle();
    nextTurns();
    Outcome outcome;
    outcome.done = sheetCase.done(ground);
    outcome.closed = open.sheet.isNull() || !open.sheet->isVisible();
    delete open.sheet.data();
    return outcome;
}

TEST(SheetReturn, ReturnInAOneLineFieldDoesWhatAClickOnTheDefaultButtonDoes) {
    qtTestApplication();
    for (const SheetCase& sheetCase : sheetCases()) {
        SCOPED_TRACE(sheetCase.name);
        const Outcome clicked = pressThrough(sheetCase, Press::click);
        const Outcome returned = pressThrough(sheetCase, Press::returnKey);
        EXPECT_TRUE(clicked.done && clicked.closed) << "the click itself";
        EXPECT_TRUE(returned.done);
        EXPECT_TRUE(returned.closed);
    }
}

// Return in the session detail's active minutes saves them, as Save does.
TEST(SheetReturn, ReturnInTheSessionDetailsMinutesSaves) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string id = detailSession(ground);
    OpenSheet open = detailSheet(ground, id);
    ASSERT_TRUE(QTest::qWaitForWindowActive(open.sheet));
    auto& detail = *open.sheet->findChild<app::screens::SessionDetailView*>();
    EXPECT_EQ(open.sheet->defaultButton(), &detail.saveButton());
    QLineEdit& minutes = detail.activeMinutesField();
    minutes.setFocus(Qt::TabFocusReason);
    minutes.selectAll();
    // Within the five minutes the session lasts: more is refused.
    QTest::keyClicks(&minutes, QStringLiteral("3"));
    QTest::keyClick(&minutes, Qt::Key_Return);
    ground.settle();
    nextTurns();
    EXPECT_EQ(ground.container().sessions()->session(id)->activeSeconds, 180.0);
    EXPECT_TRUE(open.sheet.isNull() || !open.sheet->isVisible());
    delete open.sheet.data();
}

// A number the form cannot read is refused on Return as on a click: the sheet stays open, the
// word under the field says why, the field keeps the keys, and nothing is stored.
TEST(SheetReturn, ARefusedNumberIsRefusedOnReturnAsOnAClick) {
    qtTestApplication();
    for (const char* typed : {"abc", "85,00", "1.5e3"}) {
        for (const Press press : {Press::click, Press::returnKey}) {
            SCOPED_TRACE(std::string(typed) + (press == Press::click ? ", clicked" : ", Return"));
            ScreenFixture ground;
            const std::optional<std::int64_t> before = alphaTarget(ground);
            OpenSheet open = projectSheet(ground, true);
            ASSERT_TRUE(QTest::qWaitForWindowActive(open.sheet));
            auto& editor = projectEditor(*open.sheet);
            QLineEdit& target = editor.targetField();
            target.setFocus(Qt::TabFocusReason);
            target.selectAll();
            QTest::keyClicks(&target, QString::fromUtf8(typed));
            if (press == Press::click) {
                QTest::mouseClick(&editor.saveButton(), Qt::LeftButton);
            } else {
                QTest::keyClick(&target, Qt::Key_Return);
            }
            ground.settle();
            nextTurns();
            ASSERT_FALSE(open.sheet.isNull());
            EXPECT_TRUE(open.sheet->isVisible());
            const auto* count = app::design::WordCountField::of(target);
            ASSERT_NE(count, nullptr);
            EXPECT_TRUE(count->isRefusing());
            EXPECT_TRUE(count->message().isVisible());
            EXPECT_EQ(QApplication::focusWidget(), &target);
            EXPECT_EQ(alphaTarget(ground), before);
            delete open.sheet.data();
        }
    }
}

// Return where it means something else is not a confirmation: a new line in the description, a
// picker's own key. The sheet stays open and nothing is stored.
TEST(SheetReturn, AMultiLineFieldAndAPickerKeepTheirReturn) {
    qtTestApplication();
    ScreenFixture ground;
    OpenSheet open = projectSheet(ground, false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(open.sheet));
    auto& editor = projectEditor(*open.sheet);
    editor.titleField().setText(QStringLiteral("Tide"));

    QPlainTextEdit& description = editor.descriptionField();
    description.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&description, QStringLiteral("One"));
    QTest::keyClick(&description, Qt::Key_Return);
    QTest::keyClicks(&description, QStringLiteral("Two"));
    EXPECT_EQ(description.toPlainText(), QStringLiteral("One\nTwo"));

    QComboBox& type = editor.typePicker();
    type.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&type, Qt::Key_Return);
    ground.settle();
    nextTurns();
    type.hidePopup();
    nextTurns();

    ASSERT_FALSE(open.sheet.isNull());
    EXPECT_TRUE(open.sheet->isVisible());
    EXPECT_FALSE(projectTitled(ground, "Tide"));
    delete open.sheet.data();
}

// The default is the one prominent button the content shows; with none, or two drawn alike,
// Return in a field presses nothing.
TEST(SheetReturn, TheDefaultIsTheOneProminentButton) {
    qtTestApplication();
    QWidget window;
    window.show();
    struct Case {
        const char* name;
        std::vector<bool> prominent;
        int expected;
    } const cases[] = {
        {"one prominent after a plain one", {false, true}, 1},
        {"none prominent", {false, false}, -1},
        {"two prominent", {true, true}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrandedSheet sheet(QStringLiteral("Sheet"), std::nullopt, std::nullopt, 400, std::nullopt,
                           false, &window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* field = new QLineEdit;
        column->addWidget(field);
        std::vector<app::design::BrandButton*> buttons;
        int clicks = 0;
        for (const bool prominent : c.prominent) {
            buttons.push_back(app::design::brandButton(QStringLiteral("Act"), prominent));
            column->addWidget(buttons.back());
            QObject::connect(buttons.back(), &QAbstractButton::clicked, [&clicks] { ++clicks; });
        }
        sheet.setContent(content);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        if (c.expected < 0) {
            EXPECT_EQ(sheet.defaultButton(), nullptr);
            EXPECT_EQ(clicks, 0);
        } else {
            EXPECT_EQ(sheet.defaultButton(), buttons[static_cast<std::size_t>(c.expected)]);
            EXPECT_EQ(clicks, 1);
        }
        // A disabled default is pressed no more by Return than by a click.
        if (c.expected >= 0) {
            buttons[static_cast<std::size_t>(c.expected)]->setEnabled(false);
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(clicks, 1);
        }
    }
}

// A field that acts on Return itself (a search that picks what it shows) keeps it: the default
// is not pressed a second time.
TEST(SheetReturn, AFieldThatActsOnReturnKeepsIt) {
    qtTestApplication();
    QWidget window;
    window.show();
    BrandedSheet sheet(QStringLiteral("Sheet"), std::nullopt, std::nullopt, 400, std::nullopt,
                       false, &window);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* search = new QLineEdit;
    column->addWidget(search);
    auto* add = app::design::brandButton(QStringLiteral("Add"), true);
    column->addWidget(add);
    int searched = 0;
    int added = 0;
    QObject::connect(search, &QLineEdit::returnPressed, [&searched] { ++searched; });
    QObject::connect(add, &QAbstractButton::clicked, [&added] { ++added; });
    sheet.setContent(content);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(added, 0);
}

}  // namespace
}  // namespace lexmoor::testing
