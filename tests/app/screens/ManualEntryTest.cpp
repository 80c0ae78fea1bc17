#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <limits>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "screens/writing/ManualEntryModel.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "services/AppContainer.h"
#include "services/SessionService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::ManualEntryView;

// The sessions added since `before` was taken.
std::vector<Session> addedSince(const ScreenFixture& ground, const std::vector<Session>& before) {
    std::vector<Session> added;
    for (const Session& session : ground.container().sessions()->allSessions()) {
        if (std::none_of(before.begin(), before.end(),
                         [&](const Session& old) { return old.id == session.id; })) {
            added.push_back(session);
        }
    }
    return added;
}

TEST(ManualEntry, WordsEnableAddOnlyForACountItCanRecord) {
    qtTestApplication();
    ScreenFixture ground;
    ManualEntryView view(ground.state());
    struct Case {
        std::string words;
        std::optional<std::int64_t> value;
        bool enabled;
    };
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (const Case& row : {
             Case{"500", 500, true},
             Case{" 250 ", 250, true},
             Case{"\t250\t", 250, true},
             Case{"+250", 250, true},
             Case{"-300", -300, true},
             Case{"007", 7, true},
             Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max(), true},
             Case{"0", 0, false},
             Case{"", std::nullopt, false},
             Case{"  ", std::nullopt, false},
             Case{"abc", std::nullopt, false},
             // A pasted count is read with its grouping, as every word-count field reads it.
             Case{"1,200", 1'200, true},
             Case{"12.5", std::nullopt, false},
             Case{"1.5e3", std::nullopt, false},
             Case{"+", std::nullopt, false},
             Case{"-", std::nullopt, false},
             Case{"- 5", std::nullopt, false},
             Case{"+-5", std::nullopt, false},
             Case{"1 000", 1'000, true},
             Case{"1,00", std::nullopt, false},
             Case{"\n5", std::nullopt, false},
             Case{"9223372036854775808", std::nullopt, false},
             // Parsed, but without a magnitude to store as words removed.
             Case{"-9223372036854775808", lowest, false},
         }) {
        SCOPED_TRACE(row.words);
        EXPECT_EQ(app::screens::parseManualWords(row.words), row.value);
        view.wordsField().setText(QString::fromStdString(row.words));
        EXPECT_EQ(view.addButton().isEnabled(), row.enabled);
        // A disabled Add is never left unexplained.
        EXPECT_EQ(view.wordsCount().isRefusing(), !row.enabled);
    }
}

// Opened at 15.25 s past a minute: the date field shows the minute, and that is what is stored.
TEST(ManualEntry, AddAtOnceRecordsTheDefaults) {
    qtTestApplication();
    ScreenFixture ground;
    const std::vector<Session> before = ground.container().sessions()->allSessions();
    // The fixture's clock stands at a whole minute.
    const Date opened = ground.container().dateProvider()->now() + 3'600;
    ground.clock().set(opened + 15.25);
    ManualEntryView view(ground.state());
    EXPECT_EQ(view.dateField().dateTime().time().second(), 0);
    const std::int64_t version = ground.state().dataVersion();
    // The clock moves on before "Add": the session still starts when the sheet opened.
    ground.clock().set(opened + 90.5);
    QTest::mouseClick(&view.addButton(), Qt::LeftButton);

    const std::vector<Session> added = addedSince(ground, before);
    ASSERT_EQ(added.size(), 1u);
    const Session& session = added.front();
    EXPECT_EQ(session.projectID, std::nullopt);
    EXPECT_EQ(session.startedAt, opened);
    EXPECT_EQ(session.activeSeconds, 3'600.0);
    EXPECT_EQ(session.netWordChange, std::optional<std::int64_t>(500));
    EXPECT_EQ(session.sessionType, SessionType::drafting);
    EXPECT_EQ(session.notes, std::nullopt);
    EXPECT_GT(ground.state().dataVersion(), version);
}

// An entry of half an hour opened at 15 s past the minute shows in its detail as it is stored,
// from the minute the sheet showed; moved to end an hour after that minute, it takes 60 active
// minutes and not a half more, as the times shown say.
TEST(ManualEntry, TheEntryLastsTheMinutesItsDetailShows) {
    qtTestApplication();
    ScreenFixture ground;
    const Date opened = ground.container().dateProvider()->now() + 3'600;
    ground.clock().set(opened + 15);
    ManualEntryView entry(ground.state());
    entry.hoursField().setValue(0);
    entry.minutesField().setValue(30);
    QTest::mouseClick(&entry.addButton(), Qt::LeftButton);
    ASSERT_TRUE(entry.model().addedSessionID().has_value());
    const std::optional<Session> added =
        ground.container().sessions()->session(*entry.model().addedSessionID());
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->startedAt, opened);
    EXPECT_EQ(added->endedAt, std::optional<Date>(opened + 1'800));

    app::screens::SessionDetailView detail(ground.state(), *added);
    // Typed, a time holds the minute it shows.
    QDateTimeEdit& end = detail.endField();
    const QDateTime endShown = end.dateTime();
    end.setDateTime(endShown.addMSecs(-(endShown.time().second() * 1'000 + endShown.time().msec()))
                        .addSecs(1'800));
    QLineEdit& minutes = detail.activeMinutesField();
    struct Case {
        const char* typed;
        bool taken;
    };
    for (const Case& row : {Case{"60.5", false}, Case{"60", true}}) {
        SCOPED_TRACE(row.typed);
        minutes.selectAll();
        QTest::keyClicks(&minutes, QString::fromLatin1(row.typed));
        EXPECT_EQ(detail.activeMinutesCount().isRefusing(), !row.taken);
        EXPECT_EQ(detail.saveButton().isEnabled(), row.taken);
        if (!row.taken) {
            EXPECT_EQ(detail.activeMinutesCount().refusal(),
                      QStringLiteral("Enter active minutes, 0 to 60"));
        }
    }
    QTest::mouseClick(&detail.saveButton(), Qt::LeftButton);
    const std::optional<Session> saved = ground.container().sessions()->session(added->id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->startedAt, opened);
    EXPECT_EQ(saved->endedAt, std::optional<Date>(opened + 3'600));
    EXPECT_EQ(saved->activeSeconds, 3'600.0);
}

TEST(ManualEntry, TheSteppersStopAtTheirBoundsAndNotesAreKeptVerbatim) {
    qtTestApplication();
    ScreenFixture ground;
    const std::vector<Session> before = ground.container().sessions()->allSessions();
    ManualEntryView view(ground.state());
    EXPECT_EQ(view.hoursField().label(), QStringLiteral("Hours:"));
    EXPECT_EQ(view.minutesField().label(), QStringLiteral("Minutes:"));
    view.hoursField().setValue(30);
    view.minutesField().setValue(75);
    EXPECT_EQ(view.hoursField().value(), 24);
    EXPECT_EQ(view.minutesField().value(), 59);
    view.wordsField().setText(QStringLiteral("-300"));
    view.typePicker().setCurrentIndex(view.typePicker().findText(QStringLiteral("Research")));
    view.projectPicker().setCurrentIndex(view.projectPicker().findText(QStringLiteral("beta")));
    view.notesField().setPlainText(QStringLiteral("   "));
    QTest::mouseClick(&view.addButton(), Qt::LeftButton);

    const std::vector<Session> added = addedSince(ground, before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front().activeSeconds, 89'940.0);
    EXPECT_EQ(added.front().netWordChange, std::optional<std::int64_t>(-300));
    EXPECT_EQ(added.front().sessionType, SessionType::research);
    EXPECT_EQ(added.front().projectID, std::optional<std::string>(ground.ground().beta));
    EXPECT_EQ(added.front().notes, std::optional<std::string>("   "));
}

// What the writer types or pastes into each figure is stored as read, or refused with a word
// under its field and kept as typed, Add held until it is mended: never cut, clamped or put
// back in silence.
TEST(ManualEntry, TypedFiguresAreKeptOrRefused) {
    qtTestApplication();
    ScreenFixture ground;
    enum class Field { hours, minutes, words };
    struct Case {
        Field field;
        const char* text;
        bool pasted;
        // Stored: the session's active seconds and net words; else refused.
        std::optional<double> seconds;
        std::optional<std::int64_t> words;
    };
    const QString hoursRefusal = QStringLiteral("Enter whole hours, 0 to 24");
    const QString minutesRefusal = QStringLiteral("Enter whole minutes, 0 to 59");
    const std::vector<Case> cases{
        {Field::hours, "2", false, 7'200, 500},
        {Field::hours, "24", true, 86'400, 500},
        {Field::hours, "0", false, 0, 500},
        {Field::hours, "1.5", false, {}, {}},
        {Field::hours, "12,000", true, {}, {}},
        {Field::hours, "-50", false, {}, {}},
        {Field::hours, "abc", false, {}, {}},
        {Field::hours, "25", false, {}, {}},
        {Field::hours, "", false, {}, {}},
        {Field::minutes, "45", false, 6'300, 500},
        {Field::minutes, " 30 ", true, 5'400, 500},
        {Field::minutes, "75", false, {}, {}},
        {Field::minutes, "1.5", false, {}, {}},
        {Field::minutes, "12,000", true, {}, {}},
        {Field::minutes, "-50", false, {}, {}},
        {Field::minutes, "abc", false, {}, {}},
        {Field::words, "12,000", true, 3'600, 12'000},
        {Field::words, "12 000", true, 3'600, 12'000},
        {Field::words, "-50", false, 3'600, -50},
        {Field::words, "1.5", false, {}, {}},
        {Field::words, "abc", true, {}, {}},
        {Field::words, "1.5e3", true, {}, {}},
        {Field::words, "0", false, {}, {}},
    };
    for (const Case& row : cases) {
        const char* names[] = {"hours", "minutes", "words"};
        SCOPED_TRACE(std::string(names[static_cast<int>(row.field)]) + " \"" + row.text + "\"" +
                     (row.pasted ? " pasted" : " typed"));
        const std::vector<Session> before = ground.container().sessions()->allSessions();
        ManualEntryView view(ground.state());
        // A hidden spin box writes its value back after every key: the writer sees the sheet.
        view.show();
        nextTurns();
        app::design::Stepper* stepper = row.field == Field::hours     ? &view.hoursField()
                                        : row.field == Field::minutes ? &view.minutesField()
                                                                      : nullptr;
        QLineEdit& editor = stepper != nullptr ? *stepper->editor() : view.wordsField();
        if (stepper != nullptr) {
            // As a click into the figure: the prefix stays.
            stepper->selectAll();
        } else {
            editor.selectAll();
        }
        if (row.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(row.text));
            editor.paste();
        } else if (std::string_view(row.text).empty()) {
            editor.del();
        } else {
            QTest::keyClicks(stepper != nullptr ? static_cast<QWidget*>(stepper) : &editor,
                             QString::fromUtf8(row.text));
        }
        const QString figure = stepper != nullptr ? stepper->spokenText() : editor.text();
        EXPECT_EQ(figure, QString::fromUtf8(row.text)) << "every character typed stays";
        app::design::WordCountField& count = *app::design::WordCountField::of(editor);
        QTest::mouseClick(&view.addButton(), Qt::LeftButton);

        if (row.seconds) {
            EXPECT_FALSE(count.isRefusing());
            const std::vector<Session> added = addedSince(ground, before);
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added.front().activeSeconds, *row.seconds);
            EXPECT_EQ(added.front().netWordChange, row.words);
            continue;
        }
        EXPECT_FALSE(view.addButton().isEnabled());
        EXPECT_TRUE(addedSince(ground, before).empty());
        ASSERT_TRUE(count.isRefusing());
        EXPECT_FALSE(count.message().isHidden());
        EXPECT_EQ(figure, stepper != nullptr ? stepper->spokenText() : editor.text());
        if (stepper != nullptr) {
            const QString refusal = stepper == &view.hoursField() ? hoursRefusal : minutesRefusal;
            EXPECT_EQ(count.refusal(), refusal);
            // Leaving the field keeps the text: the stock spin box would put its value back.
            QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(stepper, &leaving);
            EXPECT_EQ(stepper->spokenText(), figure);
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(stepper);
            EXPECT_EQ(heard->text(QAccessible::Name), stepper == &view.hoursField()
                                                          ? QStringLiteral("Hours")
                                                          : QStringLiteral("Minutes"));
            EXPECT_EQ(heard->text(QAccessible::Value), figure);
            EXPECT_EQ(heard->text(QAccessible::Description), refusal);
        } else {
            EXPECT_EQ(
                QAccessible::queryAccessibleInterface(&editor)->text(QAccessible::Description),
                count.refusal());
        }

        // Mended, the word goes and Add records the figure.
        if (stepper != nullptr) {
            stepper->selectAll();
            QTest::keyClicks(stepper, QStringLiteral("3"));
        } else {
            editor.setText(QStringLiteral("700"));
        }
        EXPECT_FALSE(count.isRefusing());
        EXPECT_TRUE(stepper == nullptr || QAccessible::queryAccessibleInterface(stepper)
                                              ->text(QAccessible::Description)
                                              .isEmpty());
        QTest::mouseClick(&view.addButton(), Qt::LeftButton);
        const std::vector<Session> added = addedSince(ground, before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front().activeSeconds, row.field == Field::hours     ? 10'800.0
                                               : row.field == Field::minutes ? 3'780.0
                                                                             : 3'600.0);
        EXPECT_EQ(added.front().netWordChange,
                  std::optional<std::int64_t>(row.field == Field::words ? 700 : 500));
    }
}

// Each refused figure says so under its own field, whole, its range on one line, the fields
// staying where they were, at 1280 × 800 and 1366 × 768, light and dark.
TEST(ManualEntry, PicturesOfRefusedHoursKept) {
    qtTestApplication();
    ScreenFixture ground;
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            ScopedApplicationScheme applied(scheme);
            app::screens::SessionsView list(ground.state());
            list.resize(size);
            list.show();
            nextTurns();
            list.openManualEntry();
            nextTurns();
            app::design::BrandedSheet* sheet = list.manualEntrySheet();
            ASSERT_NE(sheet, nullptr);
            auto* view = sheet->findChild<ManualEntryView*>();
            ASSERT_NE(view, nullptr);
            const QPoint minutesAt = view->minutesField().mapTo(sheet, QPoint());
            for (const auto& [field, typed] :
                 {std::pair{&view->hoursField(), "1.5"}, std::pair{&view->minutesField(), "75"}}) {
                field->selectAll();
                QTest::keyClicks(field, QString::fromLatin1(typed));
                nextTurns();
                EXPECT_EQ(field->editor()->text(), QString::fromLatin1(typed));
                const auto& count = *app::design::WordCountField::of(*field->editor());
                EXPECT_TRUE(count.isRefusing());
                const QLabel& word = count.message();
                ASSERT_TRUE(word.isVisible());
                EXPECT_GE(word.height(), word.heightForWidth(word.width())) << "every line shows";
                EXPECT_TRUE(word.text().contains(QChar(0x00A0))) << "the range kept on one line";
                EXPECT_TRUE(QRect(QPoint(), sheet->size())
                                .contains(QRect(word.mapTo(sheet, QPoint()), word.size())));
            }
            EXPECT_EQ(view->minutesField().mapTo(sheet, QPoint()), minutesAt);
            QImage picture = renderOpaque(list);
            const QImage over = renderOpaque(*sheet);
            {
                QPainter painter(&picture);
                painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
                painter.drawImage(QPoint((picture.width() - over.width()) / 2,
                                         std::max(0, (picture.height() - over.height()) / 2)),
                                  over);
            }
            saveArtifact(
                picture,
                QStringLiteral("screens-sessions-manual-entry-refused-hours-%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                  : QStringLiteral("light")));
            sheet->reject();
            nextTurns();
        }
    }
}

TEST(ManualEntry, AFailedAddKeepsTheSheetOpenWithTheAlert) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().execute(
        "CREATE TRIGGER refuse_sessions BEFORE INSERT ON sessions BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;");
    app::screens::SessionsView list(ground.state());
    showScreen(list);
    QTest::mouseClick(&list.addButton(), Qt::LeftButton);
    nextTurns();
    app::design::BrandedSheet* sheet = list.manualEntrySheet();
    ASSERT_NE(sheet, nullptr);
    auto* view = sheet->findChild<ManualEntryView*>();
    ASSERT_NE(view, nullptr);
    view->wordsField().setText(QStringLiteral("1234"));
    const std::int64_t version = ground.state().dataVersion();
    QTest::mouseClick(&view->addButton(), Qt::LeftButton);
    nextTurns();
    ASSERT_TRUE(ground.state().alertMessage().has_value());
    EXPECT_FALSE(ground.state().alertMessage()->empty());
    EXPECT_EQ(ground.state().dataVersion(), version);
    ASSERT_NE(list.manualEntrySheet(), nullptr);
    EXPECT_TRUE(list.manualEntrySheet()->isVisible());
    EXPECT_EQ(view->wordsField().text(), QStringLiteral("1234"));

    QTest::mouseClick(&view->cancelButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(list.manualEntrySheet() == nullptr || !list.manualEntrySheet()->isVisible());
}

// Add, pressed by the keys, closes the sheet and puts the keyboard on the new session's row,
// where a screen reader hears it. A session the filters hide has no row: a notice says it was
// added, and the focus goes back to Add Entry.
TEST(ManualEntry, TheAddedSessionIsHeard) {
    qtTestApplication();
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden by the search" : "shown");
        ScreenFixture ground;
        app::screens::SessionsView list(ground.state());
        list.resize(1280, 900);
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        nextTurns();
        if (hidden) {
            QTest::keyClicks(&list.searchField(), QStringLiteral("no session says this"));
            nextTurns();
        }
        tabTo(list.addButton());
        QTest::keyClick(&list.addButton(), Qt::Key_Space);
        nextTurns();
        ASSERT_NE(list.manualEntrySheet(), nullptr);
        auto* view = list.manualEntrySheet()->findChild<ManualEntryView*>();
        ASSERT_NE(view, nullptr);
        const std::vector<Session> before = ground.container().sessions()->allSessions();
        view->wordsField().setText(QStringLiteral("321"));
        tabTo(view->addButton());
        QTest::keyClick(&view->addButton(), Qt::Key_Return);
        const std::vector<Session> added = addedSince(ground, before);
        ASSERT_EQ(added.size(), 1u);
        // The desktop gives the window back its activation once the sheet is gone.
        nextTurns();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        nextTurns();
        const auto* notice = list.findChild<QWidget*>(QStringLiteral("spokenNotice"));
        if (hidden) {
            ASSERT_TRUE(QTest::qWaitFor([&list] {
                const auto* shown = list.findChild<QWidget*>(QStringLiteral("spokenNotice"));
                return shown != nullptr && shown->isVisible();
            }));
            notice = list.findChild<QWidget*>(QStringLiteral("spokenNotice"));
            QAccessibleInterface* spoken =
                QAccessible::queryAccessibleInterface(const_cast<QWidget*>(notice));
            EXPECT_EQ(spoken->role(), QAccessible::Notification);
            EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Session added"));
            EXPECT_TRUE(list.addButton().hasFocus());
            continue;
        }
        EXPECT_EQ(notice, nullptr);
        ASSERT_TRUE(list.table().hasFocus());
        EXPECT_EQ(list.table().currentIndex().data(Qt::UserRole).toString().toStdString(),
                  added.front().id);
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&list)->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->state().focused);
        EXPECT_EQ(focused->role(), QAccessible::Cell);
        ASSERT_NE(focused->parent(), nullptr);
        EXPECT_EQ(focused->parent()->object(), static_cast<QObject*>(&list.table()));
        EXPECT_FALSE(focused->text(QAccessible::Name).isEmpty());
    }
}

TEST(ManualEntry, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    app::screens::SessionsView list(ground.state());
    showScreen(list);
    list.openManualEntry();
    QImage picture = grab(list);
    const QImage sheetPicture = list.manualEntrySheet()->grab().toImage();
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
        painter.drawImage(QPoint((picture.width() - sheetPicture.width()) / 2, 40), sheetPicture);
    }
    saveArtifact(picture, QStringLiteral("screens-sessions-manual-entry"));
}

}  // namespace
}  // namespace lexmoor::testing
