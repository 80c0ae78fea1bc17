#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "screens/settings/OnboardingModel.h"
#include "screens/work/ProjectEditorModel.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/work/ProjectsView.h"
#include "services/ProjectService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::ProjectEditorModel;
using app::screens::ProjectEditorView;

std::vector<Project> projectsTitled(ScreenFixture& ground, const std::string& title) {
    std::vector<Project> result;
    for (Project& project : ground.container().projects()->allProjects(true)) {
        if (project.title == title) {
            result.push_back(std::move(project));
        }
    }
    return result;
}

TEST(ProjectEditor, WordCountsParseAsDecimalIntegersOfZeroOrMoreOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    for (const Case& row : {
             Case{" 250 ", 250},
             Case{"+250", 250},
             Case{"-5", std::nullopt},
             Case{"\t0\u00a0", 0},
             Case{"\u2003 42", 42},
             Case{"9223372036854775807", INT64_MAX},
             Case{"-9223372036854775808", std::nullopt},
             Case{"-0", std::nullopt},
             Case{"9223372036854775808", std::nullopt},
             Case{"1,000", 1000},
             Case{"12a", std::nullopt},
             Case{"+-5", std::nullopt},
             Case{"+", std::nullopt},
             Case{"", std::nullopt},
             Case{"1 000", 1000},
             Case{"7\n", std::nullopt},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(app::screens::parseWordCount(QString::fromUtf8(row.text)), row.value);
    }
}

// Where the decimal point is a comma, a count's comma is a fraction, as in every word-count
// field: the project's target and starting words, and the onboarding's first project, alike.
TEST(ProjectEditor, ACommaIsNoGroupingWhereTheLocaleMakesItThePoint) {
    qtTestApplication();
    ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = "de_DE"});
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    for (const Case& row : {Case{"12.000", 12000}, Case{"12,000", std::nullopt},
                            Case{"1,5", std::nullopt}, Case{"12 000", 12000}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(app::screens::parseWordCount(QString::fromUtf8(row.text)), row.value);
        EXPECT_EQ(app::settings::OnboardingModel::parseTarget(QString::fromUtf8(row.text)),
                  row.value);
    }
}

TEST(ProjectEditor, TargetsAreStoredAsParsedAndBlankTitlesCannotBeSaved) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* target;
        const char* starting;
        // Saved, with this target; not saved: nothing stored.
        bool saved;
        std::optional<std::int64_t> stored;
        std::int64_t startingStored;
    };
    int index = 0;
    for (const Case& row : {Case{" 250 ", "", true, 250, 0}, Case{"+250", "-40", false, {}, 0},
                            Case{"-5", "1,500", false, {}, 0}, Case{"", "", true, {}, 0},
                            Case{"1,000", "0", true, 1000, 0}, Case{"12a", "", false, {}, 0},
                            Case{"1000", "12a", false, {}, 0}}) {
        SCOPED_TRACE(std::string(row.target) + " / " + row.starting);
        ProjectEditorModel model(ground.state(), std::nullopt);
        const std::string title = "Parsed " + std::to_string(index++);
        model.title = QString::fromStdString(title);
        model.target = QString::fromUtf8(row.target);
        model.startingWords = QString::fromUtf8(row.starting);
        EXPECT_EQ(model.save(), row.saved);
        const std::vector<Project> stored = projectsTitled(ground, title);
        ASSERT_EQ(stored.size(), row.saved ? 1u : 0u);
        if (row.saved) {
            EXPECT_EQ(stored.front().targetWordCount, row.stored);
            EXPECT_EQ(stored.front().startingWordCount, row.startingStored);
        }
    }

    ProjectEditorModel model(ground.state(), std::nullopt);
    for (const char* blank : {"", "   ", "\t \u00a0", "\u3000"}) {
        model.title = QString::fromUtf8(blank);
        EXPECT_FALSE(model.canSave()) << blank;
        EXPECT_FALSE(model.save());
    }
    model.title = QStringLiteral("  Spaced  ");
    EXPECT_TRUE(model.canSave());
}

TEST(ProjectEditor, ACreatedProjectKeepsItsStatusAndOnlyTheFirstBecomesCurrent) {
    qtTestApplication();
    ScreenFixture ground;
    ground.state().setCurrentProject(std::nullopt);
    app::screens::ProjectsView view(ground.state());
    showScreen(view);
    view.grid().openEditor();
    auto* editor = view.grid().editorSheet()->findChild<ProjectEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->saveButton().isEnabled());
    editor->titleField().setText(QStringLiteral("First"));
    editor->statusPicker().setCurrentIndex(static_cast<int>(ProjectStatus::drafting));
    editor->targetField().setText(QStringLiteral("80000"));
    saveArtifact(grab(*view.grid().editorSheet(), QSize(560, 640)), "screens-project-editor");
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_EQ(view.grid().editorSheet(), nullptr);
    const std::vector<Project> first = projectsTitled(ground, "First");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front().status, ProjectStatus::drafting);
    EXPECT_EQ(first.front().targetWordCount, 80000);
    EXPECT_EQ(ground.container().projects()->milestonesForProject(first.front().id).size(), 4u);
    EXPECT_EQ(ground.state().settings().currentProjectID, first.front().id);

    ProjectEditorModel second(ground.state(), std::nullopt);
    second.title = QStringLiteral("Second");
    ASSERT_TRUE(second.save());
    EXPECT_EQ(projectsTitled(ground, "Second").front().status, ProjectStatus::planning);
    EXPECT_EQ(ground.state().settings().currentProjectID, first.front().id);
}

TEST(ProjectEditor, AStatusThatCannotBeStoredIsRetriedOnTheCreatedProject) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().execute(
        "CREATE TRIGGER refuse_drafting BEFORE UPDATE ON projects WHEN NEW.status = 'drafting' "
        "BEGIN SELECT RAISE(ABORT, 'no drafting'); END;");
    ProjectEditorModel model(ground.state(), std::nullopt);
    model.title = QStringLiteral("Retried");
    model.status = ProjectStatus::drafting;
    EXPECT_FALSE(model.save());
    EXPECT_TRUE(ground.state().alertMessage().has_value());
    ASSERT_EQ(projectsTitled(ground, "Retried").size(), 1u);

    ground.database().execute("DROP TRIGGER refuse_drafting;");
    EXPECT_TRUE(model.save());
    const std::vector<Project> stored = projectsTitled(ground, "Retried");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().status, ProjectStatus::drafting);
}

TEST(ProjectEditor, EditingKeepsACountTheEngineStoredMeanwhile) {
    qtTestApplication();
    ScreenFixture ground;
    const Project alpha = *ground.container().projects()->project(ground.ground().alpha);
    ProjectEditorView editor(ground.state(), alpha);
    EXPECT_EQ(editor.titleField().text(), QString::fromStdString(alpha.title));
    EXPECT_TRUE(editor.isDeadlineShown());
    ground.database().execute(
        "UPDATE projects SET current_word_count = ? WHERE id = ?;",
        {SQLValue::integer(alpha.currentWordCount + 777), SQLValue::text(alpha.id)});
    editor.startingField().setText(QStringLiteral("5"));
    QTest::mouseClick(&editor.saveButton(), Qt::LeftButton);
    const Project stored = *ground.container().projects()->project(alpha.id);
    EXPECT_EQ(stored.currentWordCount, alpha.currentWordCount + 777);
    EXPECT_EQ(stored.startingWordCount, 5);
    // The day picker leaves the stored time of day alone.
    EXPECT_EQ(stored.deadline, alpha.deadline);
}

// A project as older data or the engine's signed adjustment leave it: a target and starting
// words below 0, a description that is empty rather than none, a deadline at a fraction of a
// second.
Project unevenProject(ScreenFixture& ground) {
    ProjectService& projects = *ground.container().projects();
    Project project = *projects.project(ground.ground().alpha);
    project.targetWordCount = -500;
    project.startingWordCount = -40;
    project.description = std::string();
    project.deadline = ground.local(2025, 6, 20, 17, 30) + 12.375;
    project.status = ProjectStatus::drafting;
    projects.update(project);
    const Project stored = *projects.project(project.id);
    EXPECT_EQ(stored.targetWordCount, std::optional<std::int64_t>(-500));
    EXPECT_EQ(stored.description, std::optional<std::string>(""));
    return stored;
}

// Save with a field left as it opened keeps that field's stored value exactly, whatever the
// field would refuse if typed: one other field changed, every other column reads back as it
// was. A number is refused only once the writer types in its field, and then with its word.
TEST(ProjectEditor, UntouchedFieldsKeepTheirStoredValues) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* name;
        std::function<void(ProjectEditorView&)> edit;
        std::function<void(Project& expected, const Project& after)> expected;
    };
    const std::vector<Case> cases{
        {"title",
         [](ProjectEditorView& editor) { editor.titleField().setText(QStringLiteral("Renamed")); },
         [](Project& expected, const Project&) { expected.title = "Renamed"; }},
        {"status",
         [](ProjectEditorView& editor) {
             editor.statusPicker().setCurrentIndex(
                 editor.statusPicker().findData(static_cast<int>(ProjectStatus::revising)));
         },
         [](Project& expected, const Project&) { expected.status = ProjectStatus::revising; }},
        {"type",
         [](ProjectEditorView& editor) {
             editor.typePicker().setCurrentIndex(
                 editor.typePicker().findData(static_cast<int>(ProjectType::academic)));
         },
         [](Project& expected, const Project&) { expected.type = ProjectType::academic; }},
        {"description",
         [](ProjectEditorView& editor) {
             editor.descriptionField().setPlainText(QStringLiteral("About"));
         },
         [](Project& expected, const Project&) { expected.description = "About"; }},
        {"deadline a day later, and back",
         [](ProjectEditorView& editor) {
             const QDate day = editor.deadlinePicker().date();
             editor.deadlinePicker().setDate(day.addDays(1));
             editor.deadlinePicker().setDate(day);
             editor.titleField().setText(QStringLiteral("Renamed"));
         },
         [](Project& expected, const Project&) { expected.title = "Renamed"; }},
        {"deadline a day later",
         [](ProjectEditorView& editor) {
             editor.deadlinePicker().setDate(editor.deadlinePicker().date().addDays(1));
         },
         [](Project& expected, const Project& after) {
             ASSERT_TRUE(after.deadline.has_value());
             EXPECT_EQ(*after.deadline - *expected.deadline, 86'400.0);
             expected.deadline = after.deadline;
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Project before = unevenProject(ground);
        ProjectEditorView editor(ground.state(), before);
        EXPECT_EQ(editor.targetField().text(), QStringLiteral("-500"));
        for (QLineEdit* field : {&editor.targetField(), &editor.startingField()}) {
            EXPECT_FALSE(app::design::WordCountField::of(*field)->isRefusing())
                << "not typed, not refused";
        }
        row.edit(editor);
        ASSERT_TRUE(editor.saveButton().isEnabled());
        QTest::mouseClick(&editor.saveButton(), Qt::LeftButton);
        const Project after = *ground.container().projects()->project(before.id);
        Project expected = before;
        row.expected(expected, after);
        EXPECT_EQ(after, expected);
    }

    // Typed, a number below 0 is refused with its word, and nothing is stored.
    const Project before = unevenProject(ground);
    ProjectEditorView editor(ground.state(), before);
    editor.titleField().setText(QStringLiteral("Renamed"));
    QLineEdit& target = editor.targetField();
    target.selectAll();
    QTest::keyClicks(&target, QStringLiteral("-50"));
    app::design::WordCountField& count = *app::design::WordCountField::of(target);
    EXPECT_TRUE(count.isRefusing());
    EXPECT_FALSE(count.message().text().isEmpty());
    QTest::mouseClick(&editor.saveButton(), Qt::LeftButton);
    EXPECT_EQ(*ground.container().projects()->project(before.id), before);
}

TEST(ProjectEditor, AFailingInsertKeepsTheSheetOpenWithTheAlert) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().execute(
        "CREATE TRIGGER refuse_projects BEFORE INSERT ON projects BEGIN SELECT RAISE(ABORT, "
        "'no'); END;");
    app::screens::ProjectsView view(ground.state());
    showScreen(view);
    view.grid().openEditor();
    auto* editor = view.grid().editorSheet()->findChild<ProjectEditorView*>();
    editor->titleField().setText(QStringLiteral("Refused"));
    editor->targetField().setText(QStringLiteral("1000"));
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    ASSERT_TRUE(ground.state().alertMessage().has_value());
    ASSERT_NE(view.grid().editorSheet(), nullptr);
    EXPECT_TRUE(view.grid().editorSheet()->isVisible());
    EXPECT_EQ(editor->titleField().text(), QStringLiteral("Refused"));
    EXPECT_EQ(editor->targetField().text(), QStringLiteral("1000"));
    EXPECT_TRUE(projectsTitled(ground, "Refused").empty());
}

}  // namespace
}  // namespace lexmoor::testing
