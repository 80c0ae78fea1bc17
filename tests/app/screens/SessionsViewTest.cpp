#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/SectionTour.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Format.h"
#include "design/TextStyle.h"
#include "fakes/RecordingDatabase.h"
#include "screens/writing/SessionDetailModel.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionListModel.h"
#include "screens/writing/SessionsView.h"
#include "services/AppContainer.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor::testing {
namespace {

using app::screens::SessionsView;

std::vector<std::string> rowIDs(const SessionsView& view) {
    std::vector<std::string> ids;
    const QAbstractItemModel& items = *view.table().model();
    for (int row = 0; row < items.rowCount(); ++row) {
        ids.push_back(items.index(row, 0).data(Qt::UserRole).toString().toStdString());
    }
    return ids;
}

int rowOf(const SessionsView& view, const std::string& id) {
    const std::vector<std::string> ids = rowIDs(view);
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

QString cell(const SessionsView& view, const std::string& id, int column,
             int role = Qt::DisplayRole) {
    const int row = rowOf(view, id);
    EXPECT_GE(row, 0) << id;
    return view.table().model()->index(row, column).data(role).toString();
}

// What a row's bin is called: the session as its row shows it, by its project (else its
// application) and its day and times.
QString binName(const SessionsView& view, const std::string& id) {
    const QString dash = QStringLiteral("—");
    QString owner = cell(view, id, SessionsView::project);
    if (owner == dash) {
        owner = cell(view, id, SessionsView::application);
    }
    return QStringLiteral("Delete session ") +
           (owner == dash ? QString() : owner + QLatin1Char(' ')) +
           cell(view, id, SessionsView::date) + QStringLiteral(" \u00B7 ") +
           cell(view, id, SessionsView::time);
}

// A point inside a row's cell, in the table's viewport.
QPoint pointIn(const SessionsView& view, int row, int column) {
    QTableView& table = view.table();
    table.scrollTo(table.model()->index(row, column));
    return table.visualRect(table.model()->index(row, column)).center();
}

// The pointer over a cell. The offscreen platform moves no cursor, so the move is sent as the
// window system would deliver it.
void hover(const SessionsView& view, int row, int column) {
    const QPoint point = pointIn(view, row, column);
    QWidget* viewport = view.table().viewport();
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// A double click as the window system delivers it: press, release, double click, release.
void doubleClick(const SessionsView& view, int row, int column) {
    const QPoint point = pointIn(view, row, column);
    QTest::mouseClick(view.table().viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view.table().viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(view.table().viewport(), Qt::LeftButton, {}, point);
}

TEST(SessionsScreen, RowsShowTheirSessionsNewestFirst) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& ids = ground.ground();
    SessionsView view(ground.state());
    showScreen(view);

    const std::vector<Session> all = ground.container().sessions()->allSessions();
    std::vector<Session> newest = all;
    std::sort(newest.begin(), newest.end(), [](const Session& a, const Session& b) {
        return a.startedAt != b.startedAt ? a.startedAt > b.startedAt : a.id > b.id;
    });
    std::vector<std::string> expected;
    for (const Session& session : newest) {
        expected.push_back(session.id);
    }
    EXPECT_EQ(rowIDs(view), expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), ids.openSession);

    // The open session shows its start alone.
    const Session open = *ground.container().sessions()->session(ids.openSession);
    EXPECT_EQ(cell(view, ids.openSession, SessionsView::time),
              app::design::Format::time(open.startedAt));
    EXPECT_EQ(cell(view, ids.openSession, SessionsView::project), QStringLiteral("Alpha"));

    EXPECT_EQ(cell(view, ids.negativeSession, SessionsView::net), QStringLiteral("-1,234"));
    EXPECT_EQ(view.table()
                  .model()
                  ->index(rowOf(view, ids.negativeSession), SessionsView::net)
                  .data(Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(255, 149, 0));
    EXPECT_TRUE(cell(view, ids.negativeSession, SessionsView::wpm).startsWith(QLatin1Char('-')));
    EXPECT_EQ(cell(view, ids.zeroNetSession, SessionsView::net), QStringLiteral("+0"));
    EXPECT_FALSE(view.table()
                     .model()
                     ->index(rowOf(view, ids.zeroNetSession), SessionsView::net)
                     .data(Qt::ForegroundRole)
                     .isValid());
    EXPECT_EQ(cell(view, ids.zeroActiveSession, SessionsView::active), QStringLiteral("0s"));
    EXPECT_EQ(cell(view, ids.zeroActiveSession, SessionsView::wpm), QStringLiteral("—"));
    ASSERT_FALSE(ids.timeOnlySessions.empty());
    EXPECT_EQ(cell(view, ids.timeOnlySessions.front(), SessionsView::net), QStringLiteral("—"));
    EXPECT_EQ(cell(view, ids.timeOnlySessions.front(), SessionsView::wpm), QStringLiteral("—"));
    EXPECT_EQ(cell(view, ids.characterSession, SessionsView::application),
              QStringLiteral("Microsoft Word"));
    EXPECT_EQ(cell(view, ids.characterSession, SessionsView::remove, Qt::ToolTipRole),
              binName(view, ids.characterSession));

    // Sessions without a project or an application show a dash; archived projects their name.
    bool sawArchived = false;
    for (const Session& session : all) {
        if (!session.projectID) {
            EXPECT_EQ(cell(view, session.id, SessionsView::project), QStringLiteral("—"));
        }
        if (!session.applicationID) {
            EXPECT_EQ(cell(view, session.id, SessionsView::application), QStringLiteral("—"));
        }
        if (session.projectID == ids.beta) {
            sawArchived = true;
            EXPECT_EQ(cell(view, session.id, SessionsView::project), QStringLiteral("beta"));
        }
    }
    EXPECT_TRUE(sawArchived);
    EXPECT_GE(view.projectPicker().findText(QStringLiteral("beta")), 1);
    EXPECT_EQ(view.projectPicker().itemText(0), QStringLiteral("All projects"));
    EXPECT_EQ(view.applicationPicker().itemText(0), QStringLiteral("All apps"));
    EXPECT_EQ(view.typePicker().itemText(0), QStringLiteral("All types"));
    EXPECT_EQ(view.typePicker().findText(QStringLiteral("Unknown")), -1);
}

TEST(SessionsScreen, EachPickerAndTheSearchFilterTheRows) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& ids = ground.ground();
    SessionService& sessions = *ground.container().sessions();
    // Notes to search: one in capitals on an editing session, one that holds no "draft".
    sessions.setNotes(ids.negativeSession, std::string("Redrafted the DRAFT ending"));
    sessions.setNotes(ids.zeroNetSession, std::string("cut the prologue"));
    std::string word;
    for (const WritingApplication& application : ground.container().applicationRepository().all()) {
        if (application.displayName == "Microsoft Word") {
            word = application.id;
        }
    }
    ASSERT_FALSE(word.empty());
    SessionsView view(ground.state());
    showScreen(view);

    const auto notesHold = [](const Session& session, const std::string& part) {
        if (!session.notes) {
            return false;
        }
        std::string lower = *session.notes;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower.find(part) != std::string::npos;
    };
    struct Case {
        const char* name;
        std::function<void()> choose;
        std::function<bool(const Session&)> expected;
    };
    const auto pick = [](QComboBox& picker, const QString& text) {
        const int index = picker.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker.setCurrentIndex(index);
        Q_EMIT picker.activated(index);
    };
    const auto search = [&view](const QString& text) {
        view.searchField().clear();
        QTest::keyClicks(&view.searchField(), text);
    };
    const std::vector<Case> cases{
        {"project Alpha", [&] { pick(view.projectPicker(), QStringLiteral("Alpha")); },
         [&](const Session& s) { return s.projectID == ids.alpha; }},
        {"archived project beta", [&] { pick(view.projectPicker(), QStringLiteral("beta")); },
         [&](const Session& s) { return s.projectID == ids.beta; }},
        {"application", [&] { pick(view.applicationPicker(), QStringLiteral("Microsoft Word")); },
         [&](const Session& s) { return s.applicationID == word; }},
        {"type editing", [&] { pick(view.typePicker(), QStringLiteral("Editing")); },
         [](const Session& s) { return s.sessionType == SessionType::editing; }},
        {"search DRAFT", [&] { search(QStringLiteral("DRAFT")); },
         [&](const Session& s) {
             return s.sessionType == SessionType::drafting || notesHold(s, "draft");
         }},
        {"search with %", [&] { search(QStringLiteral("pro%gue")); },
         [&](const Session& s) { return notesHold(s, "prologue"); }},
        {"search with _", [&] { search(QStringLiteral("pl_nning")); },
         [](const Session& s) { return s.sessionType == SessionType::planning; }},
        {"search of nothing", [&] { search(QStringLiteral("zzz-none")); },
         [](const Session&) { return false; }},
    };
    const std::vector<std::string> everything = rowIDs(view);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(&view.clearButton(), Qt::LeftButton);
        nextTurns();
        ASSERT_EQ(rowIDs(view), everything);
        row.choose();
        nextTurns();
        std::vector<std::string> expected;
        for (const std::string& id : everything) {
            if (row.expected(*sessions.session(id))) {
                expected.push_back(id);
            }
        }
        EXPECT_EQ(rowIDs(view), expected);
        EXPECT_EQ(view.showsEmptyState(), expected.empty());
        EXPECT_EQ(view.clearOpacity(), 1.0);
    }

    // "All types" after a type clears the type: every row again.
    QTest::mouseClick(&view.clearButton(), Qt::LeftButton);
    pick(view.typePicker(), QStringLiteral("Editing"));
    pick(view.typePicker(), QStringLiteral("All types"));
    nextTurns();
    EXPECT_FALSE(view.model().filter().sessionType.has_value());
    EXPECT_EQ(rowIDs(view), everything);
}

TEST(SessionsScreen, ClearIsTransparentWhileTheFilterIsEmpty) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.clearOpacity(), 0.0);
    QTest::keyClicks(&view.searchField(), QStringLiteral("ab"));
    EXPECT_EQ(view.clearOpacity(), 1.0);
    EXPECT_EQ(view.model().filter().searchText, std::optional<std::string>("ab"));
    QTest::keyClick(&view.searchField(), Qt::Key_Backspace);
    QTest::keyClick(&view.searchField(), Qt::Key_Backspace);
    EXPECT_FALSE(view.model().filter().searchText.has_value());
    EXPECT_EQ(view.clearOpacity(), 0.0);
    // Spaces are searched as typed.
    QTest::keyClicks(&view.searchField(), QStringLiteral("  "));
    EXPECT_EQ(view.model().filter().searchText, std::optional<std::string>("  "));
}

TEST(SessionsScreen, PointerSelectionAndMenusReadNothing) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showScreen(view);
    ASSERT_GE(view.table().model()->rowCount(), 20);
    QWidget* viewport = view.table().viewport();

    ground.database().mark();
    for (int row = 0; row < 20; ++row) {
        hover(view, row, SessionsView::type);
        EXPECT_EQ(view.hoveredSessionID(), rowIDs(view)[static_cast<std::size_t>(row)]);
    }
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointIn(view, 3, SessionsView::date));
    EXPECT_EQ(view.selectedSessionID(), rowIDs(view)[3]);
    const std::optional<std::string> selected = view.selectedSessionID();
    QMenu* menu = view.openContextMenu(3, QPoint(40, 40));
    ASSERT_NE(menu, nullptr);
    menu->close();
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);

    // A filter change is one load; three refreshes in one turn are one more.
    const auto loads = view.model().loadCount();
    view.model().setSessionType(SessionType::editing);
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);
    ground.state().refresh();
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 2);
    // The selection outlives the filter.
    EXPECT_EQ(view.selectedSessionID(), selected);
}

TEST(SessionsScreen, DoubleClickAndEditSessionOpenTheRowsDetail) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showScreen(view);
    const std::vector<std::string> ids = rowIDs(view);

    doubleClick(view, 2, SessionsView::project);
    nextTurns();
    ASSERT_NE(view.detailSheet(), nullptr);
    auto* detail = view.detailSheet()->findChild<app::screens::SessionDetailView*>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->model().session().id, ids[2]);
    QTest::mouseClick(&detail->cancelButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(view.detailSheet() == nullptr || !view.detailSheet()->isVisible());

    QMenu* menu = view.openContextMenu(5, QPoint(40, 40));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Edit Session…"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Delete Session"));
    actions[0]->trigger();
    nextTurns();
    ASSERT_NE(view.detailSheet(), nullptr);
    detail = view.detailSheet()->findChild<app::screens::SessionDetailView*>();
    EXPECT_EQ(detail->model().session().id, ids[5]);
}

// Presses a confirmation's button by its text.
void press(QWidget& confirmation, const QString& text) {
    for (QAbstractButton* button : confirmation.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(SessionsScreen, DeleteAsksFirstThenRemovesTheRowAndRebuildsItsDay) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& ids = ground.ground();
    SessionsView view(ground.state());
    showScreen(view);
    const Session target = *ground.container().sessions()->session(ids.negativeSession);
    StatisticsService& statistics = *ground.container().statistics();
    const std::int64_t dayBefore = statistics.dailyStatistics(target.startedAt).netWords;

    // The trash button of the hovered row asks; Cancel deletes nothing.
    const int row = rowOf(view, target.id);
    hover(view, row, SessionsView::remove);
    QTest::mouseClick(view.table().viewport(), Qt::LeftButton, {},
                      pointIn(view, row, SessionsView::remove));
    ASSERT_NE(view.deleteConfirmation(), nullptr);
    EXPECT_EQ(view.pendingDelete()->id, target.id);
    EXPECT_EQ(view.deleteConfirmation()->windowTitle(), QStringLiteral("Delete this session?"));
    press(*view.deleteConfirmation(), QStringLiteral("Cancel"));
    nextTurns();
    EXPECT_FALSE(view.pendingDelete().has_value());
    EXPECT_TRUE(ground.container().sessions()->session(target.id).has_value());
    EXPECT_GE(rowOf(view, target.id), 0);

    // Escape is Cancel too.
    view.requestDelete(rowOf(view, target.id));
    QTest::keyClick(view.deleteConfirmation(), Qt::Key_Escape);
    nextTurns();
    EXPECT_FALSE(view.pendingDelete().has_value());
    EXPECT_TRUE(ground.container().sessions()->session(target.id).has_value());

    view.requestDelete(rowOf(view, target.id));
    press(*view.deleteConfirmation(), QStringLiteral("Delete"));
    nextTurns();
    EXPECT_FALSE(ground.container().sessions()->session(target.id).has_value());
    EXPECT_EQ(rowOf(view, target.id), -1);
    EXPECT_EQ(statistics.dailyStatistics(target.startedAt).netWords,
              dayBefore - *target.netWordChange);
}

TEST(SessionsScreen, TheLiveSessionDeletedStaysDeleted) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string live = ground.ground().openSession;
    SessionsView view(ground.state());
    showScreen(view);
    view.requestDelete(rowOf(view, live));
    press(*view.deleteConfirmation(), QStringLiteral("Delete"));
    nextTurns();
    ground.advance(30);
    nextTurns();
    EXPECT_FALSE(ground.container().sessions()->session(live).has_value());
    EXPECT_EQ(rowOf(view, live), -1);
}

// Times and the search hint show whole at the usual window widths: neither is cut short
// while other columns have room to spare.
TEST(SessionsScreen, TimesAndTheSearchHintAreNeverCutShort) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    for (const int width : {1280, 1000}) {
        SCOPED_TRACE(width);
        view.resize(width, 800);
        view.show();
        nextTurns();
        const QFontMetrics cells(app::design::font(app::design::TextStyle::callout));
        const int timeWidth = view.table().columnWidth(SessionsView::time) - 12;
        QAbstractItemModel& rows = *view.table().model();
        ASSERT_GT(rows.rowCount(), 0);
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString text = rows.index(row, SessionsView::time).data().toString();
            EXPECT_LE(cells.horizontalAdvance(text), timeWidth) << text.toStdString();
        }
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("sessionSearch"));
        ASSERT_NE(search, nullptr);
        EXPECT_LE(search->fontMetrics().horizontalAdvance(search->placeholderText()) + 8,
                  search->width());
    }
}

// A session past midnight names both days wherever it is named, seen and heard: its row's time
// (whole, the column widening for it), the question before deleting it, and its detail's
// subtitle, all in the one span the interface writes.
TEST(SessionsScreen, ASessionPastMidnightNamesBothDays) {
    qtTestApplication();
    ScreenFixture ground;
    // Monday 23:00 to Tuesday 02:00.
    const Session night = ground.container().sessions()->addManualSession(
        ground.ground().alpha, ground.local(2025, 3, 10, 23, 0), 300, 3 * 3'600.0,
        SessionType::drafting, std::nullopt);
    ASSERT_TRUE(night.endedAt.has_value());
    SessionsView view(ground.state());
    showScreen(view);
    const int row = rowOf(view, night.id);
    ASSERT_GE(row, 0);

    const QString times = app::design::Format::sessionTimes(night.startedAt, night.endedAt);
    EXPECT_TRUE(times.contains(QStringLiteral("Mar 11"))) << times.toStdString();
    EXPECT_EQ(cell(view, night.id, SessionsView::time), times);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view.table());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* heard = table->tableInterface()->cellAt(row, SessionsView::time);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Time, ") + times);
    const QFontMetrics cells(app::design::font(app::design::TextStyle::callout));
    EXPECT_LE(cells.horizontalAdvance(times), view.table().columnWidth(SessionsView::time) - 12);
    view.resize(1366, 768);
    nextTurns();
    saveArtifact(renderOpaque(view), QStringLiteral("screens-sessions-past-midnight-1366x768"));

    view.requestDelete(row);
    ASSERT_NE(view.deleteConfirmation(), nullptr);
    saveArtifact(renderOpaque(*view.deleteConfirmation()),
                 QStringLiteral("screens-sessions-past-midnight-delete-question"));
    const QString span = app::design::Format::sessionSpan(night.startedAt, night.endedAt);
    auto* subject =
        view.deleteConfirmation()->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text(), span + QStringLiteral(" \u00B7 Alpha"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(view.deleteConfirmation())
                    ->text(QAccessible::Description)
                    .startsWith(span));
    press(*view.deleteConfirmation(), QStringLiteral("Cancel"));
    nextTurns();

    view.openDetail(row);
    ASSERT_NE(view.detailSheet(), nullptr);
    auto* subtitle = view.detailSheet()->findChild<QLabel*>(QStringLiteral("sheetSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text(), app::design::Format::sessionSpan(night.startedAt, night.endedAt,
                                                                 &app::design::Format::day));
    EXPECT_TRUE(subtitle->text().endsWith(times)) << subtitle->text().toStdString();
    saveArtifact(renderOpaque(*view.detailSheet()),
                 QStringLiteral("screens-sessions-past-midnight-detail"));
    view.detailSheet()->reject();
    nextTurns();
}

// However long a row's times, the bins keep the page's margin that Add Entry keeps in the
// window: a range naming a second day widens its column only as far as the table has room for
// it, and is cut short past that, whole in its tooltip. Wider, the table went past the margin.
TEST(SessionsScreen, TheBinsKeepThePageMarginPastMidnight) {
    qtTestApplication();
    using namespace section_tour;
    TourRig rig({Place::section, app::SidebarSection::sessions, AppAppearance::light});
    ASSERT_NE(rig.window(), nullptr);
    // Wednesday, December 31 2025, 23:00 to Thursday, January 1 2026, 02:00: both days and
    // both years named.
    const Date start(
        static_cast<double>(QDateTime(QDate(2025, 12, 31), QTime(23, 0)).toSecsSinceEpoch()));
    const std::string projectID = rig.state().container().projects()->allProjects(false).front().id;
    const Session night = rig.state().container().sessions()->addManualSession(
        projectID, start, 300, 3 * 3'600.0, SessionType::drafting, std::nullopt);
    rig.state().refresh();
    rig.settle();
    auto* view = rig.window()->findChild<SessionsView*>();
    ASSERT_NE(view, nullptr);
    QWidget& window = *rig.window();
    // The laptop sizes, and a narrower window, where the range no longer fits whole.
    for (const QSize size : {QSize(1366, 768), QSize(1280, 800), QSize(1180, 720)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        rig.settle();
        nextTurns();
        const int row = rowOf(*view, night.id);
        ASSERT_GE(row, 0);
        const QWidget& add = view->addButton();
        const int margin = window.width() - add.mapTo(&window, QPoint(add.width(), 0)).x();
        EXPECT_GE(margin, 16);
        QTableView& table = view->table();
        const QRect bin = table.visualRect(table.model()->index(row, SessionsView::remove));
        const int binRight = table.viewport()->mapTo(&window, bin.topRight()).x() + 1;
        EXPECT_LE(binRight, window.width() - margin);
        const QString times = cell(*view, night.id, SessionsView::time);
        EXPECT_EQ(cell(*view, night.id, SessionsView::time, Qt::ToolTipRole), times);
        hover(*view, row, SessionsView::remove);
        saveLightAndDark(window,
                         QStringLiteral("screens-sessions-past-midnight-window-%1x%2")
                             .arg(size.width())
                             .arg(size.height()),
                         size);
    }
}

TEST(SessionsScreen, TheSearchAndThePickersShareOneHeight) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1146, 768);
    view.show();
    nextTurns();
    // Each in its glass: the wrapper is what the eye sees as the control.
    const int height = view.searchField().parentWidget()->height();
    for (QComboBox* picker :
         {&view.projectPicker(), &view.applicationPicker(), &view.typePicker()}) {
        EXPECT_EQ(picker->parentWidget()->height(), height) << picker->objectName().toStdString();
    }
}

// The view in an active window, as the keys need it.
void showActive(SessionsView& view) {
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
}

// And the focus brought onto the table by Tab.
void showForKeys(SessionsView& view) {
    showActive(view);
    tabTo(view.table());
    nextTurns();
    ASSERT_TRUE(view.table().hasFocus());
}

// The table's cell at `row` and `column` as the window paints it.
QImage cellPicture(SessionsView& view, int row, int column) {
    QTableView& table = view.table();
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return renderPart(view, QRect(table.viewport()->mapTo(&view, cell.topLeft()), cell.size()));
}

// The question before a deletion is the app's sheet: titled whole, naming the session by its
// day, time and project as its row does, heard by its title with the session and the message
// as its description. Cancel is the default and Escape's; the "Delete" button is the
// destructive one, and only it deletes.
TEST(SessionsScreen, TheDeleteQuestionNamesTheSessionAndCancelIsTheDefault) {
    qtTestApplication();
    enum class Answer { returnKey, escape, tabThenReturn };
    const struct {
        const char* name;
        bool withProject;
        Answer answer;
        bool deletes;
    } cases[] = {
        {"a project's session, Return", true, Answer::returnKey, false},
        {"a project's session, Escape", true, Answer::escape, false},
        {"an unassigned session, Return", false, Answer::returnKey, false},
        {"Tab onto Delete, then Return", true, Answer::tabThenReturn, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        SessionsView view(ground.state());
        showForKeys(view);
        const auto& sessions = view.model().data().sessions;
        const auto found = std::find_if(sessions.begin(), sessions.end(), [&](const Session& s) {
            return s.projectID.has_value() == c.withProject &&
                   (!c.withProject || view.model().projectName(s).value_or("") != "");
        });
        ASSERT_NE(found, sessions.end());
        const Session session = *found;
        const int row = rowOf(view, session.id);
        while (view.table().currentIndex().row() != row) {
            QTest::keyClick(&view.table(), Qt::Key_Down);
        }
        QTest::keyClick(&view.table(), Qt::Key_Delete);
        nextTurns();
        app::design::BrandedSheet* sheet = view.deleteConfirmation();
        ASSERT_NE(sheet, nullptr);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        nextTurns();

        // Titled whole, and the session named as its row shows it.
        auto* title = sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("Delete this session?"));
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
        const QString named = cell(view, session.id, SessionsView::date) + QStringLiteral(" · ") +
                              cell(view, session.id, SessionsView::time) + QStringLiteral(" · ") +
                              (c.withProject ? cell(view, session.id, SessionsView::project)
                                             : QStringLiteral("Unassigned"));
        auto* subject = sheet->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->text(), named);
        auto* message = sheet->findChild<QLabel*>(QStringLiteral("confirmationMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(),
                  QStringLiteral("This permanently removes the session and rebuilds daily "
                                 "statistics. This cannot be undone."));

        // Heard: the question, then the session and the message; the buttons by their words.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(sheet);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::Dialog);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Delete this session?"));
        EXPECT_TRUE(heard->text(QAccessible::Description).startsWith(named));
        EXPECT_TRUE(heard->text(QAccessible::Description).contains(message->text()));
        auto* confirm =
            sheet->findChild<app::design::BrandButton*>(QStringLiteral("confirmDelete"));
        ASSERT_NE(confirm, nullptr);
        auto* cancel =
            sheet->findChild<app::design::BrandButton*>(QStringLiteral("confirmationCancel"));
        ASSERT_NE(cancel, nullptr);
        for (const auto& [button, words] : {std::pair(confirm, QStringLiteral("Delete")),
                                            std::pair(cancel, QStringLiteral("Cancel"))}) {
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->text(QAccessible::Name), words);
            EXPECT_EQ(control->role(), QAccessible::Button);
        }
        EXPECT_TRUE(confirm->isDestructive());
        EXPECT_FALSE(confirm->isProminent());
        EXPECT_TRUE(cancel->isProminent());
        // Cancel has the focus, and the ring since the keys opened the sheet.
        EXPECT_EQ(QApplication::focusWidget(), cancel);
        EXPECT_TRUE(app::design::showsFocusRing(*cancel));

        switch (c.answer) {
            case Answer::returnKey:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            case Answer::escape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case Answer::tabThenReturn:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), confirm);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
        }
        nextTurns();
        EXPECT_EQ(view.deleteConfirmation(), nullptr);
        EXPECT_FALSE(view.pendingDelete().has_value());
        EXPECT_EQ(ground.container().sessions()->session(session.id).has_value(), !c.deletes);
    }
}

// The question over the list at both laptops' sizes, asked by the keys, in both schemes.
TEST(SessionsScreen, PicturesOfTheDeleteQuestion) {
    qtTestApplication();
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)})
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            ScopedApplicationScheme applied(scheme);
            ScreenFixture ground;
            SessionsView view(ground.state());
            showForKeys(view);
            view.resize(size);
            nextTurns();
            QTest::keyClick(&view.table(), Qt::Key_Down);
            QTest::keyClick(&view.table(), Qt::Key_Delete);
            nextTurns();
            app::design::BrandedSheet* sheet = view.deleteConfirmation();
            ASSERT_NE(sheet, nullptr);
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            nextTurns();
            QImage shown = renderOpaque(view);
            const QImage over = renderOpaque(*sheet);
            {
                QPainter painter(&shown);
                painter.fillRect(shown.rect(), QColor(0, 0, 0, 40));
                painter.drawImage(QPoint((shown.width() - over.width()) / 2,
                                         (shown.height() - over.height()) / 2),
                                  over);
            }
            const QString suffix = scheme == app::design::ColorScheme::dark
                                       ? QStringLiteral("dark")
                                       : QStringLiteral("light");
            saveArtifact(shown, QStringLiteral("screens-sessions-delete-question-%1x%2-%3")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(suffix));
            saveArtifact(over, QStringLiteral("screens-sessions-delete-question-") + suffix);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            nextTurns();
        }
}

// Tab reaches the rows: the arrows walk them and step onto a row's bin, which shows on the row
// the keys stand on; the ring goes round the row or its bin, and a screen reader hears the
// whole row, or the bin by its tooltip's words.
TEST(SessionsScreen, TheKeysWalkTheRowsAndTheirBinsWithTheRingAndTheirNames) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showActive(view);
    const QImage binUnfocused = cellPicture(view, 0, SessionsView::remove);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(window, nullptr);
    // What a screen reader finds focused.
    const auto spoken = [window]() -> std::pair<QString, QAccessible::Role> {
        QAccessibleInterface* focused = window->focusChild();
        if (focused == nullptr) {
            return {};
        }
        return {focused->text(QAccessible::Name), focused->role()};
    };
    tabTo(view.table());
    nextTurns();
    ASSERT_TRUE(view.table().hasFocus());
    QTableView& table = view.table();
    const std::vector<std::string> ids = rowIDs(view);
    ASSERT_GE(ids.size(), 3u);
    const auto at = [&] {
        return std::pair(table.currentIndex().row(), table.currentIndex().column());
    };
    EXPECT_EQ(at(), std::pair(0, int(SessionsView::date)));
    EXPECT_TRUE(app::design::showsFocusRing(table));
    EXPECT_NE(cellPicture(view, 0, SessionsView::remove), binUnfocused)
        << "the focused row shows no bin";
    EXPECT_EQ(spoken(), std::pair(QStringLiteral("Date, ") + cell(view, ids[0], SessionsView::date),
                                  QAccessible::Cell));
    EXPECT_EQ(tabStopsWithoutVisibleFocus(*table.parentWidget()), std::vector<std::string>{});

    const struct {
        Qt::Key key;
        const char* name;
        std::pair<int, int> after;
    } steps[] = {
        {Qt::Key_Down, "Down", {1, SessionsView::date}},
        {Qt::Key_Right, "Right", {1, SessionsView::remove}},
        {Qt::Key_Down, "Down on the bin", {2, SessionsView::remove}},
        {Qt::Key_Left, "Left", {2, SessionsView::date}},
        {Qt::Key_End, "End", {static_cast<int>(ids.size()) - 1, SessionsView::date}},
        {Qt::Key_Home, "Home", {0, SessionsView::date}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(&table, step.key);
        EXPECT_EQ(at(), step.after);
        EXPECT_TRUE(table.hasFocus());
    }
    QTest::keyClick(&table, Qt::Key_Right);
    EXPECT_EQ(spoken(), std::pair(binName(view, ids[0]), QAccessible::Cell));
    EXPECT_EQ(table.currentIndex().data(Qt::ToolTipRole).toString(), spoken().first);
    EXPECT_EQ(tabStopsWithoutVisibleFocus(*table.parentWidget()), std::vector<std::string>{});

    // Tab leaves the table, as it leaves any list.
    QTest::keyClick(&table, Qt::Key_Tab);
    EXPECT_FALSE(table.hasFocus());

    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        tabTo(table);
        QTest::keyClick(&table, Qt::Key_Left);
        QTest::keyClick(&table, Qt::Key_Down);
        nextTurns();
        saveArtifact(renderOpaque(view),
                     QStringLiteral("screens-sessions-row-focused-") +
                         (scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                   : QStringLiteral("light")));
        QTest::keyClick(&table, Qt::Key_Right);
        nextTurns();
        saveArtifact(renderOpaque(view),
                     QStringLiteral("screens-sessions-bin-focused-") +
                         (scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                   : QStringLiteral("light")));
        QTest::keyClick(&table, Qt::Key_Home);
    }
}

// The rows among the first `rows` whose bin shows: some pixel of its cell's middle, away from
// the hairline below, stands out of the row's fill beside it.
std::vector<int> sessionRowsShowingABin(SessionsView& view, int rows) {
    std::vector<int> shown;
    for (int row = 0; row < rows; ++row) {
        const QImage cell = cellPicture(view, row, SessionsView::remove);
        bool marked = false;
        for (int y = 3; y < cell.height() - 3 && !marked; ++y) {
            const QColor fill = cell.pixelColor(1, y);
            for (int x = 2; x < cell.width() - 2 && !marked; ++x) {
                const QColor at = cell.pixelColor(x, y);
                marked = std::abs(at.red() - fill.red()) + std::abs(at.green() - fill.green()) +
                             std::abs(at.blue() - fill.blue()) >
                         60;
            }
        }
        if (marked) {
            shown.push_back(row);
        }
    }
    return shown;
}

// The pointer leaves the table, as the window system tells it.
void sessionsLeaveTable(const SessionsView& view) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.table().viewport(), &leave);
}

void sessionsClickRow(const SessionsView& view, int row) {
    QTest::mouseClick(view.table().viewport(), Qt::LeftButton, {},
                      pointIn(view, row, SessionsView::date));
}

// A bin shows on the row under the pointer, and on the row the keys stand on only while they
// drive the table: a click makes its row current and gives the table the focus, but leaves no
// bin (nor ring) on it once the pointer goes, so a writer who clicks sees one bin at most.
TEST(SessionsScreen, TheBinShowsUnderThePointerAndWhereTheKeysDriveOnly) {
    qtTestApplication();
    const struct {
        const char* name;
        void (*act)(SessionsView&);
        std::vector<int> bins;
        bool ring;
    } cases[] = {
        {"the pointer on a row",
         [](SessionsView& view) { hover(view, 2, SessionsView::type); },
         {2},
         false},
        {"a click, then the pointer on another row",
         [](SessionsView& view) {
             sessionsClickRow(view, 3);
             hover(view, 5, SessionsView::type);
         },
         {5},
         false},
        {"a click, then the pointer gone",
         [](SessionsView& view) {
             sessionsClickRow(view, 3);
             sessionsLeaveTable(view);
         },
         {},
         false},
        {"the keys on a row, the pointer on another",
         [](SessionsView& view) {
             tabTo(view.table());
             QTest::keyClick(&view.table(), Qt::Key_Down);
             QTest::keyClick(&view.table(), Qt::Key_Down);
             hover(view, 5, SessionsView::type);
         },
         {2, 5},
         true},
        {"the keys on a row, the pointer gone",
         [](SessionsView& view) {
             tabTo(view.table());
             QTest::keyClick(&view.table(), Qt::Key_Down);
             sessionsLeaveTable(view);
         },
         {1},
         true},
        {"the keys, then a click on another row, then the pointer gone",
         [](SessionsView& view) {
             tabTo(view.table());
             QTest::keyClick(&view.table(), Qt::Key_Down);
             sessionsClickRow(view, 4);
             sessionsLeaveTable(view);
         },
         {},
         false},
        {"a click, then the keys move on",
         [](SessionsView& view) {
             sessionsClickRow(view, 3);
             sessionsLeaveTable(view);
             QTest::keyClick(&view.table(), Qt::Key_Down);
         },
         {4},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        SessionsView view(ground.state());
        showActive(view);
        ASSERT_GE(view.table().model()->rowCount(), 8);
        c.act(view);
        nextTurns();
        EXPECT_EQ(sessionRowsShowingABin(view, 8), c.bins);
        EXPECT_EQ(app::design::showsFocusRing(view.table()), c.ring);
    }
}

// The list at both laptops' sizes with the pointer on a row, and with the keys on another, in
// both schemes.
TEST(SessionsScreen, PicturesOfTheBinUnderThePointerAndUnderTheKeys) {
    qtTestApplication();
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        ScreenFixture ground;
        SessionsView view(ground.state());
        view.resize(size);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        nextTurns();
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            ScopedApplicationScheme applied(scheme);
            const QString suffix = scheme == app::design::ColorScheme::dark
                                       ? QStringLiteral("dark")
                                       : QStringLiteral("light");
            sessionsClickRow(view, 1);
            hover(view, 4, SessionsView::type);
            nextTurns();
            EXPECT_EQ(sessionRowsShowingABin(view, 8), std::vector<int>{4});
            const QString sized =
                QStringLiteral("screens-sessions-%1x%2-").arg(size.width()).arg(size.height());
            saveArtifact(renderOpaque(view), sized + QStringLiteral("hovered-") + suffix);
            sessionsLeaveTable(view);
            tabTo(view.table());
            QTest::keyClick(&view.table(), Qt::Key_Down);
            nextTurns();
            EXPECT_EQ(sessionRowsShowingABin(view, 8),
                      std::vector<int>{view.table().currentIndex().row()});
            saveArtifact(renderOpaque(view), sized + QStringLiteral("keys-") + suffix);
        }
    }
}

// A screen reader meets the sessions as a named table straight under the page's column, with no
// layered pane between (a stacked widget is one), and reads a row cell by cell as the keys
// reach it, saying no headers of its own: each cell says its column and then what it shows, so
// every figure of the row is heard once with its column, an empty cell as "none" rather than
// the dash, and the bin by its tooltip's words.
TEST(SessionsScreen, IsHeardAsATableWhoseCellsSayTheirColumns) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showActive(view);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view.table());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Sessions"));
    for (QAccessibleInterface* up = table->parent(); up != nullptr && up->object() != &view;
         up = up->parent()) {
        EXPECT_NE(up->role(), QAccessible::LayeredPane) << up->object()->metaObject()->className();
    }

    const std::vector<std::string> ids = rowIDs(view);
    ASSERT_FALSE(ids.empty());
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), static_cast<int>(ids.size()));
    // Rows with every column filled and with empty ones (no application, no net change).
    bool sawEmpty = false;
    bool sawFilled = false;
    for (int rowIndex = 0; rowIndex < static_cast<int>(ids.size()); ++rowIndex) {
        SCOPED_TRACE(rowIndex);
        QStringList row;
        for (int column = 0; column < SessionsView::columnCount; ++column) {
            QAccessibleInterface* at = cells->cellAt(rowIndex, column);
            ASSERT_NE(at, nullptr);
            row << at->text(QAccessible::Name);
        }
        // The bin names the whole row: its cells' words are heard in it once more.
        const QString heard = row.mid(0, SessionsView::remove).join(QLatin1Char(' '));
        for (int column = 0; column < SessionsView::remove; ++column) {
            SCOPED_TRACE(column);
            const QString header =
                view.table().model()->headerData(column, Qt::Horizontal).toString();
            const QString shown = cell(view, ids[static_cast<std::size_t>(rowIndex)], column);
            if (shown == QStringLiteral("—")) {
                sawEmpty = true;
                EXPECT_EQ(row[column], header + QStringLiteral(", none"));
            } else {
                sawFilled = sawFilled || column == SessionsView::net;
                EXPECT_EQ(row[column], header + QStringLiteral(", ") + shown);
                EXPECT_EQ(heard.count(shown), 1) << heard.toStdString();
            }
        }
        EXPECT_FALSE(row.join(QLatin1Char(' ')).contains(QStringLiteral("—")))
            << heard.toStdString();
        EXPECT_EQ(row[SessionsView::remove],
                  binName(view, ids[static_cast<std::size_t>(rowIndex)]));
    }
    EXPECT_TRUE(sawEmpty && sawFilled);
}

// Every key that deletes asks the bin's question about the row the keys stand on; Return on a
// row opens it as a double click does, and the menu key opens its menu.
TEST(SessionsScreen, TheKeysAskBeforeDeletingAsTheBinDoesAndReturnOpensTheRow) {
    qtTestApplication();
    enum class Outcome { asks, opens, menu };
    const struct {
        const char* name;
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Outcome outcome;
    } cases[] = {
        {"Delete on a row", SessionsView::date, Qt::Key_Delete, Qt::NoModifier, Outcome::asks},
        {"Delete on the bin", SessionsView::remove, Qt::Key_Delete, Qt::NoModifier, Outcome::asks},
        {"Return on the bin", SessionsView::remove, Qt::Key_Return, Qt::NoModifier, Outcome::asks},
        {"the keypad's Enter on the bin", SessionsView::remove, Qt::Key_Enter, Qt::KeypadModifier,
         Outcome::asks},
        {"Space on the bin", SessionsView::remove, Qt::Key_Space, Qt::NoModifier, Outcome::asks},
        {"Return on a row", SessionsView::date, Qt::Key_Return, Qt::NoModifier, Outcome::opens},
        {"the keypad's Enter on a row", SessionsView::date, Qt::Key_Enter, Qt::KeypadModifier,
         Outcome::opens},
        // The row's menu, under the row, as the pointer's right click opens it.
        {"the menu key on a row", SessionsView::date, Qt::Key_Menu, Qt::NoModifier, Outcome::menu},
        {"Shift+F10 on the bin", SessionsView::remove, Qt::Key_F10, Qt::ShiftModifier,
         Outcome::menu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        SessionsView view(ground.state());
        showForKeys(view);
        const std::string second = rowIDs(view)[1];
        QTest::keyClick(&view.table(), Qt::Key_Down);
        if (c.column == SessionsView::remove) {
            QTest::keyClick(&view.table(), Qt::Key_Right);
        }
        QTest::keyClick(&view.table(), c.key, c.modifiers);
        nextTurns();
        if (c.outcome == Outcome::menu) {
            QMenu* menu = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->objectName() == QStringLiteral("sessionMenu")) {
                    menu = qobject_cast<QMenu*>(widget);
                }
            }
            ASSERT_NE(menu, nullptr) << "no menu";
            const QRect row = view.table().visualRect(view.table().currentIndex());
            EXPECT_NEAR(menu->y(), view.table().viewport()->mapToGlobal(row.bottomLeft()).y(), 2);
            ASSERT_EQ(menu->actions().size(), 2);
            menu->actions()[1]->trigger();
            menu->close();
            nextTurns();
        }
        if (c.outcome != Outcome::opens) {
            ASSERT_NE(view.deleteConfirmation(), nullptr);
            EXPECT_EQ(view.pendingDelete()->id, second);
            EXPECT_EQ(view.detailSheet(), nullptr);
            // Escape deletes nothing, and the keys are back where they were once the window is
            // active again.
            QTest::keyClick(view.deleteConfirmation(), Qt::Key_Escape);
            nextTurns();
            EXPECT_TRUE(ground.container().sessions()->session(second).has_value());
            view.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            EXPECT_TRUE(view.table().hasFocus());
            EXPECT_EQ(view.table().currentIndex().row(), 1);
        } else {
            EXPECT_EQ(view.deleteConfirmation(), nullptr);
            ASSERT_NE(view.detailSheet(), nullptr);
            auto* detail = view.detailSheet()->findChild<app::screens::SessionDetailView*>();
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->model().session().id, second);
        }
    }
}

// Deleted by the keys, the session goes, and the keys stay on the table, on the row that took
// its place, with the ring.
TEST(SessionsScreen, AfterADeleteByTheKeysTheFocusStaysOnTheRowThatTookItsPlace) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showForKeys(view);
    const std::vector<std::string> ids = rowIDs(view);
    QTest::keyClick(&view.table(), Qt::Key_Down);
    QTest::keyClick(&view.table(), Qt::Key_Delete);
    QWidget* box = view.deleteConfirmation();
    ASSERT_NE(box, nullptr);
    auto* confirm = box->findChild<QAbstractButton*>(QStringLiteral("confirmDelete"));
    ASSERT_NE(confirm, nullptr);
    // Pressed without a pointer: the keys were the writer's last input.
    confirm->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(view, ids[1]) == -1; }));
    nextTurns();
    EXPECT_FALSE(ground.container().sessions()->session(ids[1]).has_value());
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_TRUE(view.table().hasFocus());
    const QModelIndex current = view.table().currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.data(Qt::UserRole).toString().toStdString(), ids[2]);
    EXPECT_TRUE(app::design::showsFocusRing(view.table()));
}

TEST(SessionsScreen, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    SessionsView view(ground.state());
    showScreen(view);
    hover(view, 1, SessionsView::type);
    QTest::mouseClick(view.table().viewport(), Qt::LeftButton, {},
                      pointIn(view, 3, SessionsView::date));
    saveArtifact(grab(view), QStringLiteral("screens-sessions"));
}

}  // namespace
}  // namespace lexmoor::testing
