#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

#include "analytics/SessionRibbonBuilder.h"
#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/LaptopWindow.h"
#include "app/support/NoticeEar.h"
#include "app/support/ScreenFixture.h"
#include "charts/SessionRibbonView.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/DateFieldKeys.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/Format.h"
#include "design/GlassSwitch.h"
#include "design/RefusalSpeech.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "model/TimeRange.h"
#include "screens/writing/SessionDetailModel.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "services/AppContainer.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "store/PreferencesStore.h"
#include "tracking/ExternalWordCount.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::testing {
namespace {

using app::screens::SessionDetailView;

Session stored(const ScreenFixture& ground, const std::string& id) {
    std::optional<Session> session = ground.container().sessions()->session(id);
    EXPECT_TRUE(session.has_value()) << id;
    return session.value_or(Session{});
}

// A closed session on Alpha with a fractional active time and a note.
Session closedSession(ScreenFixture& ground) {
    const Date start = ground.local(2025, 3, 10, 14, 0);
    Session made = ground.container().sessions()->addManualSession(
        ground.ground().alpha, start, 420, 1'234.567, SessionType::editing, std::string("first"));
    return stored(ground, made.id);
}

TEST(SessionDetail, SavesFollowTheEditedFields) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* name;
        std::function<void(SessionDetailView&)> edit;
        std::function<void(const Session& before, const Session& after)> check;
    };
    const std::vector<Case> cases{
        {"12.5 minutes save 750 seconds",
         [](SessionDetailView& view) { view.activeMinutesField().setText(QStringLiteral("12.5")); },
         [](const Session&, const Session& after) { EXPECT_EQ(after.activeSeconds, 750.0); }},
        {"the minutes shown at opening keep the stored seconds",
         [](SessionDetailView& view) {
             QLineEdit& field = view.activeMinutesField();
             EXPECT_EQ(field.text(), QStringLiteral("20.58"));
             field.setText(QStringLiteral("20"));
             field.setText(QStringLiteral("20.58"));
             view.notesField().setPlainText(QStringLiteral("second"));
         },
         [](const Session&, const Session& after) { EXPECT_EQ(after.activeSeconds, 1'234.567); }},
        {"a notes-only edit keeps the active seconds exactly",
         [](SessionDetailView& view) { view.notesField().setPlainText(QStringLiteral("second")); },
         [](const Session& before, const Session& after) {
             EXPECT_EQ(after.notes, std::optional<std::string>("second"));
             EXPECT_EQ(after.activeSeconds, 1'234.567);
             EXPECT_EQ(after.endedAt, before.endedAt);
             EXPECT_EQ(after.activeRanges, before.activeRanges);
         }},
        {"notes of spaces are stored verbatim",
         [](SessionDetailView& view) { view.notesField().setPlainText(QStringLiteral("  ")); },
         [](const Session&, const Session& after) {
             EXPECT_EQ(after.notes, std::optional<std::string>("  "));
         }},
        {"cleared notes are none", [](SessionDetailView& view) { view.notesField().clear(); },
         [](const Session&, const Session& after) { EXPECT_EQ(after.notes, std::nullopt); }},
        {"Unassigned saves no project",
         [](SessionDetailView& view) {
             view.projectPicker().setCurrentIndex(0);
             Q_EMIT view.projectPicker().activated(0);
         },
         [](const Session&, const Session& after) { EXPECT_EQ(after.projectID, std::nullopt); }},
        {"a type",
         [](SessionDetailView& view) {
             const int index = view.typePicker().findText(QStringLiteral("Planning"));
             view.typePicker().setCurrentIndex(index);
             Q_EMIT view.typePicker().activated(index);
         },
         [](const Session&, const Session& after) {
             EXPECT_EQ(after.sessionType, SessionType::planning);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Session before = closedSession(ground);
        SessionDetailView view(ground.state(), before);
        EXPECT_FALSE(view.inProgressToggle().isEnabled()) << "a closed session stays closed";
        row.edit(view);
        ASSERT_TRUE(view.model().save());
        const Session after = stored(ground, before.id);
        row.check(before, after);
    }
}

// A comma and a point are read as the writer's locale reads them, as in every number field:
// the point groups where the comma is the decimal point. The text stays as typed.
TEST(SessionDetail, MinutesAreReadInTheUsersLocale) {
    qtTestApplication();
    struct Case {
        const char* locale;
        const char* typed;
        // Refused: none.
        std::optional<double> seconds;
    };
    for (const Case& row : {
             Case{"de_DE", "12,5", 750.0},
             Case{"de_DE", "7,", 420.0},
             Case{"de_DE", "12.5", std::nullopt},
             Case{"en_US", "12.5", 750.0},
             Case{"en_US", "12,5", std::nullopt},
             Case{"en_US", "7,", std::nullopt},
             Case{"en_US", "1,5", std::nullopt},
         }) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.typed);
        ScreenFixture ground(
            {.timeZone = "Europe/Berlin", .locale = QString::fromUtf8(row.locale)});
        const Session before = closedSession(ground);
        SessionDetailView view(ground.state(), before);
        QLineEdit* line = &view.activeMinutesField();
        EXPECT_EQ(line->text(), std::string_view(row.locale) == "de_DE" ? QStringLiteral("20,58")
                                                                        : QStringLiteral("20.58"));
        line->selectAll();
        QTest::keyClicks(line, QString::fromUtf8(row.typed));
        EXPECT_EQ(line->text(), QString::fromUtf8(row.typed));
        EXPECT_EQ(view.activeMinutesCount().isRefusing(), !row.seconds);
        EXPECT_EQ(view.saveButton().isEnabled(), row.seconds.has_value());
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        EXPECT_EQ(stored(ground, before.id).activeSeconds, row.seconds.value_or(1'234.567));
    }
}

// The range under the field is in whole minutes, though the times keep their seconds.
TEST(SessionDetail, TheMinutesRangeIsWholeMinutes) {
    qtTestApplication();
    ScreenFixture ground;
    // 14:00:13.2 to 14:30: 29.78 minutes.
    const Session made = ground.container().sessions()->addManualSession(
        ground.ground().alpha, ground.local(2025, 3, 10, 14, 0) + 13.2, 420, 1'786.8,
        SessionType::editing, std::nullopt);
    SessionDetailView view(ground.state(), stored(ground, made.id));
    QLineEdit& field = view.activeMinutesField();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("45"));
    ASSERT_TRUE(view.activeMinutesCount().isRefusing());
    EXPECT_EQ(view.activeMinutesCount().refusal(), QStringLiteral("Enter active minutes, 0 to 29"));
    field.setText(QStringLiteral("29.5"));
    EXPECT_FALSE(view.activeMinutesCount().isRefusing());
}

// What the fields show when the writer stops typing, to the minute: a date field drops the
// seconds once its time is edited.
QDateTime shownMinute(const QDateTime& value) {
    return value.addMSecs(-(value.time().second() * 1'000 + value.time().msec()));
}

// An end before the start, however it came (a day mistyped, a start typed past the end), or
// typed into the start's own minute, is refused at the end with a word, heard with the field,
// and Save is held: nothing is stored that the sheet does not show, and no session is made to
// last no time, its recorded activity gone.
TEST(SessionDetail, AnEndAtOrBeforeTheStartIsRefusedNotStored) {
    qtTestApplication();
    ScreenFixture ground;
    // 14:00:07.5 to 14:30:07.5.
    const Date start = ground.local(2025, 3, 10, 14, 0) + 7.5;
    const QString before = QStringLiteral("The end is before the start");
    const QString atStart = QStringLiteral("The end is at the start");
    struct Case {
        const char* name;
        // Minutes from 14:00 and 14:30 of the fields' new values; none: left as opened.
        std::optional<int> startMinutes;
        std::optional<int> endMinutes;
        // Typed in Active minutes, for a span shorter than the stored 30; null: left as opened.
        const char* minutes;
        // The word under the end; null: taken.
        const QString* refusal;
        // What is stored, as seconds from the stored start, when taken.
        std::optional<std::pair<double, double>> storedTimes;
    };
    for (const Case& row : {
             Case{"the end's day a day early", std::nullopt, -24 * 60, nullptr, &before,
                  std::nullopt},
             Case{"the start typed past the end", 60, std::nullopt, nullptr, &before, std::nullopt},
             Case{"the end a minute before the start", std::nullopt, -31, nullptr, &before,
                  std::nullopt},
             Case{"the end in the start's minute", std::nullopt, -30, nullptr, &atStart,
                  std::nullopt},
             Case{"the end in the start's minute, minutes typed", std::nullopt, -30, "0", &atStart,
                  std::nullopt},
             Case{"the start typed into the end's minute", 30, std::nullopt, nullptr, &atStart,
                  std::nullopt},
             Case{"the end the minute after", std::nullopt, -29, "0.5", nullptr,
                  std::pair(0.0, 52.5)},
             Case{"the start an hour earlier", -60, std::nullopt, nullptr, nullptr,
                  std::pair(-3'607.5, 1'800.0)},
             Case{"both moved, in order", 60, 31, "1", nullptr, std::pair(3'592.5, 3'652.5)},
         }) {
        SCOPED_TRACE(row.name);
        const Session made = ground.container().sessions()->addManualSession(
            ground.ground().alpha, start, 420, 1'800.0, SessionType::editing, std::nullopt);
        const Session recorded = stored(ground, made.id);
        SessionDetailView view(ground.state(), recorded);
        const QDateTime openedStart = view.startField().dateTime();
        const QDateTime openedEnd = view.endField().dateTime();
        if (row.startMinutes) {
            view.startField().setDateTime(shownMinute(openedStart).addSecs(*row.startMinutes * 60));
        }
        if (row.endMinutes) {
            view.endField().setDateTime(shownMinute(openedEnd).addSecs(*row.endMinutes * 60));
        }
        if (row.minutes != nullptr) {
            view.activeMinutesField().setText(QString::fromUtf8(row.minutes));
        }
        QAccessibleInterface* end = QAccessible::queryAccessibleInterface(&view.endField());
        QLabel& word = view.endRefusal();
        if (row.refusal != nullptr) {
            EXPECT_TRUE(view.model().refusesTimes());
            EXPECT_FALSE(word.isHidden());
            EXPECT_EQ(word.text(), *row.refusal);
            EXPECT_EQ(end->text(QAccessible::Description), *row.refusal);
            ASSERT_NE(app::design::RefusalSpeech::of(view.endField()), nullptr);
            EXPECT_EQ(app::design::RefusalSpeech::of(view.endField())->refusal(), *row.refusal);
            EXPECT_FALSE(view.saveButton().isEnabled());
            EXPECT_FALSE(view.activeMinutesCount().isRefusing()) << "the times say what is wrong";
            EXPECT_FALSE(view.model().save());
            EXPECT_EQ(stored(ground, recorded.id), recorded) << "nothing stored";

            // Moved into the start's minute or before it, the word follows.
            view.startField().setDateTime(openedStart);
            view.endField().setDateTime(shownMinute(openedStart));
            EXPECT_EQ(word.text(), atStart);
            view.endField().setDateTime(shownMinute(openedStart).addSecs(-60));
            EXPECT_EQ(word.text(), before);
            EXPECT_EQ(end->text(QAccessible::Description), before);

            // Mended, the word goes and Save stores what the fields show.
            view.endField().setDateTime(shownMinute(openedEnd).addSecs(60));
            EXPECT_TRUE(word.isHidden());
            EXPECT_NE(end->text(QAccessible::Description), before);
            EXPECT_EQ(app::design::RefusalSpeech::of(view.endField())->refusal(), QString());
            ASSERT_TRUE(view.saveButton().isEnabled());
            QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
            const Session after = stored(ground, recorded.id);
            EXPECT_EQ(after.startedAt, start);
            EXPECT_EQ(after.endedAt, std::optional<Date>(start + 1'852.5));
            if (row.minutes == nullptr) {
                EXPECT_EQ(after.activeSeconds, 1'800.0) << "the recorded activity kept";
            }
            continue;
        }
        EXPECT_TRUE(word.isHidden());
        ASSERT_TRUE(view.saveButton().isEnabled());
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        const Session after = stored(ground, recorded.id);
        ASSERT_TRUE(row.storedTimes.has_value());
        EXPECT_EQ(after.startedAt, start + row.storedTimes->first);
        EXPECT_EQ(after.endedAt, std::optional<Date>(start + row.storedTimes->second));
    }
}

// A real session of a few seconds has its start and end in one minute: opened, and saved with
// its other edits, its times are never refused and stay as recorded, however the end's field
// is typed back to what it showed.
TEST(SessionDetail, ASessionWithinOneMinuteSavesItsOtherEdits) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* name;
        std::function<void(SessionDetailView&)> edit;
    };
    const std::vector<Case> cases{
        {"notes", [](SessionDetailView&) {}},
        {"end typed away and back",
         [](SessionDetailView& view) {
             const QDateTime opened = view.endField().dateTime();
             view.endField().setDateTime(shownMinute(opened).addSecs(120));
             view.endField().setDateTime(shownMinute(opened));
         }},
        {"start typed away and back",
         [](SessionDetailView& view) {
             const QDateTime opened = view.startField().dateTime();
             view.startField().setDateTime(shownMinute(opened).addSecs(-120));
             view.startField().setDateTime(shownMinute(opened));
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // 14:00:10 to 14:00:18.
        const Session made = ground.container().sessions()->addManualSession(
            ground.ground().alpha, ground.local(2025, 3, 10, 14, 0) + 10, 420, 8.0,
            SessionType::editing, std::nullopt);
        const Session before = stored(ground, made.id);
        SessionDetailView view(ground.state(), before);
        EXPECT_TRUE(view.endRefusal().isHidden());
        row.edit(view);
        view.notesField().setPlainText(QStringLiteral("short"));
        EXPECT_TRUE(view.endRefusal().isHidden());
        ASSERT_TRUE(view.saveButton().isEnabled());
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        Session expected = before;
        expected.notes = "short";
        EXPECT_EQ(stored(ground, before.id), expected);
    }
}

// A session as older data or the engine leave it: its start 7.5 s past the minute, its
// activity and focus recorded in two ranges each, and more active time than its span.
Session unevenSession(ScreenFixture& ground) {
    SessionService& sessions = *ground.container().sessions();
    const Date start = ground.local(2025, 3, 10, 14, 0) + 7.5;
    Session session =
        stored(ground, sessions
                           .addManualSession(ground.ground().alpha, start, 420, 1'800.0,
                                             SessionType::editing, std::string("first"))
                           .id);
    session.activeRanges = {TimeRange(start, start + 600), TimeRange(start + 600, start + 1'800)};
    session.focusRanges = {TimeRange(start + 60, start + 300), TimeRange(start + 900, start + 960)};
    sessions.updateSession(session);
    ground.database().execute("UPDATE sessions SET active_seconds = 2400.25 WHERE id = ?;",
                              {SQLValue::text(session.id)});
    Session uneven = stored(ground, session.id);
    EXPECT_EQ(uneven.activeRanges, session.activeRanges);
    EXPECT_EQ(uneven.activeSeconds, 2'400.25);
    return uneven;
}

// Save with a field left as it opened keeps that field's stored value exactly, whatever the
// field would refuse if typed: one other field changed, every other column and the recorded
// ranges read back as they were.
TEST(SessionDetail, UntouchedFieldsKeepTheirStoredValues) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* name;
        std::function<void(SessionDetailView&)> edit;
        // The stored session as the edit should leave it.
        std::function<void(Session&)> expected;
    };
    const std::vector<Case> cases{
        {"notes",
         [](SessionDetailView& view) { view.notesField().setPlainText(QStringLiteral("second")); },
         [](Session& session) { session.notes = "second"; }},
        {"type",
         [](SessionDetailView& view) {
             const int index = view.typePicker().findText(QStringLiteral("Planning"));
             view.typePicker().setCurrentIndex(index);
             Q_EMIT view.typePicker().activated(index);
         },
         [](Session& session) { session.sessionType = SessionType::planning; }},
        {"project",
         [](SessionDetailView& view) {
             view.projectPicker().setCurrentIndex(0);
             Q_EMIT view.projectPicker().activated(0);
         },
         [](Session& session) { session.projectID = std::nullopt; }},
        {"start retyped to the minute it shows, and notes",
         [](SessionDetailView& view) {
             view.startField().setDateTime(shownMinute(view.startField().dateTime()));
             view.notesField().setPlainText(QStringLiteral("second"));
         },
         [](Session& session) { session.notes = "second"; }},
        {"end retyped to the minute it shows, and notes",
         [](SessionDetailView& view) {
             view.endField().setDateTime(shownMinute(view.endField().dateTime()));
             view.notesField().setPlainText(QStringLiteral("second"));
         },
         [](Session& session) { session.notes = "second"; }},
        {"minutes typed and typed back, and notes",
         [](SessionDetailView& view) {
             QLineEdit& field = view.activeMinutesField();
             const QString opened = field.text();
             field.setText(QStringLiteral("20"));
             field.setText(opened);
             view.notesField().setPlainText(QStringLiteral("second"));
         },
         [](Session& session) { session.notes = "second"; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Session before = unevenSession(ground);
        SessionDetailView view(ground.state(), before);
        EXPECT_EQ(view.activeMinutesField().text(), QStringLiteral("40"));
        EXPECT_FALSE(view.activeMinutesCount().isRefusing()) << "not typed, not refused";
        EXPECT_TRUE(view.saveButton().isEnabled());
        row.edit(view);
        EXPECT_TRUE(view.endRefusal().isHidden());
        ASSERT_TRUE(view.saveButton().isEnabled());
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        Session expected = before;
        row.expected(expected);
        EXPECT_EQ(stored(ground, before.id), expected);
    }

    // Typed, the minutes are held to the span, with their word.
    const Session before = unevenSession(ground);
    SessionDetailView view(ground.state(), before);
    QLineEdit& field = view.activeMinutesField();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("35"));
    EXPECT_TRUE(view.activeMinutesCount().isRefusing());
    EXPECT_EQ(view.activeMinutesCount().refusal(), QStringLiteral("Enter active minutes, 0 to 30"));
    EXPECT_FALSE(view.saveButton().isEnabled());
}

// Cancel, or Escape on the sheet, writes nothing, whatever was edited.
TEST(SessionDetail, CancelAndEscapeStoreNothing) {
    qtTestApplication();
    ScreenFixture ground;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        const Session before = unevenSession(ground);
        QWidget window;
        QPointer<app::design::BrandedSheet> sheet =
            SessionDetailView::makeSheet(ground.state(), before, &window);
        auto* view = sheet->findChild<SessionDetailView*>();
        ASSERT_NE(view, nullptr);
        view->notesField().setPlainText(QStringLiteral("edited"));
        view->endField().setDateTime(shownMinute(view->endField().dateTime()).addSecs(60));
        view->activeMinutesField().setText(QStringLiteral("12"));
        ground.database().mark();
        if (escape) {
            QTest::keyClick(sheet, Qt::Key_Escape);
        } else {
            QTest::mouseClick(&view->cancelButton(), Qt::LeftButton);
        }
        EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
        EXPECT_EQ(stored(ground, before.id), before);
        delete sheet;
    }
}

// What the writer types or pastes as the active minutes of a 90-minute session is saved as
// read, or refused with the range under the field and kept as typed, Save held until it is
// mended: the store would otherwise cut it to the session's length, or to 0, in silence.
TEST(SessionDetail, TypedMinutesAreKeptOrRefused) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* text;
        bool pasted;
        std::optional<double> seconds;
    };
    const QString refusal = QStringLiteral("Enter active minutes, 0 to 90");
    for (const Case& row : {
             Case{"1.5", false, 90.0},
             Case{"45", false, 2'700.0},
             Case{" 90 ", true, 5'400.0},
             Case{"0", false, 0.0},
             Case{".5", false, 30.0},
             Case{"12,000", true, std::nullopt},
             Case{"-50", false, std::nullopt},
             Case{"abc", false, std::nullopt},
             Case{"90.5", false, std::nullopt},
             Case{"1.5e3", true, std::nullopt},
             Case{"1,5", false, std::nullopt},
             Case{"", false, std::nullopt},
         }) {
        SCOPED_TRACE(std::string(row.text) + (row.pasted ? " pasted" : " typed"));
        const Session made = ground.container().sessions()->addManualSession(
            ground.ground().alpha, ground.local(2025, 3, 10, 14, 0), 420, 5'400.0,
            SessionType::editing, std::nullopt);
        const Session before = stored(ground, made.id);
        SessionDetailView view(ground.state(), before);
        QLineEdit& field = view.activeMinutesField();
        EXPECT_EQ(field.text(), QStringLiteral("90"));
        field.selectAll();
        if (row.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(row.text));
            field.paste();
        } else if (std::string_view(row.text).empty()) {
            field.del();
        } else {
            QTest::keyClicks(&field, QString::fromUtf8(row.text));
        }
        EXPECT_EQ(field.text(), QString::fromUtf8(row.text)) << "every character typed stays";
        app::design::WordCountField& count = view.activeMinutesCount();
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        if (row.seconds) {
            EXPECT_FALSE(count.isRefusing());
            EXPECT_EQ(stored(ground, before.id).activeSeconds, *row.seconds);
            continue;
        }
        EXPECT_FALSE(view.saveButton().isEnabled());
        EXPECT_EQ(stored(ground, before.id).activeSeconds, 5'400.0) << "nothing saved";
        ASSERT_TRUE(count.isRefusing());
        EXPECT_FALSE(count.message().isHidden());
        EXPECT_EQ(count.refusal(), refusal);
        EXPECT_EQ(field.text(), QString::fromUtf8(row.text));
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&field);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Active minutes"));
        EXPECT_EQ(heard->text(QAccessible::Value), QString::fromUtf8(row.text));
        EXPECT_EQ(heard->text(QAccessible::Description), refusal);

        // Mended, the word goes and Save stores the minutes.
        field.setText(QStringLiteral("60"));
        EXPECT_FALSE(count.isRefusing());
        EXPECT_TRUE(view.saveButton().isEnabled());
        QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
        EXPECT_EQ(stored(ground, before.id).activeSeconds, 3'600.0);
    }
}

// The range follows the edited times: minutes that fit the session refuse once its end comes
// before them, and fit again once it moves back.
TEST(SessionDetail, TypedMinutesFollowTheEditedLengthKept) {
    qtTestApplication();
    ScreenFixture ground;
    const Session made = ground.container().sessions()->addManualSession(
        ground.ground().alpha, ground.local(2025, 3, 10, 14, 0), 420, 5'400.0, SessionType::editing,
        std::nullopt);
    SessionDetailView view(ground.state(), stored(ground, made.id));
    QLineEdit& field = view.activeMinutesField();
    field.setText(QStringLiteral("45"));
    const QDateTime end = view.endField().dateTime();
    view.endField().setDateTime(end.addSecs(-3'600));
    ASSERT_TRUE(view.activeMinutesCount().isRefusing());
    EXPECT_EQ(view.activeMinutesCount().refusal(), QStringLiteral("Enter active minutes, 0 to 30"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&field)->text(QAccessible::Description),
              QStringLiteral("Enter active minutes, 0 to 30"));
    EXPECT_EQ(field.text(), QStringLiteral("45"));
    EXPECT_FALSE(view.saveButton().isEnabled());
    view.endField().setDateTime(end.addSecs(-1'800));
    EXPECT_FALSE(view.activeMinutesCount().isRefusing());
    QTest::mouseClick(&view.saveButton(), Qt::LeftButton);
    EXPECT_EQ(stored(ground, made.id).activeSeconds, 2'700.0);
}

// Refused times are never shown as the session's: the sheet's subtitle keeps the stored span
// until they are mended, and Active minutes are read against it meanwhile, out of range refused
// with their own word.
TEST(SessionDetail, RefusedTimesShowTheStoredSpanAndMinutesKeepTheirWord) {
    qtTestApplication();
    ScreenFixture ground;
    QWidget behind;
    behind.resize(1366, 768);
    behind.show();
    // 14:00:07.5 to 14:30:07.5.
    const Session made = ground.container().sessions()->addManualSession(
        ground.ground().alpha, ground.local(2025, 3, 10, 14, 0) + 7.5, 420, 1'800.0,
        SessionType::editing, std::nullopt);
    const Session recorded = stored(ground, made.id);
    const QString storedSpan = app::design::Format::sessionSpan(
        recorded.startedAt, recorded.endedAt, &app::design::Format::day);
    const struct {
        const char* name;
        std::function<void(SessionDetailView&)> refuse;
    } rows[] = {
        {"the end in the start's minute",
         [](SessionDetailView& view) {
             view.endField().setDateTime(shownMinute(view.startField().dateTime()));
         }},
        {"the end a day early",
         [](SessionDetailView& view) {
             view.endField().setDateTime(view.endField().dateTime().addDays(-1));
         }},
        {"the start typed past the end",
         [](SessionDetailView& view) {
             view.startField().setDateTime(view.startField().dateTime().addSecs(3'600));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<app::design::BrandedSheet> sheet =
            SessionDetailView::makeSheet(ground.state(), recorded, &behind);
        auto& view = *sheet->findChild<SessionDetailView*>();
        auto* shown = sheet->header().findChild<QLabel*>(QStringLiteral("sheetSubtitle"));
        ASSERT_NE(shown, nullptr);
        row.refuse(view);
        ASSERT_TRUE(view.model().refusesTimes());
        EXPECT_EQ(view.subtitle(), storedSpan);
        EXPECT_EQ(shown->text(), storedSpan);

        app::design::WordCountField& minutes = view.activeMinutesCount();
        const QString word = QStringLiteral("Enter active minutes, 0 to 30");
        view.activeMinutesField().setText(QStringLiteral("31"));
        ASSERT_TRUE(minutes.isRefusing());
        EXPECT_FALSE(minutes.message().isHidden());
        EXPECT_EQ(minutes.refusal(), word);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&view.activeMinutesField())
                      ->text(QAccessible::Description),
                  word);
        view.activeMinutesField().setText(QStringLiteral("30"));
        EXPECT_FALSE(minutes.isRefusing());
        EXPECT_FALSE(view.saveButton().isEnabled()) << "the times still hold Save";

        // Mended: the subtitle follows the fields again.
        view.startField().setDateTime(shownMinute(view.startField().dateTime()));
        view.endField().setDateTime(shownMinute(view.startField().dateTime()).addSecs(20 * 60));
        ASSERT_FALSE(view.model().refusesTimes());
        EXPECT_NE(view.subtitle(), storedSpan);
        EXPECT_EQ(shown->text(), view.subtitle());
        delete sheet.data();
    }
}

// An open session's End with its year typed in part, then "In progress" switched back on: the
// End is disabled and its typed part moot. It no longer holds Save, and Return in Active
// minutes says only what truly refuses there, never the End's year.
TEST(SessionDetail, InProgressSwitchedOnDropsTheEndsRefusedYear) {
    qtTestApplication();
    ScreenFixture ground;
    const Session open = stored(ground, ground.ground().openSession);
    const struct {
        const char* name;
        // Typed in Active minutes before Return; null: left as opened.
        const char* minutes;
        // What Return says; empty: nothing, the sheet saved and closed.
        QString said;
    } rows[] = {
        {"minutes as opened", nullptr, QString()},
        {"minutes that are no number", "abc", QStringLiteral("Enter active minutes, 0 to ")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NoticeEar ear;
        QWidget behind;
        behind.resize(1366, 768);
        behind.installEventFilter(&ear);
        behind.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
        QPointer<app::design::BrandedSheet> sheet =
            SessionDetailView::makeSheet(ground.state(), open, &behind);
        sheet->open();
        nextTurns();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        nextTurns();
        auto& view = *sheet->findChild<SessionDetailView*>();
        QDateTimeEdit& end = view.endField();
        view.inProgressToggle().setChecked(false);
        ASSERT_TRUE(end.isEnabled());
        end.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(end.hasFocus());
        QTest::keyClick(&end, Qt::Key_Right);
        QTest::keyClick(&end, Qt::Key_Right);
        QTest::keyClicks(&end, QStringLiteral("2"));
        QTest::keyClick(&end, Qt::Key_Tab);
        const app::design::DateFieldKeys* keys = app::design::DateFieldKeys::of(end);
        ASSERT_NE(keys, nullptr);
        ASSERT_FALSE(keys->refusal().isEmpty());
        ASSERT_FALSE(view.saveButton().isEnabled());

        view.inProgressToggle().setChecked(true);
        EXPECT_FALSE(end.isEnabled());
        EXPECT_EQ(keys->refusal(), QString());
        ASSERT_NE(keys->message(), nullptr);
        EXPECT_TRUE(keys->message()->isHidden());
        EXPECT_EQ(app::design::RefusalSpeech::of(end)->refusal(), QString());
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(&end)
                         ->text(QAccessible::Description)
                         .startsWith(QStringLiteral("Enter the year in full")));
        EXPECT_TRUE(view.saveButton().isEnabled());

        QLineEdit& minutes = view.activeMinutesField();
        minutes.setFocus(Qt::TabFocusReason);
        if (row.minutes != nullptr) {
            minutes.selectAll();
            QTest::keyClicks(&minutes, QString::fromLatin1(row.minutes));
        }
        ear.heard.clear();
        QTest::keyClick(&minutes, Qt::Key_Return);
        if (row.said.isEmpty()) {
            nextTurns();
            EXPECT_TRUE(sheet.isNull() || !sheet->isVisible()) << "saved and closed";
            EXPECT_EQ(ear.heard, QStringList());
            EXPECT_TRUE(stored(ground, open.id).isOpen());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ear.heard.isEmpty(); }, 5000));
            nextTurns();
            ASSERT_EQ(ear.heard.size(), 1) << ear.heard.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(ear.heard.front().startsWith(row.said)) << ear.heard.front().toStdString();
            EXPECT_TRUE(minutes.hasFocus());
        }
        delete sheet.data();
    }
}

TEST(SessionDetail, AnOpenSessionSavedUnchangedStaysOpen) {
    qtTestApplication();
    ScreenFixture ground;
    const Session open = stored(ground, ground.ground().openSession);
    SessionDetailView view(ground.state(), open);
    EXPECT_TRUE(view.inProgressToggle().isChecked());
    EXPECT_TRUE(view.inProgressToggle().isEnabled());
    EXPECT_FALSE(view.endField().isEnabled());
    EXPECT_EQ(view.subtitle(), app::design::Format::day(open.startedAt) + QStringLiteral(" · ") +
                                   app::design::Format::time(open.startedAt));
    ground.database().mark();
    ASSERT_TRUE(view.model().save());
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u) << "nothing changed, nothing written";
    ground.advance(60);
    EXPECT_EQ(ground.state().container().trackingEngine()->snapshot().currentSessionID,
              std::optional<std::string>(open.id));
    EXPECT_TRUE(stored(ground, open.id).isOpen());

    // "In progress" switched off: the end shown, the moment the sheet was built.
    const Date built = view.model().endedAt;
    view.inProgressToggle().setChecked(false);
    EXPECT_TRUE(view.endField().isEnabled());
    ASSERT_TRUE(view.model().save());
    EXPECT_EQ(stored(ground, open.id).endedAt, std::optional<Date>(built));
    EXPECT_EQ(ground.state().container().trackingEngine()->snapshot().currentSessionID,
              std::nullopt);
}

// The live session counting words: the manual one, fed reports while tracking is manual.
void report(ScreenFixture& ground, std::int64_t words, std::int64_t baseline) {
    ground.container().trackingEngine()->ingestExternalWordCount(ExternalWordCount{
        .provider = "google-docs",
        .documentID = "doc-1",
        .displayName = "Chapter",
        .wordCount = words,
        .reportedAt = ground.container().dateProvider()->now(),
        .focused = true,
        .baselineWordCount = baseline,
    });
    ground.settle();
}

TEST(SessionDetail, AnEditOfTheLiveSessionKeepsTheEnginesCounts) {
    qtTestApplication();
    ScreenFixture ground;
    ground.state().changeSettings(
        [](UserSettings& settings) { settings.trackingMode = TrackingMode::manual; });
    ground.settle();
    const std::string live = ground.ground().openSession;
    report(ground, 1'300, 1'000);
    ground.advance(30);
    ASSERT_EQ(stored(ground, live).netWordChange, std::optional<std::int64_t>(300));

    SessionDetailView view(ground.state(), stored(ground, live));
    ground.advance(60);
    report(ground, 1'500, 1'000);
    view.notesField().setPlainText(QStringLiteral("kept going"));
    ASSERT_TRUE(view.model().save());
    const Session after = stored(ground, live);
    EXPECT_EQ(after.notes, std::optional<std::string>("kept going"));
    EXPECT_EQ(after.netWordChange, std::optional<std::int64_t>(500));
    EXPECT_TRUE(after.endedAt.has_value());
    ground.advance(30);
    EXPECT_EQ(stored(ground, live), after) << "no checkpoint writes over it";
}

TEST(SessionDetail, TheRibbonStyleIsAPreference) {
    qtTestApplication();
    ScreenFixture ground;
    const Session session = closedSession(ground);
    {
        SessionDetailView view(ground.state(), session);
        EXPECT_EQ(view.ribbonView().style(), app::charts::RibbonStyle::emberTrail);
        const int index = view.ribbonStylePicker().findText(QStringLiteral("Fire ridge"));
        view.ribbonStylePicker().setCurrentIndex(index);
        Q_EMIT view.ribbonStylePicker().activated(index);
        EXPECT_EQ(view.ribbonView().style(), app::charts::RibbonStyle::fireRidge);
    }
    const auto file = ground.state().preferences().file();
    QFile written(QString::fromStdString(file.string()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(written.readAll()).object().value("ribbonStyle").toString(),
              QStringLiteral("fireRidge"));

    struct Case {
        const char* stored;
        app::charts::RibbonStyle drawn;
    };
    for (const Case& row : {Case{"woven", app::charts::RibbonStyle::woven},
                            Case{"x", app::charts::RibbonStyle::emberTrail}}) {
        SCOPED_TRACE(row.stored);
        ground.state().preferences().set("ribbonStyle", std::string(row.stored));
        SessionDetailView view(ground.state(), session);
        EXPECT_EQ(view.ribbonView().style(), row.drawn);
    }
}

TEST(SessionDetail, TheRibbonKeepsItsSeedOnceTheTimelineLoads) {
    qtTestApplication();
    ScreenFixture ground;
    const Session session = stored(ground, ground.ground().characterSession);
    SessionDetailView view(ground.state(), session);
    EXPECT_EQ(view.anatomyChart(), nullptr);
    const SessionRibbon before = view.ribbonView().ribbon();
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    nextTurns();
    ASSERT_TRUE(view.model().timeline().has_value());
    EXPECT_NE(view.anatomyChart(), nullptr);
    EXPECT_EQ(view.ribbonView().ribbon().seed, before.seed);
    EXPECT_EQ(before.seed, SessionRibbonBuilder::seed(session.id));
}

TEST(SessionDetail, AFailedSaveKeepsTheEdits) {
    qtTestApplication();
    ScreenFixture ground;
    const Session before = closedSession(ground);
    ground.database().execute(
        "CREATE TRIGGER refuse_updates BEFORE UPDATE ON sessions BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;");
    SessionDetailView view(ground.state(), before);
    view.notesField().setPlainText(QStringLiteral("edited"));
    EXPECT_FALSE(view.model().save());
    EXPECT_TRUE(ground.state().alertMessage().has_value());
    EXPECT_EQ(view.notesField().toPlainText(), QStringLiteral("edited"));
    EXPECT_EQ(stored(ground, before.id).notes, before.notes);
}

TEST(SessionDetail, DeleteAsksThenRemovesTheSessionAndCloses) {
    qtTestApplication();
    ScreenFixture ground;
    const Session session = closedSession(ground);
    SessionDetailView view(ground.state(), session);
    int finished = 0;
    QObject::connect(&view, &SessionDetailView::finished, [&] { ++finished; });
    QTest::mouseClick(&view.deleteButton(), Qt::LeftButton);
    ASSERT_NE(view.deleteConfirmation(), nullptr);
    EXPECT_TRUE(ground.container().sessions()->session(session.id).has_value());
    auto* confirm =
        view.deleteConfirmation()->findChild<QAbstractButton*>(QStringLiteral("confirmDelete"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    nextTurns();
    EXPECT_FALSE(ground.container().sessions()->session(session.id).has_value());
    EXPECT_EQ(finished, 1);
}

// Saved by the keys from the row that opened it, the sheet closes and the keyboard is back on
// that row, which a screen reader hears as it now reads.
TEST(SessionDetail, SaveLeavesTheFocusOnTheSavedRow) {
    qtTestApplication();
    ScreenFixture ground;
    const Session edited = closedSession(ground);
    app::screens::SessionsView list(ground.state());
    list.resize(1280, 900);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    nextTurns();
    tabTo(list.table());
    while (list.table().currentIndex().data(Qt::UserRole).toString().toStdString() != edited.id) {
        const int row = list.table().currentIndex().row();
        QTest::keyClick(&list.table(), Qt::Key_Down);
        ASSERT_NE(list.table().currentIndex().row(), row) << "the session has no row";
    }
    QTest::keyClick(&list.table(), Qt::Key_Return);
    nextTurns();
    ASSERT_NE(list.detailSheet(), nullptr);
    auto* detail = list.detailSheet()->findChild<SessionDetailView*>();
    ASSERT_NE(detail, nullptr);
    detail->notesField().setPlainText(QStringLiteral("kept"));
    tabTo(detail->saveButton());
    QTest::keyClick(&detail->saveButton(), Qt::Key_Return);
    EXPECT_EQ(stored(ground, edited.id).notes, std::optional<std::string>("kept"));
    // The desktop gives the window back its activation once the sheet is gone.
    nextTurns();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    nextTurns();
    ASSERT_TRUE(list.table().hasFocus());
    EXPECT_EQ(list.table().currentIndex().data(Qt::UserRole).toString().toStdString(), edited.id);
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&list)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->role(), QAccessible::Cell);
    ASSERT_NE(focused->parent(), nullptr);
    EXPECT_EQ(focused->parent()->object(), static_cast<QObject*>(&list.table()));
}

// The list's row of the session `id`; the row count when the list does not show it.
int detailRowOf(const app::screens::SessionsView& list, const std::string& id) {
    const QAbstractItemModel& items = *list.table().model();
    int row = 0;
    while (row < items.rowCount() &&
           items.index(row, 0).data(Qt::UserRole).toString().toStdString() != id) {
        ++row;
    }
    return row;
}

// The list at a laptop's size with a session's detail open over it, its page reached by Tab.
struct DetailOverList {
    explicit DetailOverList(ScreenFixture& ground, QSize size = {1366, 768})
        : list(ground.state()) {
        list.resize(size);
        list.show();
        list.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
        nextTurns();
        list.openDetail(detailRowOf(list, ground.ground().characterSession));
        nextTurns();
        sheet = list.detailSheet();
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr) {
            return;
        }
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        page = sheet->findChild<QAbstractScrollArea*>(QStringLiteral("detailPage"));
        EXPECT_NE(page, nullptr);
        if (page != nullptr) {
            tabTo(*page);
            nextTurns();
        }
    }

    // The list dimmed under the sheet, as the writer sees them.
    QImage picture() {
        QImage shown = renderOpaque(list);
        const QImage over = renderOpaque(*sheet);
        QPainter painter(&shown);
        painter.fillRect(shown.rect(), QColor(0, 0, 0, 40));
        painter.drawImage(QPoint((shown.width() - over.width()) / 2,
                                 std::max(0, (shown.height() - over.height()) / 2)),
                          over);
        return shown;
    }

    app::screens::SessionsView list;
    app::design::BrandedSheet* sheet = nullptr;
    QAbstractScrollArea* page = nullptr;
};

// Tab onto the detail's page rings it inside its edge, over what the page shows: no pixel the
// ring changes falls on a label or a control the page shows whole at rest, so "Type" never
// reads "Iype". The pixels are those that change when a click takes the ring away and leaves
// the focus where it was.
TEST(SessionDetail, ThePagesRingCrossesNoLabel) {
    qtTestApplication();
    ScreenFixture ground;
    DetailOverList shown(ground);
    ASSERT_NE(shown.page, nullptr);
    QAbstractScrollArea& page = *shown.page;
    app::design::BrandedSheet& sheet = *shown.sheet;
    ASSERT_TRUE(page.hasFocus());
    ASSERT_TRUE(app::design::showsFocusRing(page));
    const QImage ringed = renderOpaque(sheet);
    QTest::mouseClick(&sheet.header(), Qt::LeftButton);
    nextTurns();
    ASSERT_TRUE(page.hasFocus());
    ASSERT_FALSE(app::design::showsFocusRing(page));
    const QImage plain = renderOpaque(sheet);
    ASSERT_EQ(ringed.size(), plain.size());

    const QRect visible(page.viewport()->mapTo(&sheet, QPoint(0, 0)), page.viewport()->size());
    int ringPixels = 0;
    std::vector<std::string> crossed;
    QWidget* content = static_cast<QScrollArea&>(page).widget();
    ASSERT_NE(content, nullptr);
    std::vector<QWidget*> shownWhole;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        const QRect at(widget->mapTo(&sheet, QPoint(0, 0)), widget->size());
        // What runs past the page's edge scrolls under the ring by design.
        if (widget->isVisible() && visible.contains(at) &&
            (qobject_cast<QLabel*>(widget) != nullptr || widget->parentWidget() == content)) {
            shownWhole.push_back(widget);
        }
    }
    ASSERT_FALSE(shownWhole.empty());
    for (int y = 0; y < ringed.height(); ++y) {
        for (int x = 0; x < ringed.width(); ++x) {
            if (ringed.pixel(x, y) == plain.pixel(x, y)) {
                continue;
            }
            ++ringPixels;
            for (QWidget* widget : shownWhole) {
                if (QRect(widget->mapTo(&sheet, QPoint(0, 0)), widget->size()).contains(x, y)) {
                    const auto* label = qobject_cast<QLabel*>(widget);
                    const std::string name =
                        label != nullptr ? label->text().toStdString() : describeControl(*widget);
                    if (std::find(crossed.begin(), crossed.end(), name) == crossed.end()) {
                        crossed.push_back(name);
                    }
                }
            }
        }
    }
    // The ring's band runs along the whole page.
    EXPECT_GE(ringPixels, 2 * (visible.width() + visible.height()));
    EXPECT_EQ(crossed, std::vector<std::string>{});
}

// Refused minutes with their range under the field, the keys on the field.
TEST(SessionDetail, PicturesOfRefusedMinutesKept) {
    qtTestApplication();
    ScreenFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        DetailOverList shown(ground);
        ASSERT_NE(shown.sheet, nullptr);
        auto* view = shown.sheet->findChild<SessionDetailView*>();
        ASSERT_NE(view, nullptr);
        QLineEdit& field = view->activeMinutesField();
        tabTo(field);
        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("-50"));
        nextTurns();
        EXPECT_TRUE(view->activeMinutesCount().isRefusing());
        saveArtifact(shown.picture(),
                     QStringLiteral("screens-sessions-detail-refused-minutes-1366x768-%1")
                         .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                       : QStringLiteral("light")));
        shown.sheet->reject();
        nextTurns();
    }
}

// An end refused with its word under the end, Save held: a day before the start, and typed
// into the start's own minute.
TEST(SessionDetail, PicturesOfARefusedEnd) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* name;
        int days;
        const char* word;
    };
    for (const Case& row : {Case{"end", -1, "The end is before the start"},
                            Case{"end-at-start", 0, "The end is at the start"}})
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            SCOPED_TRACE(row.name);
            ScopedApplicationScheme applied(scheme);
            DetailOverList shown(ground);
            ASSERT_NE(shown.sheet, nullptr);
            auto* view = shown.sheet->findChild<SessionDetailView*>();
            ASSERT_NE(view, nullptr);
            QDateTimeEdit& end = view->endField();
            tabTo(end);
            end.setDateTime(shownMinute(view->startField().dateTime()).addDays(row.days));
            nextTurns();
            EXPECT_FALSE(view->endRefusal().isHidden());
            EXPECT_EQ(view->endRefusal().text(), QString::fromUtf8(row.word));
            EXPECT_FALSE(view->saveButton().isEnabled());
            saveArtifact(
                shown.picture(),
                QStringLiteral("screens-sessions-detail-refused-%1-1366x768-%2")
                    .arg(QString::fromLatin1(row.name))
                    .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                  : QStringLiteral("light")));
            shown.sheet->reject();
            nextTurns();
        }
}

// Opened by the keys from its row, the sheet puts the focus on its first field, ringed, not on
// the page around it.
TEST(SessionDetail, OpenedByKeysTheFocusIsOnTheFirstField) {
    qtTestApplication();
    ScreenFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        app::screens::SessionsView list(ground.state());
        list.resize(1366, 768);
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        nextTurns();
        tabTo(list.table());
        QTest::keyClick(&list.table(), Qt::Key_Return);
        nextTurns();
        QPointer<app::design::BrandedSheet> sheet = list.detailSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        nextTurns();
        auto* view = sheet->findChild<SessionDetailView*>();
        ASSERT_NE(view, nullptr);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, &view->projectPicker()) << describeControl(*focused);
        EXPECT_TRUE(app::design::showsFocusRing(view->projectPicker()));
        saveArtifact(renderOpaque(*sheet),
                     QStringLiteral("screens-sessions-detail-opened-by-keys-%1")
                         .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                       : QStringLiteral("light")));
        sheet->reject();
        nextTurns();
    }
}

// At a laptop's height the notes stand at the foot of the page, partly below its edge: the
// line the writer types on stays in sight, the second and third as the first.
TEST(SessionDetail, TheNotesStayInSightAsTheWriterTypes) {
    qtTestApplication();
    ScreenFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        LaptopWindow laptop;
        QPointer<app::design::BrandedSheet> sheet = SessionDetailView::makeSheet(
            ground.state(), stored(ground, ground.ground().characterSession), &laptop.window);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        nextTurns();
        auto* view = sheet->findChild<SessionDetailView*>();
        auto* page = sheet->findChild<QScrollArea*>(QStringLiteral("detailPage"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(page, nullptr);
        QPlainTextEdit& notes = view->notesField();
        QWidget& seen = *page->viewport();
        // The writer scrolls down until the notes show their upper half.
        const int below = notes.mapTo(&seen, QPoint()).y() - seen.height() + notes.height() / 2;
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + below);
        nextTurns();
        const QRect field(notes.mapTo(&seen, QPoint()), notes.size());
        ASSERT_TRUE(seen.rect().intersects(field));
        ASSERT_FALSE(seen.rect().contains(field)) << "the notes show whole: nothing to keep";

        // A click into the part that shows, as the writer would.
        const QPoint visibleTop = notes.viewport()->mapFrom(&seen, field.topLeft());
        QTest::mouseClick(notes.viewport(), Qt::LeftButton, {},
                          QPoint(12, std::max(0, visibleTop.y()) + 6));
        ASSERT_TRUE(notes.hasFocus());
        const QStringList lines{QStringLiteral("Wrote the harbour scene"),
                                QStringLiteral("then the storm"), QStringLiteral("and the end")};
        for (const QString& line : lines) {
            SCOPED_TRACE(line.toStdString());
            if (&line != &lines.front()) {
                QTest::keyClick(&notes, Qt::Key_Return);
            }
            QTest::keyClicks(&notes, line);
            nextTurns();
            const QRect caret = notes.cursorRect();
            const QRect shownCaret(notes.viewport()->mapTo(&seen, caret.topLeft()), caret.size());
            EXPECT_TRUE(seen.rect().contains(shownCaret))
                << shownCaret.y() << " in a view " << seen.height() << " high";
        }
        EXPECT_EQ(view->model().notes, lines.join(QLatin1Char('\n')).toStdString());
        saveArtifact(renderOpaque(*sheet),
                     QStringLiteral("screens-sessions-detail-notes-typed-1366x768-%1")
                         .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                       : QStringLiteral("light")));
        sheet->reject();
        delete sheet.data();
    }
}

// The detail over the list at both laptops' sizes, its page ringed, in both schemes.
TEST(SessionDetail, PicturesOfThePageRing) {
    qtTestApplication();
    ScreenFixture ground;
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)})
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            ScopedApplicationScheme applied(scheme);
            DetailOverList shown(ground, size);
            ASSERT_NE(shown.page, nullptr);
            EXPECT_TRUE(app::design::showsFocusRing(*shown.page));
            saveArtifact(
                shown.picture(),
                QStringLiteral("screens-sessions-detail-page-ring-%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                  : QStringLiteral("light")));
            shown.sheet->reject();
            nextTurns();
        }
}

TEST(SessionDetail, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    app::screens::SessionsView list(ground.state());
    showScreen(list);
    list.openDetail(detailRowOf(list, ground.ground().characterSession));
    nextTurns();
    ASSERT_NE(list.detailSheet(), nullptr);
    QImage picture = grab(list);
    const QImage sheetPicture = list.detailSheet()->grab().toImage();
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
        painter.drawImage(QPoint((picture.width() - sheetPicture.width()) / 2, 40), sheetPicture);
    }
    saveArtifact(picture, QStringLiteral("screens-sessions-detail"));
}

}  // namespace
}  // namespace lexmoor::testing
