// What Return does in a sheet's one-line field, date field or stepper depends on what the sheet's
// default button does. Where it is the writer's own edit, put back by editing again (a
// project's, a goal's, a session's Save, Add manual entry), Return does what a click on that
// button does, a refused number included. Where it publishes or sends to someone else (a
// post's Publish, the community profile's Save), Return moves on to the next field and nothing
// leaves. A multi-line field and a picker keep their Return.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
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
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Format.h"
#include "design/GlassSwitch.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsView.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;

std::unique_ptr<QWidget> shownWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 900);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// One of the app's sheets open over its window on a fresh ground, filled as a writer fills it:
// the field Return is pressed in, the default button a click presses, and whether the sheet's
// action reached the store or the service.
struct SheetRig {
    // The ground: the local store, or the stand-in service for the community's sheets.
    std::unique_ptr<ScreenFixture> local;
    std::unique_ptr<StandInFixture> online;
    std::unique_ptr<QWidget> window;
    QPointer<BrandedSheet> sheet;
    QWidget* field = nullptr;
    QAbstractButton* button = nullptr;
    // Where Return moves the keys, in a sheet that sends to others.
    QWidget* next = nullptr;
    std::function<bool()> done;

    SheetRig() = default;
    SheetRig(const SheetRig&) = delete;
    SheetRig& operator=(const SheetRig&) = delete;
    ~SheetRig() {
        delete sheet.data();
        window.reset();
    }

    void settle() {
        if (local) {
            local->settle();
        } else {
            online->settle();
        }
        nextTurns();
    }
};

enum class OnReturn { confirms, movesOn };

// A row of the table: a sheet, the kind of field the keys are in, what Return does there.
struct SheetCase {
    const char* sheet;
    const char* field;
    OnReturn onReturn;
    std::function<std::unique_ptr<SheetRig>()> open;
};

std::unique_ptr<SheetRig> localRig() {
    auto rig = std::make_unique<SheetRig>();
    rig->local = std::make_unique<ScreenFixture>();
    return rig;
}

// --- The local sheets ---

// A sheet open over its window, as the writer meets it.
struct OpenSheet {
    std::unique_ptr<QWidget> window;
    QPointer<BrandedSheet> sheet;
};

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

void openProject(SheetRig& rig, bool editing) {
    OpenSheet open = projectSheet(*rig.local, editing);
    rig.window = std::move(open.window);
    rig.sheet = open.sheet;
}

app::screens::ProjectEditorView& projectEditor(BrandedSheet& sheet) {
    return *sheet.findChild<app::screens::ProjectEditorView*>();
}

std::optional<std::int64_t> alphaTarget(ScreenFixture& ground) {
    return ground.container().projects()->project(ground.ground().alpha)->targetWordCount;
}

std::optional<Project> projectTitled(ScreenFixture& ground, const std::string& title) {
    for (const Project& project : ground.container().projects()->allProjects(true)) {
        if (project.title == title) {
            return project;
        }
    }
    return std::nullopt;
}

void openGoals(SheetRig& rig) {
    auto view = std::make_unique<app::screens::GoalsView>(rig.local->state());
    showScreen(*view);
    view->openEditor();
    rig.sheet = view->editorSheet();
    rig.window = std::move(view);
}

void openManualEntry(SheetRig& rig) {
    auto list = std::make_unique<app::screens::SessionsView>(rig.local->state());
    showScreen(*list);
    list->openManualEntry();
    rig.sheet = list->manualEntrySheet();
    rig.window = std::move(list);
}

app::screens::ManualEntryView& manualEntry(BrandedSheet& sheet) {
    return *sheet.findChild<app::screens::ManualEntryView*>();
}

// The session recorded with these words, if any.
std::optional<Session> sessionOf(ScreenFixture& ground, std::int64_t words) {
    for (const Session& session : ground.container().sessions()->allSessions()) {
        if (session.wordsAdded == words) {
            return session;
        }
    }
    return std::nullopt;
}

// The session detail of Alpha's session of 2025-03-10 14:00, 420 words, 300 active seconds;
// its id.
std::string openSessionDetail(SheetRig& rig) {
    ScreenFixture& ground = *rig.local;
    const std::string id =
        ground.container()
            .sessions()
            ->addManualSession(ground.ground().alpha, ground.local(2025, 3, 10, 14, 0), 420, 300,
                               SessionType::drafting, std::nullopt)
            .id;
    rig.window = shownWindow();
    rig.sheet = app::screens::SessionDetailView::makeSheet(
        ground.state(), *ground.container().sessions()->session(id), rig.window.get());
    rig.sheet->open();
    return id;
}

app::screens::SessionDetailView& sessionDetail(BrandedSheet& sheet) {
    return *sheet.findChild<app::screens::SessionDetailView*>();
}

// --- The community's sheets, over the stand-in service as Ann ---

std::unique_ptr<SheetRig> onlineRig() {
    auto rig = std::make_unique<SheetRig>();
    rig->online = std::make_unique<StandInFixture>();
    rig->window = shownWindow();
    return rig;
}

// Whether anything was sent to the service to publish a post.
bool postSent(const StandInFixture& ground) {
    for (const auto& request : ground.standIn().requests()) {
        if (request.method == "POST" && request.rawPath == "/v1/me/posts") {
            return true;
        }
    }
    return false;
}

// Whether anything was sent to claim a username or to change the profile.
bool profileSent(const StandInFixture& ground) {
    for (const auto& request : ground.standIn().requests()) {
        if ((request.method == "POST" && request.rawPath == "/v1/me/username") ||
            (request.method == "PATCH" && request.rawPath == "/v1/me/profile")) {
            return true;
        }
    }
    return false;
}

std::vector<SheetCase> sheetCases() {
    return {
        {"new project", "title (one line)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openProject(*rig, false);
             auto& editor = projectEditor(*rig->sheet);
             editor.titleField().setText(QStringLiteral("Tide"));
             rig->field = &editor.titleField();
             rig->button = &editor.saveButton();
             rig->done = [&ground = *rig->local] {
                 return projectTitled(ground, "Tide").has_value();
             };
             return rig;
         }},
        {"edited project", "target (one line)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openProject(*rig, true);
             auto& editor = projectEditor(*rig->sheet);
             editor.targetField().setText(QStringLiteral("90,000"));
             rig->field = &editor.targetField();
             rig->button = &editor.saveButton();
             rig->done = [&ground = *rig->local] { return alphaTarget(ground) == 90000; };
             return rig;
         }},
        {"new project", "deadline (closed date field)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openProject(*rig, false);
             auto& editor = projectEditor(*rig->sheet);
             editor.titleField().setText(QStringLiteral("Tide"));
             editor.deadlineToggle().setChecked(true);
             editor.deadlinePicker().setDate(QDate(2025, 6, 30));
             rig->field = &editor.deadlinePicker();
             rig->button = &editor.saveButton();
             rig->done = [&ground = *rig->local] {
                 const std::optional<Project> tide = projectTitled(ground, "Tide");
                 return tide && tide->deadline &&
                        app::design::Format::localDateTime(*tide->deadline).date() ==
                            QDate(2025, 6, 30);
             };
             return rig;
         }},
        {"new goal", "target (one line)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openGoals(*rig);
             auto& editor = *rig->sheet->findChild<app::screens::GoalEditorView*>();
             editor.targetField().setText(QStringLiteral("750"));
             rig->field = &editor.targetField();
             rig->button = &editor.createButton();
             rig->done = [&ground = *rig->local] {
                 for (const Goal& goal : ground.container().goals()->allGoals()) {
                     if (goal.target == 750) {
                         return true;
                     }
                 }
                 return false;
             };
             return rig;
         }},
        {"manual entry", "net words (one line)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openManualEntry(*rig);
             auto& entry = manualEntry(*rig->sheet);
             entry.wordsField().setText(QStringLiteral("321"));
             rig->field = &entry.wordsField();
             rig->button = &entry.addButton();
             rig->done = [&ground = *rig->local] { return sessionOf(ground, 321).has_value(); };
             return rig;
         }},
        {"manual entry", "minutes (stepper)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openManualEntry(*rig);
             auto& entry = manualEntry(*rig->sheet);
             entry.wordsField().setText(QStringLiteral("654"));
             entry.hoursField().setValue(0);
             entry.minutesField().setValue(25);
             rig->field = &entry.minutesField();
             rig->button = &entry.addButton();
             rig->done = [&ground = *rig->local] {
                 const std::optional<Session> added = sessionOf(ground, 654);
                 return added && added->activeSeconds == 25 * 60;
             };
             return rig;
         }},
        // The session is recorded from the date field with the steppers' values.
        {"manual entry", "date (closed date field)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             openManualEntry(*rig);
             auto& entry = manualEntry(*rig->sheet);
             entry.wordsField().setText(QStringLiteral("777"));
             entry.hoursField().setValue(1);
             entry.minutesField().setValue(15);
             entry.dateField().setDateTime(
                 app::design::Format::localDateTime(rig->local->local(2025, 3, 11, 8, 0)));
             rig->field = &entry.dateField();
             rig->button = &entry.addButton();
             rig->done = [&ground = *rig->local] {
                 const std::optional<Session> added = sessionOf(ground, 777);
                 return added && added->activeSeconds == 4500 &&
                        added->startedAt == ground.local(2025, 3, 11, 8, 0);
             };
             return rig;
         }},
        {"session detail", "start (closed date field)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             const std::string id = openSessionDetail(*rig);
             auto& detail = sessionDetail(*rig->sheet);
             detail.startField().setDateTime(
                 app::design::Format::localDateTime(rig->local->local(2025, 3, 10, 13, 50)));
             rig->field = &detail.startField();
             rig->button = &detail.saveButton();
             rig->done = [&ground = *rig->local, id] {
                 return ground.container().sessions()->session(id)->startedAt ==
                        ground.local(2025, 3, 10, 13, 50);
             };
             return rig;
         }},
        // Within the five minutes the session lasts: more is refused.
        {"session detail", "active minutes (one line)", OnReturn::confirms,
         [] {
             auto rig = localRig();
             const std::string id = openSessionDetail(*rig);
             auto& detail = sessionDetail(*rig->sheet);
             detail.activeMinutesField().setText(QStringLiteral("3"));
             rig->field = &detail.activeMinutesField();
             rig->button = &detail.saveButton();
             rig->done = [&ground = *rig->local, id] {
                 return ground.container().sessions()->session(id)->activeSeconds == 180.0;
             };
             return rig;
         }},
        // The profile other writers see, and a new username whose claim gives up the old one
        // to anyone: Return in the username goes on to the display name, nothing claimed.
        {"community profile", "username (one line)", OnReturn::movesOn,
         [] {
             auto rig = onlineRig();
             rig->sheet = app::screens::CommunityProfileEditor::present(rig->online->state(),
                                                                        rig->window.get());
             auto& editor = *rig->sheet->findChild<app::screens::CommunityProfileEditor*>();
             editor.displayNameField().setText(QStringLiteral("Ann of the Isles"));
             editor.usernameField().setText(QStringLiteral("ann_isles"));
             rig->field = &editor.usernameField();
             rig->button = &editor.saveButton();
             rig->next = &editor.displayNameField();
             rig->done = [&ground = *rig->online] {
                 return profileSent(ground) ||
                        ground.serviceText("SELECT display_name FROM profiles WHERE user_id = ?;",
                                           {SQLValue::text(ground.ann().userID)}) ==
                            "Ann of the Isles";
             };
             return rig;
         }},
        // A title and a paragraph typed, a typo in the title mended, then Return there.
        {"new post", "title (one line)", OnReturn::movesOn,
         [] {
             auto rig = onlineRig();
             rig->sheet =
                 app::screens::PostEditorView::present(rig->online->state(), rig->window.get());
             auto& editor = *rig->sheet->findChild<app::screens::PostEditorView*>();
             QTest::keyClicks(&editor.titleField(), QStringLiteral("The lighthouse keeperr"));
             editor.editor().setFocus();
             QTest::keyClicks(&editor.editor(), QStringLiteral("Every night she climbed."));
             editor.titleField().setFocus();
             QTest::keyClick(&editor.titleField(), Qt::Key_Backspace);
             rig->field = &editor.titleField();
             rig->button = &editor.publishButton();
             rig->next = &editor.editor();
             rig->done = [&ground = *rig->online] {
                 return postSent(ground) ||
                        ground.serviceCount("SELECT COUNT(*) FROM posts WHERE title = ?;",
                                            {SQLValue::text("The lighthouse keeper")}) > 0;
             };
             return rig;
         }},
    };
}

enum class Press { click, returnKey };

struct Outcome {
    bool done = false;
    bool closed = false;
    bool focusedNext = false;
};

Outcome pressThrough(const SheetCase& sheetCase, Press press) {
    std::unique_ptr<SheetRig> rig = sheetCase.open();
    EXPECT_FALSE(rig->sheet.isNull());
    if (rig->sheet.isNull()) {
        return {};
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(rig->sheet));
    nextTurns();
    rig->field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), rig->field);
    EXPECT_EQ(rig->sheet->defaultButton(), rig->button);
    EXPECT_TRUE(rig->button->isEnabled()) << "the form is filled: a click would act";
    if (press == Press::click) {
        QTest::mouseClick(rig->button, Qt::LeftButton);
    } else {
        QTest::keyClick(rig->field, Qt::Key_Return);
    }
    rig->settle();
    Outcome outcome;
    outcome.done = rig->done();
    outcome.closed = rig->sheet.isNull() || !rig->sheet->isVisible();
    outcome.focusedNext = rig->next != nullptr && QApplication::focusWidget() == rig->next;
    if (press == Press::returnKey && rig->next != nullptr && !outcome.closed) {
        // The keys where Return moved them, ringed as after Tab.
        saveArtifact(grab(*rig->sheet, rig->sheet->size()),
                     QStringLiteral("sheet-return-%1")
                         .arg(QString::fromLatin1(sheetCase.sheet))
                         .replace(' ', '-'));
    }
    return outcome;
}

// Each sheet's fields, Return against a click on the default button: where the sheet's action
// is the writer's own edit, Return does what the click does; where it sends to others, the
// click sends and Return only moves the keys on, nothing sent and the sheet open.
TEST(SheetReturn, ReturnConfirmsTheWritersOwnEditsAndMovesOnWhereTheSheetSends) {
    qtTestApplication();
    for (const SheetCase& sheetCase : sheetCases()) {
        SCOPED_TRACE(std::string(sheetCase.sheet) + ", Return in the " + sheetCase.field);
        const Outcome clicked = pressThrough(sheetCase, Press::click);
        const Outcome returned = pressThrough(sheetCase, Press::returnKey);
        EXPECT_TRUE(clicked.done && clicked.closed) << "the click itself";
        if (sheetCase.onReturn == OnReturn::confirms) {
            EXPECT_TRUE(returned.done);
            EXPECT_TRUE(returned.closed);
        } else {
            EXPECT_FALSE(returned.done) << "sent on Return";
            EXPECT_FALSE(returned.closed);
            EXPECT_TRUE(returned.focusedNext);
        }
    }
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
    EXPECT_FALSE(projectTitled(ground, "Tide").has_value());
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

// In a sheet marked as sending to others, Return in a field goes on to the next field that
// takes typing, passing over pickers and buttons and round from the last to the first, and
// sends nothing; the send button itself, focused, still takes Return. Unmarked, the same
// Return sends.
TEST(SheetReturn, InASheetThatSendsReturnMovesOnAndOnlyTheButtonSends) {
    qtTestApplication();
    QWidget window;
    window.show();
    struct Case {
        const char* name;
        bool sends;
        // 0: the first field, 1: the stepper, 2: the send button.
        int from;
        int focusedAfter;
        int sent;
    } const cases[] = {
        {"first field, on past the picker and the plain button", true, 0, 1, 0},
        {"last field, round to the first past the send button", true, 1, 0, 0},
        {"the send button focused", true, 2, 2, 1},
        {"unmarked sheet: the field confirms", false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrandedSheet sheet(QStringLiteral("Sheet"), std::nullopt, std::nullopt, 400, std::nullopt,
                           false, &window);
        sheet.setSendsToOthers(c.sends);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* first = new QLineEdit;
        auto* picker = new QComboBox;
        picker->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        auto* plain = app::design::brandButton(QStringLiteral("Preview"), false);
        auto* stepper = new QSpinBox;
        auto* send = app::design::brandButton(QStringLiteral("Send"), true);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{first, picker, plain, stepper, send}) {
            column->addWidget(widget);
        }
        int sent = 0;
        QObject::connect(send, &QAbstractButton::clicked, [&sent] { ++sent; });
        sheet.setContent(content);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        QWidget* const stops[] = {first, stepper, send};
        QWidget* from = stops[c.from];
        from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), stops[c.focusedAfter]);
        EXPECT_EQ(sent, c.sent);
    }
}

}  // namespace
}  // namespace lexmoor::testing
