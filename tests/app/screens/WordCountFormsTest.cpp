// Every number a writer types, typed and pasted, through the form that takes it: what Save,
// Create, Start Sprint or Continue stores, and that text which is no number keeps the form open
// with a word under the field, the stored value as it was.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Contrast.h"
#include "app/support/Grab.h"
#include "app/support/LaptopWindow.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/WordCountField.h"
#include "live/SprintView.h"
#include "screens/settings/OnboardingModel.h"
#include "screens/settings/OnboardingView.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsView.h"
#include "screens/work/ProjectEditorView.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/SprintService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;
using app::design::WordCountField;

enum class WordCountForm {
    projectTarget,
    startingWords,
    sprintTarget,
    goalTarget,
    onboardingTarget
};
enum class WordCountEntry { typed, pasted };

// What the form did with the text, as the writer finds it afterwards.
struct WordCountOutcome {
    bool proceeded = false;
    bool refusalShown = false;
    bool fieldFocused = false;
    // The stored target or starting words; none: no target.
    std::optional<double> stored;
};

// The field as a writer fills it: a click into it, everything chosen, then the text typed
// over it (or the field emptied), or pasted over it from the clipboard.
void wordCountEnter(QLineEdit& field, WordCountEntry entry, const char* input) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    const QString text = QString::fromUtf8(input);
    if (entry == WordCountEntry::pasted) {
        QApplication::clipboard()->setText(text);
        field.paste();
    } else if (text.isEmpty()) {
        QTest::keyClick(&field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(&field, text);
    }
    EXPECT_EQ(field.text(), text);
}

bool wordCountRefusing(QLineEdit& field) {
    const WordCountField* count = WordCountField::of(field);
    if (count == nullptr || !count->isRefusing() || !count->message().isVisible()) {
        return false;
    }
    // Heard with the field, as seen under it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
    return face != nullptr && face->text(QAccessible::Description) == count->refusal() &&
           !count->refusal().isEmpty();
}

// The project whose sheet is edited: a target of 80,000 and 1,000 starting words stored.
Project wordCountProject(ScreenFixture& ground) {
    Project project = *ground.container().projects()->project(ground.ground().alpha);
    project.targetWordCount = 80000;
    project.startingWordCount = 1000;
    ground.container().projects()->update(project);
    ground.state().refresh();
    return *ground.container().projects()->project(project.id);
}

WordCountOutcome wordCountThroughProjectSheet(ScreenFixture& ground, WordCountForm form,
                                              WordCountEntry entry, const char* input) {
    LaptopWindow laptop;
    const Project project = wordCountProject(ground);
    QPointer<BrandedSheet> sheet =
        app::screens::ProjectEditorView::openSheet(ground.state(), project, &laptop.window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* editor = sheet->findChild<app::screens::ProjectEditorView*>();
    QLineEdit& field =
        form == WordCountForm::projectTarget ? editor->targetField() : editor->startingField();
    wordCountEnter(field, entry, input);
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    WordCountOutcome outcome;
    outcome.proceeded = sheet.isNull() || !sheet->isVisible();
    if (!outcome.proceeded) {
        outcome.refusalShown = wordCountRefusing(field);
        outcome.fieldFocused = QApplication::focusWidget() == &field;
    }
    const Project stored = *ground.container().projects()->project(project.id);
    if (form == WordCountForm::projectTarget) {
        if (stored.targetWordCount) {
            outcome.stored = static_cast<double>(*stored.targetWordCount);
        }
        EXPECT_EQ(stored.startingWordCount, 1000) << "the other field as it was";
    } else {
        outcome.stored = static_cast<double>(stored.startingWordCount);
        EXPECT_EQ(stored.targetWordCount, 80000) << "the other field as it was";
    }
    delete sheet.data();
    return outcome;
}

WordCountOutcome wordCountThroughSprintPage(ScreenFixture& ground, WordCountEntry entry,
                                            const char* input) {
    app::SprintView view(ground.state());
    view.resize(1280, 900);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    QLineEdit& field = view.targetField();
    wordCountEnter(field, entry, input);
    QTest::mouseClick(view.findChild<app::design::BrandButton*>(QStringLiteral("startSprint")),
                      Qt::LeftButton);
    ground.settle();
    nextTurns();
    WordCountOutcome outcome;
    const SprintSnapshot snapshot = ground.state().sprint().snapshot();
    outcome.proceeded = snapshot.isActive;
    if (snapshot.isActive && snapshot.sprint && snapshot.sprint->targetWords) {
        outcome.stored = static_cast<double>(*snapshot.sprint->targetWords);
    }
    if (!outcome.proceeded) {
        outcome.refusalShown = wordCountRefusing(field);
        outcome.fieldFocused = QApplication::focusWidget() == &field;
        saveArtifact(grab(view, QSize(1366, 768)),
                     QStringLiteral("word-count-refused-sprint-target-1366"));
    }
    if (snapshot.isActive) {
        ground.container().sprints()->cancel();
        ground.settle();
        nextTurns();
    }
    return outcome;
}

WordCountOutcome wordCountThroughGoalSheet(ScreenFixture& ground, WordCountEntry entry,
                                           const char* input, GoalMetric metric) {
    app::screens::GoalsView view(ground.state());
    showScreen(view);
    view.openEditor();
    QPointer<BrandedSheet> sheet = view.editorSheet();
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* editor = sheet->findChild<app::screens::GoalEditorView*>();
    const std::size_t before = ground.container().goals()->allGoals().size();
    editor->metricPicker().setCurrentIndex(static_cast<int>(metric));
    QLineEdit& field = editor->targetField();
    wordCountEnter(field, entry, input);
    QTest::mouseClick(&editor->createButton(), Qt::LeftButton);
    nextTurns();
    WordCountOutcome outcome;
    const std::vector<Goal> goals = ground.container().goals()->allGoals();
    outcome.proceeded = goals.size() == before + 1;
    if (outcome.proceeded) {
        outcome.stored = goals.back().target;
        EXPECT_EQ(goals.back().metric, metric);
    } else {
        EXPECT_TRUE(!sheet.isNull() && sheet->isVisible());
        EXPECT_EQ(goals.size(), before);
        outcome.refusalShown = wordCountRefusing(field);
        outcome.fieldFocused = QApplication::focusWidget() == &field;
        saveArtifact(sheet->grab().toImage(), QStringLiteral("word-count-refused-goal-target"));
    }
    delete sheet.data();
    return outcome;
}

WordCountOutcome wordCountThroughOnboarding(ScreenFixture& ground, WordCountEntry entry,
                                            const char* input) {
    app::settings::OnboardingView view(ground.state());
    view.resize(app::settings::OnboardingView::kWidth, app::settings::OnboardingView::kHeight);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    auto* forward = view.findChild<QWidget*>(QStringLiteral("onboardingForward"));
    while (view.model().page() != app::settings::OnboardingPage::project) {
        QTest::mouseClick(forward, Qt::LeftButton);
        nextTurns();
    }
    view.findChild<QLineEdit*>(QStringLiteral("projectTitle"))->setText(QStringLiteral("Tide"));
    const std::size_t before = ground.container().projects()->allProjects(true).size();
    QLineEdit& field = *view.findChild<QLineEdit*>(QStringLiteral("projectTarget"));
    wordCountEnter(field, entry, input);
    QTest::mouseClick(forward, Qt::LeftButton);
    nextTurns();
    WordCountOutcome outcome;
    outcome.proceeded = view.model().page() == app::settings::OnboardingPage::done;
    if (outcome.proceeded) {
        const std::optional<Project> made = ground.state().currentProject();
        EXPECT_TRUE(made.has_value() && made->title == "Tide");
        if (made && made->targetWordCount) {
            outcome.stored = static_cast<double>(*made->targetWordCount);
        }
    } else {
        EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before);
        outcome.refusalShown = wordCountRefusing(field);
        outcome.fieldFocused = QApplication::focusWidget() == &field;
    }
    return outcome;
}

// Runs each row through its form, typed or pasted, and checks what the writer finds.
struct WordCountRow {
    const char* name;
    WordCountForm form;
    WordCountEntry entry;
    const char* input;
    // Taken: the value stored after the action (none: no target). Refused: the form stays
    // open, its field says why and has the focus, and `stored` is what was there before.
    bool taken;
    std::optional<double> stored;
    // What a goal's target counts.
    GoalMetric metric = GoalMetric::words;
};

void wordCountRows(ScreenFixture& ground, std::initializer_list<WordCountRow> rows) {
    for (const WordCountRow& row : rows) {
        SCOPED_TRACE(row.name);
        WordCountOutcome outcome;
        switch (row.form) {
            case WordCountForm::projectTarget:
            case WordCountForm::startingWords:
                outcome = wordCountThroughProjectSheet(ground, row.form, row.entry, row.input);
                break;
            case WordCountForm::sprintTarget:
                outcome = wordCountThroughSprintPage(ground, row.entry, row.input);
                break;
            case WordCountForm::goalTarget:
                outcome = wordCountThroughGoalSheet(ground, row.entry, row.input, row.metric);
                break;
            case WordCountForm::onboardingTarget:
                outcome = wordCountThroughOnboarding(ground, row.entry, row.input);
                break;
        }
        EXPECT_EQ(outcome.proceeded, row.taken);
        EXPECT_EQ(outcome.stored, row.stored);
        EXPECT_EQ(outcome.refusalShown, !row.taken);
        // A goal's Create stays disabled for text that is no target: the writer's focus stays
        // in the field they typed into.
        EXPECT_EQ(outcome.fieldFocused, !row.taken);
    }
}

TEST(WordCountFieldKept, TypedAndPastedInputs) {
    qtTestApplication();
    ScreenFixture ground;
    using F = WordCountForm;
    using E = WordCountEntry;
    constexpr GoalMetric kMinutes = GoalMetric::activeMinutes;
    wordCountRows(
        ground,
        {
            {"target: a letter over 80,000", F::projectTarget, E::typed, "85x000", false, 80000},
            {"target: an exponent", F::projectTarget, E::typed, "1.5e3", false, 80000},
            {"target: unfinished grouping", F::projectTarget, E::typed, "85,00", false, 80000},
            {"target: pasted with a comma", F::projectTarget, E::pasted, "12,000", true, 12000},
            {"target: pasted with a no-break space", F::projectTarget, E::pasted, "90\u00a0000",
             true, 90000},
            {"target: typed with a comma", F::projectTarget, E::typed, "12,000", true, 12000},
            {"target: cleared", F::projectTarget, E::typed, "", true, std::nullopt},
            {"target: zero", F::projectTarget, E::typed, "0", true, 0},
            {"target: a fraction", F::projectTarget, E::typed, "1.5", false, 80000},
            {"target: below zero", F::projectTarget, E::typed, "-50", false, 80000},
            {"target: below zero, pasted", F::projectTarget, E::pasted, "-50", false, 80000},
            {"target: letters", F::projectTarget, E::typed, "abc", false, 80000},
            {"starting: a letter over 1,000", F::startingWords, E::typed, "1x500", false, 1000},
            {"starting: pasted", F::startingWords, E::pasted, "1,500", true, 1500},
            {"starting: below zero", F::startingWords, E::typed, "-200", false, 1000},
            {"starting: cleared", F::startingWords, E::typed, "", true, 0},
            {"starting: a fraction", F::startingWords, E::typed, "1.5", false, 1000},
            {"starting: typed with a comma", F::startingWords, E::typed, "12,000", true, 12000},
            {"starting: letters", F::startingWords, E::typed, "abc", false, 1000},
            {"sprint: words", F::sprintTarget, E::typed, "five hundred", false, std::nullopt},
            {"sprint: a decimal", F::sprintTarget, E::pasted, "12.5", false, std::nullopt},
            {"sprint: pasted", F::sprintTarget, E::pasted, "12,000", true, 12000},
            {"sprint: none", F::sprintTarget, E::typed, "", true, std::nullopt},
            {"sprint: zero", F::sprintTarget, E::typed, "0", true, 0},
            {"sprint: a fraction", F::sprintTarget, E::typed, "1.5", false, std::nullopt},
            {"sprint: below zero", F::sprintTarget, E::typed, "-50", false, std::nullopt},
            {"sprint: letters", F::sprintTarget, E::typed, "abc", false, std::nullopt},
            {"goal: a letter", F::goalTarget, E::typed, "7x50", false, std::nullopt},
            {"goal: empty", F::goalTarget, E::typed, "", false, std::nullopt},
            {"goal: pasted", F::goalTarget, E::pasted, "12,000", true, 12000},
            {"goal: words in a fraction", F::goalTarget, E::typed, "2.5", false, std::nullopt},
            {"goal: an exponent", F::goalTarget, E::typed, "1e3", true, 1000},
            {"goal: a fraction", F::goalTarget, E::typed, "1.5", false, std::nullopt},
            {"goal: below zero", F::goalTarget, E::typed, "-50", false, std::nullopt},
            // No goal is met by nothing written.
            {"goal: zero", F::goalTarget, E::typed, "0", false, std::nullopt},
            {"goal: minutes zero", F::goalTarget, E::typed, "0.0", false, std::nullopt, kMinutes},
            {"goal: letters", F::goalTarget, E::typed, "abc", false, std::nullopt},
            {"goal: sessions in a fraction", F::goalTarget, E::typed, "1.5", false, std::nullopt,
             GoalMetric::sessions},
            {"goal: minutes in a fraction", F::goalTarget, E::typed, "12.5", true, 12.5, kMinutes},
            {"goal: minutes pasted", F::goalTarget, E::pasted, "12,000", true, 12000, kMinutes},
            {"goal: minutes below zero", F::goalTarget, E::typed, "-50", false, std::nullopt,
             kMinutes},
            {"first project: pasted", F::onboardingTarget, E::pasted, "12,000", true, 12000},
            {"first project: typed", F::onboardingTarget, E::typed, "12,000", true, 12000},
            {"first project: an exponent", F::onboardingTarget, E::typed, "1.5e3", false,
             std::nullopt},
            {"first project: none", F::onboardingTarget, E::typed, "", true, std::nullopt},
            // Once kept as a target of -50 words, a project without milestones.
            {"first project: below zero", F::onboardingTarget, E::typed, "-50", false,
             std::nullopt},
            {"first project: a fraction", F::onboardingTarget, E::typed, "1.5", false,
             std::nullopt},
            {"first project: letters", F::onboardingTarget, E::typed, "abc", false, std::nullopt},
        });
}

// Where thousands are grouped with a ".", "12.000" is twelve thousand in every form, the goal's
// words target too, and "1.5" a grouping left unfinished; the comma is the decimal point there,
// so "12,000" is no count in any of them.
TEST(WordCountFieldKept, AGroupingWithAPointReadsAlikeInEveryForm) {
    qtTestApplication();
    ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = "de_DE"});
    using F = WordCountForm;
    using E = WordCountEntry;
    wordCountRows(
        berlin,
        {
            {"target", F::projectTarget, E::pasted, "12.000", true, 12000},
            {"target: a fraction", F::projectTarget, E::typed, "1.5", false, 80000},
            {"starting", F::startingWords, E::typed, "12.000", true, 12000},
            {"sprint", F::sprintTarget, E::pasted, "12.000", true, 12000},
            {"goal", F::goalTarget, E::pasted, "12.000", true, 12000},
            {"goal: a fraction", F::goalTarget, E::typed, "1.5", false, std::nullopt},
            {"goal: sessions", F::goalTarget, E::typed, "1.000", true, 1000, GoalMetric::sessions},
            {"first project", F::onboardingTarget, E::typed, "12.000", true, 12000},
            {"target: a comma", F::projectTarget, E::pasted, "12,000", false, 80000},
            {"starting: a comma", F::startingWords, E::typed, "12,000", false, 1000},
            {"first project: a comma", F::onboardingTarget, E::typed, "12,000", false,
             std::nullopt},
        });
}

// The project sheet on a 1366 × 768 screen with a target refused: the word under the field,
// inside the sheet, over its buttons, in both schemes.
TEST(WordCountFieldKept, TheRefusedTargetOnALaptopScreen) {
    qtTestApplication();
    ScreenFixture ground;
    ASSERT_NE(laptopScreen(), nullptr);
    LaptopWindow laptop;
    QPointer<BrandedSheet> sheet = app::screens::ProjectEditorView::openSheet(
        ground.state(), wordCountProject(ground), &laptop.window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* editor = sheet->findChild<app::screens::ProjectEditorView*>();
    wordCountEnter(editor->targetField(), WordCountEntry::typed, "85x000");
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    ASSERT_FALSE(sheet.isNull());
    const QLabel& message = WordCountField::of(editor->targetField())->message();
    ASSERT_TRUE(message.isVisible());
    EXPECT_EQ(WordCountField::of(editor->targetField())->refusal(),
              QStringLiteral("Enter a whole number of words, 0 or more"));
    const QRect said(message.mapTo(sheet, QPoint()), message.size());
    const QRect field(editor->targetField().parentWidget()->mapTo(sheet, QPoint()),
                      editor->targetField().parentWidget()->size());
    const QRect save(editor->saveButton().mapTo(sheet, QPoint()), editor->saveButton().size());
    EXPECT_TRUE(sheet->rect().contains(said));
    EXPECT_GE(said.top(), field.bottom());
    EXPECT_LE(said.left(), field.left() + 1);
    EXPECT_LT(said.bottom(), save.top());
    EXPECT_TRUE(sheet->rect().contains(save));
    // The whole of the word shows: its lines fit the width the form gives it.
    EXPECT_GE(said.width(), message.fontMetrics().horizontalAdvance(message.text()));
    for (const bool dark : {false, true}) {
        sheet->setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        nextTurns();
        saveArtifact(sheet->grab().toImage(),
                     dark ? QStringLiteral("word-count-refused-project-target-1366-dark")
                          : QStringLiteral("word-count-refused-project-target-1366-light"));
    }
    delete sheet.data();
}

// The window at `size` with `sheet` drawn over it at its centre, the window dimmed behind it, as
// the writer sees a sheet a window manager places over its window.
QImage wordCountSheetOverWindow(QWidget& window, QWidget& sheet, QSize size) {
    QImage composed = grab(window, size);
    const QImage drawn = grab(sheet, sheet.size());
    QPainter painter(&composed);
    painter.fillRect(composed.rect(), QColor(0, 0, 0, 40));
    painter.drawImage((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                      drawn);
    return composed;
}

// A refused "-50" target on the project sheet at 1366 × 768, light and dark: the word's red
// reads 4.5:1 or more on the sheet's ground around it and on every point of the sheet's ground
// (the window's colour under the ember and gold glows), as text of caption size needs.
TEST(WordCountFieldKept, TheRefusalsRedReadsOnTheSheetInBothSchemes) {
    qtTestApplication();
    pinFonts();
    const QSize size(1366, 768);
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        ScreenFixture ground;
        QWidget window;
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPointer<BrandedSheet> sheet = app::screens::ProjectEditorView::openSheet(
            ground.state(), wordCountProject(ground), &window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        auto* editor = sheet->findChild<app::screens::ProjectEditorView*>();
        wordCountEnter(editor->targetField(), WordCountEntry::typed, "-50");
        QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
        nextTurns();
        ASSERT_FALSE(sheet.isNull());
        ASSERT_TRUE(wordCountRefusing(editor->targetField()));
        const QLabel& message = WordCountField::of(editor->targetField())->message();
        EXPECT_EQ(WordCountField::of(editor->targetField())->refusal(),
                  QStringLiteral("Enter a whole number of words, 0 or more"));
        saveArtifact(wordCountSheetOverWindow(window, *sheet, size),
                     QStringLiteral("word-count-refused-negative-target-1366x768-") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light")));

        const QColor red = message.palette().color(QPalette::WindowText);
        EXPECT_EQ(red, WordCountField::refusalColour(sheet->palette()));
        const QImage drawn = grab(*sheet, sheet->size());
        const QRect said(message.mapTo(sheet, QPoint()), message.size());
        const QColor around = mostCommonColour(drawn, said.adjusted(-8, -2, 8, 2));
        EXPECT_GE(contrastRatio(red, around), 4.5) << around.name().toStdString();

        QImage bare(sheet->size(), QImage::Format_RGB32);
        {
            QPainter painter(&bare);
            app::design::paintBrandBackground(painter, QRectF(bare.rect()), sheet->palette());
        }
        double least = 21;
        for (int y = 0; y < bare.height(); y += 2) {
            for (int x = 0; x < bare.width(); x += 2) {
                least = std::min(least, contrastRatio(red, bare.pixelColor(x, y)));
            }
        }
        EXPECT_GE(least, 4.5);
        delete sheet.data();
    }
}

// A target below zero stored before, or by the engine, loads into the sheet as stored and is
// kept by a save of the other fields; typed over, it is refused like any other text until the
// writer gives a count, and then that is saved.
TEST(WordCountFieldKept, AStoredTargetBelowZeroIsKeptUntilTypedOver) {
    qtTestApplication();
    ScreenFixture ground;
    Project project = wordCountProject(ground);
    project.targetWordCount = -50;
    ground.container().projects()->update(project);
    ground.state().refresh();
    ASSERT_EQ(ground.container().projects()->project(project.id)->targetWordCount, -50);

    LaptopWindow laptop;
    QPointer<BrandedSheet> sheet =
        app::screens::ProjectEditorView::openSheet(ground.state(), project, &laptop.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* editor = sheet->findChild<app::screens::ProjectEditorView*>();
    EXPECT_EQ(editor->targetField().text(), QStringLiteral("-50"));
    EXPECT_FALSE(wordCountRefusing(editor->targetField()));
    editor->titleField().setText(QStringLiteral("Kept"));
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    const Project kept = *ground.container().projects()->project(project.id);
    EXPECT_EQ(kept.title, "Kept");
    EXPECT_EQ(kept.targetWordCount, -50);
    delete sheet.data();

    sheet = app::screens::ProjectEditorView::openSheet(ground.state(), kept, &laptop.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    editor = sheet->findChild<app::screens::ProjectEditorView*>();
    editor->titleField().setText(QStringLiteral("Renamed"));
    wordCountEnter(editor->targetField(), WordCountEntry::typed, "-5");
    EXPECT_TRUE(wordCountRefusing(editor->targetField()));
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &editor->targetField());
    EXPECT_EQ(ground.container().projects()->project(project.id)->title, "Kept");

    wordCountEnter(editor->targetField(), WordCountEntry::typed, "50");
    QTest::mouseClick(&editor->saveButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    const Project saved = *ground.container().projects()->project(project.id);
    EXPECT_EQ(saved.title, "Renamed");
    EXPECT_EQ(saved.targetWordCount, 50);
    delete sheet.data();
}

// The refused target of the project sheet, the goal sheet and the sprint page, each shown at
// the content size of a 1280 × 800 and a 1366 × 768 window, light and dark: the sheets over
// their window, for a look at the word under the field where the writer meets it.
TEST(WordCountFieldKept, PicturesOfTheRefusalsAtTwoWindowSizes) {
    qtTestApplication();
    pinFonts();
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            const QString name =
                QStringLiteral("%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                  : QStringLiteral("light"));
            SCOPED_TRACE(name.toStdString());
            ScopedApplicationScheme applied(scheme);
            ScreenFixture ground;

            QWidget window;
            window.resize(size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QPointer<BrandedSheet> project = app::screens::ProjectEditorView::openSheet(
                ground.state(), wordCountProject(ground), &window);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(project));
            auto* projectEditor = project->findChild<app::screens::ProjectEditorView*>();
            wordCountEnter(projectEditor->targetField(), WordCountEntry::typed, "85x000");
            QTest::mouseClick(&projectEditor->saveButton(), Qt::LeftButton);
            nextTurns();
            ASSERT_FALSE(project.isNull());
            EXPECT_TRUE(wordCountRefusing(projectEditor->targetField()));
            saveArtifact(wordCountSheetOverWindow(window, *project, size),
                         QStringLiteral("word-count-refused-project-target-over-window-") + name);
            delete project.data();

            app::screens::GoalsView goals(ground.state());
            goals.resize(size);
            goals.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&goals));
            nextTurns();
            goals.openEditor();
            QPointer<BrandedSheet> goal = goals.editorSheet();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(goal));
            auto* goalEditor = goal->findChild<app::screens::GoalEditorView*>();
            wordCountEnter(goalEditor->targetField(), WordCountEntry::typed, "85x000");
            QTest::mouseClick(&goalEditor->createButton(), Qt::LeftButton);
            nextTurns();
            ASSERT_FALSE(goal.isNull());
            EXPECT_TRUE(wordCountRefusing(goalEditor->targetField()));
            saveArtifact(wordCountSheetOverWindow(goals, *goal, size),
                         QStringLiteral("word-count-refused-goal-target-over-window-") + name);
            delete goal.data();
            goals.hide();

            app::SprintView sprint(ground.state());
            sprint.resize(size);
            sprint.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sprint));
            nextTurns();
            wordCountEnter(sprint.targetField(), WordCountEntry::typed, "85x000");
            QTest::mouseClick(
                sprint.findChild<app::design::BrandButton*>(QStringLiteral("startSprint")),
                Qt::LeftButton);
            ground.settle();
            nextTurns();
            ASSERT_FALSE(ground.state().sprint().snapshot().isActive);
            EXPECT_TRUE(wordCountRefusing(sprint.targetField()));
            saveArtifact(grab(sprint, size),
                         QStringLiteral("word-count-refused-sprint-target-") + name);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
