#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <set>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/FormControls.h"
#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "screens/ScreenPieces.h"
#include "screens/work/ProjectCard.h"
#include "screens/work/ProjectsModel.h"
#include "screens/work/ProjectsView.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::ProjectCard;
using app::screens::ProjectCardData;
using app::screens::ProjectFilter;
using app::screens::ProjectsGridView;
using app::screens::ProjectSort;
using app::screens::ProjectsView;

// A project created at `created` (the fixture's clock moves there and back).
Project addProject(ScreenFixture& ground, const std::string& title, Date created,
                   std::optional<std::int64_t> target = std::nullopt, std::int64_t words = 0,
                   ProjectStatus status = ProjectStatus::planning) {
    const Date now = ground.clock().now();
    ground.clock().set(created);
    Project project = ground.container().projects()->createProject(
        title, ProjectType::novel, std::nullopt, target, words, std::nullopt, false);
    ground.clock().set(now);
    if (status != project.status) {
        project.status = status;
        ground.container().projects()->update(project);
    }
    return project;
}

// The titles of the cards shown, keeping only `titles` (the ground's own projects left out).
std::vector<std::string> order(const app::screens::ProjectsModel& model,
                               const std::set<std::string>& titles) {
    std::vector<std::string> result;
    for (const ProjectCardData& card : model.cards()) {
        if (titles.contains(card.project.title)) {
            result.push_back(card.project.title);
        }
    }
    return result;
}

ProjectCard* cardNamed(const ProjectsGridView& grid, const std::string& projectID) {
    for (ProjectCard* card : grid.cards()) {
        if (card->isVisibleTo(&grid) && card->projectID() == projectID) {
            return card;
        }
    }
    return nullptr;
}

TEST(ProjectsGrid, FilterKeepsByStatusOnly) {
    using enum ProjectStatus;
    struct Case {
        ProjectStatus status;
        bool all, active, completed, archived;
    };
    for (const Case& row : {
             Case{idea, true, true, false, false},
             Case{proofreading, true, true, false, false},
             Case{complete, true, false, true, false},
             Case{published, true, false, true, false},
             Case{abandoned, true, false, false, false},
             Case{archived, false, false, false, true},
         }) {
        SCOPED_TRACE(displayName(row.status));
        EXPECT_EQ(keeps(ProjectFilter::all, row.status), row.all);
        EXPECT_EQ(keeps(ProjectFilter::active, row.status), row.active);
        EXPECT_EQ(keeps(ProjectFilter::completed, row.status), row.completed);
        EXPECT_EQ(keeps(ProjectFilter::archived, row.status), row.archived);
    }
}

TEST(ProjectsGrid, ArchivedDateAloneHidesNothingAndOnlyArchivedProjectsLeaveAllEmpty) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectsView view(ground.state());
    showScreen(view);
    auto& model = view.grid().model();

    // Drafting with an archive date: listed under All and Active.
    Project alpha = *ground.container().projects()->project(ground.ground().alpha);
    alpha.status = ProjectStatus::drafting;
    alpha.archivedAt = ground.clock().now();
    ground.container().projects()->update(alpha);
    ground.state().refresh();
    nextTurns();
    for (const ProjectFilter filter : {ProjectFilter::all, ProjectFilter::active}) {
        SCOPED_TRACE(filterTitle(filter).toStdString());
        model.setFilter(filter);
        nextTurns();
        EXPECT_EQ(order(model, {alpha.title}).size(), 1u);
        EXPECT_NE(cardNamed(view.grid(), alpha.id), nullptr);
    }

    for (const std::string& id :
         {ground.ground().alpha, ground.ground().beta, ground.ground().gamma}) {
        ground.container().projects()->archive(id);
    }
    ground.state().refresh();
    model.setFilter(ProjectFilter::all);
    nextTurns();
    EXPECT_TRUE(model.cards().empty());
    EXPECT_EQ(visibleNamed(view.grid(), QStringLiteral("projectsEmpty")).size(), 1u);
    view.grid().filterControl().valueClicked(static_cast<int>(ProjectFilter::archived));
    nextTurns();
    EXPECT_EQ(model.cards().size(), 3u);
    EXPECT_EQ(view.grid().cards().size(), 3);
}

TEST(ProjectsGrid, OrdersAreStableWithTheirComparators) {
    qtTestApplication();
    ScreenFixture ground;
    const Date base = ground.local(2025, 1, 10, 12);
    // Created in this order; sessions below make "Old" the most recently active.
    const Project old = addProject(ground, "Old", base, 1000, 1500);             // 150 %
    const Project full = addProject(ground, "Full", base + 86'400, 1000, 1000);  // 100 %
    const Project quiet = addProject(ground, "Quiet", base + 5 * 86'400, 1000, 200);
    const Project done =
        addProject(ground, "Done", base + 2 * 86'400, std::nullopt, 50, ProjectStatus::complete);
    ground.container().sessions()->addManualSession(old.id, ground.local(2025, 3, 1, 10), 100, 600,
                                                    SessionType::drafting, std::nullopt);
    ground.container().sessions()->addManualSession(full.id, base + 3 * 86'400, 100, 600,
                                                    SessionType::drafting, std::nullopt);
    const std::set<std::string> titles{"Old", "Full", "Quiet", "Done"};

    app::screens::ProjectsModel model(ground.state());
    model.setShown(true);
    struct Case {
        ProjectSort sort;
        std::vector<std::string> expected;
    };
    // Added sessions change word counts, so word count is read from the loaded cards.
    for (const Case& row : {
             // Old (Mar 1), Quiet (created day 5, no sessions), Full (session day 3), Done.
             Case{ProjectSort::recent, {"Old", "Quiet", "Full", "Done"}},
             Case{ProjectSort::activity, {"Old", "Quiet", "Full", "Done"}},
             // 150 % and 100 % tie in title order; complete without target sorts at 0.
             Case{ProjectSort::completion, {"Full", "Old", "Quiet", "Done"}},
             Case{ProjectSort::creation, {"Quiet", "Done", "Full", "Old"}},
         }) {
        SCOPED_TRACE(sortTitle(row.sort).toStdString());
        model.setSort(row.sort);
        EXPECT_EQ(order(model, titles), row.expected);
    }
    const auto doneCard =
        std::find_if(model.cards().begin(), model.cards().end(),
                     [&](const auto& card) { return card.project.id == done.id; });
    ASSERT_NE(doneCard, model.cards().end());
    EXPECT_EQ(app::screens::cardFraction(doneCard->project), 1.0);

    model.setSort(ProjectSort::wordCount);
    const std::vector<ProjectCardData>& cards = model.cards();
    EXPECT_TRUE(std::is_sorted(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
        return a.project.currentWordCount > b.project.currentWordCount;
    }));
}

TEST(ProjectsGrid, AlphabeticalIgnoresCase) {
    qtTestApplication();
    ScreenFixture ground;
    addProject(ground, "Beta draft", ground.local(2025, 1, 1));
    addProject(ground, "alpha draft", ground.local(2025, 1, 2));
    addProject(ground, "Zed", ground.local(2025, 1, 3));
    app::screens::ProjectsModel model(ground.state());
    model.setShown(true);
    model.setSort(ProjectSort::alphabetical);
    EXPECT_EQ(order(model, {"Beta draft", "alpha draft", "Zed"}),
              (std::vector<std::string>{"alpha draft", "Beta draft", "Zed"}));
}

TEST(ProjectsGrid, OneLoadReadsAnyNumberOfProjectsAndRearrangingReadsNothing) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectsView view(ground.state());
    showScreen(view);
    auto& model = view.grid().model();
    const auto statementsOfOneLoad = [&] {
        ground.database().mark();
        model.requestLoad();
        nextTurns();
        return ground.database().statementsSinceMark();
    };
    ASSERT_EQ(model.cards().size(), 2u);  // Alpha and Gamma; beta is archived
    const std::size_t three = statementsOfOneLoad();
    for (int index = 0; index < 27; ++index) {
        const Project project =
            addProject(ground, "Extra " + std::to_string(index), ground.local(2025, 2, 1));
        ground.container().sessions()->addManualSession(project.id, ground.local(2025, 2, 2), 10,
                                                        60, SessionType::drafting, std::nullopt);
    }
    EXPECT_EQ(statementsOfOneLoad(), three);
    EXPECT_EQ(model.loadedProjects().size(), 30u);

    ground.database().mark();
    for (const ProjectSort sort : app::screens::kProjectSorts) {
        view.grid().sortPicker().setCurrentIndex(static_cast<int>(sort));
    }
    for (const ProjectFilter filter : app::screens::kProjectFilters) {
        view.grid().filterControl().valueClicked(static_cast<int>(filter));
    }
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
}

TEST(ProjectsGrid, SetCurrentMovesTheMarkerAndAClickOpensThePage) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectsView view(ground.state());
    showScreen(view);
    const std::string alpha = ground.ground().alpha;
    const std::string gamma = ground.ground().gamma;
    ASSERT_EQ(ground.state().settings().currentProjectID, alpha);
    ASSERT_NE(cardNamed(view.grid(), alpha), nullptr);
    EXPECT_EQ(cardNamed(view.grid(), alpha)->setCurrentButton(), nullptr);
    saveArtifact(grab(view), "screens-projects-grid");

    QTest::mouseClick(cardNamed(view.grid(), gamma)->setCurrentButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_EQ(ground.state().settings().currentProjectID, gamma);
    EXPECT_EQ(cardNamed(view.grid(), gamma)->setCurrentButton(), nullptr);
    ASSERT_NE(cardNamed(view.grid(), alpha)->setCurrentButton(), nullptr);
    // Every card but the current one has it: to a screen reader it names its project.
    EXPECT_EQ(cardNamed(view.grid(), alpha)->setCurrentButton()->accessibleName(),
              QStringLiteral("Set current project ") +
                  QString::fromStdString(ground.container().projects()->project(alpha)->title));
    EXPECT_FALSE(ground.state().selectedProjectID().has_value());

    // A click on the card outside its button opens the page in place of the grid.
    ProjectCard* card = cardNamed(view.grid(), alpha);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 30));
    nextTurns();
    EXPECT_EQ(ground.state().selectedProjectID(), alpha);
    ASSERT_NE(view.page(), nullptr);
    EXPECT_TRUE(view.page()->isVisible());
    EXPECT_FALSE(view.grid().isVisible());
    EXPECT_EQ(ground.state().settings().currentProjectID, gamma);
}

// Tab reaches a card, and Return, Enter (the main one or the keypad's) or Space on it open the
// page as a click does.
TEST(ProjectsGrid, TheKeysOpenACardsPageAsAClickDoes) {
    qtTestApplication();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                {Qt::Key_Enter, Qt::NoModifier, "Enter"},
                {Qt::Key_Enter, Qt::KeypadModifier, "the keypad's Enter"},
                {Qt::Key_Space, Qt::NoModifier, "Space"}};
    for (const auto& [key, modifiers, name] : keys) {
        SCOPED_TRACE(name);
        ScreenFixture ground;
        ProjectsView view(ground.state());
        view.resize(1280, 900);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        nextTurns();
        const std::string gamma = ground.ground().gamma;
        ProjectCard* card = cardNamed(view.grid(), gamma);
        ASSERT_NE(card, nullptr);
        // Tab from the card's own button back onto it.
        ASSERT_NE(card->setCurrentButton(), nullptr);
        card->setCurrentButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card->setCurrentButton(), Qt::Key_Backtab);
        ASSERT_TRUE(card->hasFocus());
        QTest::keyClick(card, key, modifiers);
        nextTurns();
        EXPECT_EQ(ground.state().selectedProjectID(), gamma);
        ASSERT_NE(view.page(), nullptr);
        EXPECT_TRUE(view.page()->isVisible());
    }
}

// New data rebuilds the cards; the keys stay on the same project's card.
TEST(ProjectsGrid, ARebuildKeepsTheKeysOnTheSameCard) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectsView view(ground.state());
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    const std::string gamma = ground.ground().gamma;
    ProjectCard* card = cardNamed(view.grid(), gamma);
    ASSERT_NE(card, nullptr);
    tabTo(*card);
    ASSERT_TRUE(card->hasFocus());
    const QPointer<ProjectCard> before = card;
    ground.state().refresh();
    nextTurns();
    card = cardNamed(view.grid(), gamma);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(before.isNull()) << "nothing was rebuilt";
    EXPECT_TRUE(card->hasFocus()) << (QApplication::focusWidget() != nullptr
                                          ? describeControl(*QApplication::focusWidget())
                                          : std::string("no focus"));
    EXPECT_TRUE(app::design::showsFocusRing(*card));
}

// To a screen reader a card is a button named by its project, pressed as the keys press it.
TEST(ProjectsGrid, AScreenReaderPressesACardAsTheKeysDo) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectsView view(ground.state());
    showScreen(view);
    const std::string gamma = ground.ground().gamma;
    ProjectCard* card = cardNamed(view.grid(), gamma);
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name),
              card->findChild<QLabel*>(QStringLiteral("projectTitle"))->text());
    ASSERT_NE(spoken->actionInterface(), nullptr);
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    nextTurns();
    EXPECT_EQ(ground.state().selectedProjectID(), gamma);
}

// "All Projects" takes the writer back to the card he opened, by the keys or by the pointer; the
// card wears the ring only when the keys took him there.
TEST(ProjectsGrid, AllProjectsGivesTheFocusBackToTheOpenedCard) {
    qtTestApplication();
    for (const bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by the pointer");
        ScreenFixture ground;
        ProjectsView view(ground.state());
        view.resize(1280, 900);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        nextTurns();
        const std::string gamma = ground.ground().gamma;
        ProjectCard* card = cardNamed(view.grid(), gamma);
        ASSERT_NE(card, nullptr);
        if (byKeys) {
            tabTo(*card);
            QTest::keyClick(card, Qt::Key_Return);
        } else {
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 30));
        }
        nextTurns();
        ASSERT_NE(view.page(), nullptr);
        auto* back = view.page()->findChild<QAbstractButton*>(QStringLiteral("allProjects"));
        ASSERT_NE(back, nullptr);
        if (byKeys) {
            tabTo(*back);
            QTest::keyClick(back, Qt::Key_Return);
        } else {
            QTest::mouseClick(back, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.page() == nullptr; }));
        nextTurns();
        card = cardNamed(view.grid(), gamma);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->hasFocus()) << (QApplication::focusWidget() != nullptr
                                              ? describeControl(*QApplication::focusWidget())
                                              : std::string("no focus"));
        EXPECT_EQ(app::design::showsFocusRing(*card), byKeys);
        if (byKeys) {
            saveArtifact(renderOpaque(view), QStringLiteral("screens-projects-back-to-card"));
        }
    }
}

// Cards keep their full height in every row, also in the narrowest window, and the ring is
// drawn scaled down whole: its top stroke lies inside its box rather than cut off above it.
TEST(ProjectsGrid, CardsAndRingsAreDrawnWhole) {
    qtTestApplication();
    ScreenFixture ground;
    addProject(ground, "Described", ground.local(2025, 1, 1), 1000, 10);
    ProjectsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    for (const QSize size : {QSize(740, 600), QSize(1280, 900)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        view.show();
        nextTurns();
        const QList<ProjectCard*> cards = view.grid().cards();
        ASSERT_FALSE(cards.isEmpty());
        for (ProjectCard* card : cards) {
            if (!card->isVisibleTo(&view.grid())) {
                continue;
            }
            EXPECT_EQ(card->height(), ProjectCard::kHeight);
            EXPECT_LE(card->geometry().bottom(), card->parentWidget()->height() - 1);
            QWidget* ring = card->findChild<QWidget*>(QStringLiteral("projectRing"));
            ASSERT_NE(ring, nullptr);
            const QImage drawn = renderTransparent(*ring);
            EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, 3)), 0);
        }
        saveArtifact(grab(view, size),
                     QStringLiteral("screens-projects-grid-%1").arg(size.width()));
    }
}

// A card with a description has less room for its rows: the ring keeps its full circle all
// the same, inside the card, and the description keeps at least one line.
TEST(ProjectsGrid, TheRingKeepsItsFullCircleWithOrWithoutADescription) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string described =
        "A long description of the book, about a lighthouse keeper who writes letters to the "
        "sea and waits for answers that come with the tide, one every winter.";
    const struct {
        const char* title;
        std::optional<std::string> description;
    } cases[] = {{"Plain", std::nullopt}, {"Short", "One line."}, {"Long", described}};
    std::vector<std::string> ids;
    for (const auto& c : cases) {
        ids.push_back(ground.container()
                          .projects()
                          ->createProject(c.title, ProjectType::novel, c.description, 1000, 250,
                                          std::nullopt, false)
                          .id);
    }
    ProjectsView view(ground.state());
    showScreen(view);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        ProjectCard* card = cardNamed(view.grid(), ids[i]);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->height(), ProjectCard::kHeight);
        auto* ring =
            card->findChild<app::screens::ScaledProgressRing*>(QStringLiteral("projectRing"));
        ASSERT_NE(ring, nullptr);
        EXPECT_GE(ring->height(), ring->sizeHint().height());
        const QRect inCard(ring->mapTo(card, QPoint(0, 0)), ring->size());
        EXPECT_TRUE(card->rect().contains(inCard));
        const auto* description = card->findChild<QLabel*>(QStringLiteral("projectDescription"));
        EXPECT_EQ(description != nullptr, cases[i].description.has_value());
        if (description != nullptr) {
            EXPECT_GE(description->height(), description->fontMetrics().lineSpacing());
            EXPECT_LE(QRect(description->mapTo(card, QPoint(0, 0)), description->size()).bottom(),
                      inCard.top());
        }
    }
    saveArtifact(grab(view, QSize(1060, 900)), QStringLiteral("screens-projects-described"));
}

TEST(ProjectsGrid, CardTexts) {
    qtTestApplication();
    ScreenFixture ground;
    const Project none = addProject(ground, "No target", ground.local(2025, 1, 1));
    const Project zero = addProject(ground, "Zero target", ground.local(2025, 1, 1), 0, 1);
    ground.container().sessions()->addManualSession(zero.id, ground.local(2025, 3, 11, 23, 50), 5,
                                                    60, SessionType::drafting, std::nullopt);
    ProjectsView view(ground.state());
    showScreen(view);
    const auto texts = [&](const std::string& id, const char* name) {
        ProjectCard* card = cardNamed(view.grid(), id);
        return card ? visibleTexts(*card, QString::fromLatin1(name)) : QStringList{};
    };
    EXPECT_EQ(texts(none.id, "projectTarget"), QStringList{});
    EXPECT_EQ(texts(none.id, "projectLastActive"), QStringList{"Last active: Never"});
    EXPECT_EQ(texts(zero.id, "projectTarget"), QStringList{"of 0"});
    EXPECT_EQ(texts(zero.id, "projectWords"), QStringList{"6 words"});
    EXPECT_EQ(texts(zero.id, "projectLastActive"), QStringList{"Last active: Yesterday"});
    // The open session on Alpha started today.
    EXPECT_EQ(texts(ground.ground().alpha, "projectLastActive"), QStringList{"Last active: Today"});
}

}  // namespace
}  // namespace lexmoor::testing
