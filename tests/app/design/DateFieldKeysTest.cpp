// A date or date-time field takes one Tab stop: Tab and Shift+Tab leave it in one press, the
// arrows move between its parts and change them, and a move between parts is heard with the
// field's name. Once the writer types a part, Tab and Shift+Tab go a part on or back from where
// the keys are, a Tab after a part the field left by itself being that move; a digit a part
// cannot take is not lost; a year is taken only whole or by its last two digits; Alt+Down and
// F4 open the calendar and no key steps a part unasked.
// Over a small form, and over every date field a writer meets in the app.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommunityHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/DateFieldKeys.h"
#include "design/FocusRing.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/RefusalSpeech.h"
#include "live/BuddySprintsSection.h"
#include "model/Json.h"
#include "screens/review/ReportsModel.h"
#include "screens/review/ReportsView.h"
#include "screens/settings/OnboardingView.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailModel.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionsView.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"

namespace lexmoor::testing {
namespace {

using app::design::DateFieldKeys;

void showDateFormActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A field named "Date" between two others, as a form lays it out: its label tied to it.
struct DateForm {
    DateForm() {
        auto* form = new QFormLayout(&window);
        before = new QLineEdit(&window);
        form->addRow(QStringLiteral("Title"), before);
        field = new QDateTimeEdit(QDateTime(QDate(2026, 3, 15), QTime(9, 30)), &window);
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        app::design::GlassLabeled::addRow(*form, QStringLiteral("Date"),
                                          app::design::glassControl(field, &window));
        after = new QLineEdit(&window);
        form->addRow(QStringLiteral("Notes"), after);
        showDateFormActive(window);
    }

    // The field reached by Tab from the control before it, as a writer reaches it.
    void tabIn() {
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
    }

    QString description() const {
        return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
    }

    QApplication& application = qtTestApplication();
    QWidget window;
    QLineEdit* before;
    QDateTimeEdit* field;
    QLineEdit* after;
};

TEST(DateFieldKeys, TabAndShiftTabLeaveTheFieldInOnePressFromAnyPart) {
    for (const int part : {0, 2, 4}) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::to_string(part) + (forward ? " Tab" : " Shift+Tab"));
            DateForm form;
            form.tabIn();
            form.field->setCurrentSectionIndex(part);
            QTest::keyClick(form.field, forward ? Qt::Key_Tab : Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(),
                      forward ? static_cast<QWidget*>(form.after) : form.before);
            EXPECT_EQ(form.field->dateTime(), QDateTime(QDate(2026, 3, 15), QTime(9, 30)));
        }
    }
}

TEST(DateFieldKeys, ArrowsMoveBetweenPartsAndChangeThePartInPlace) {
    DateForm form;
    form.tabIn();
    QDateTimeEdit& field = *form.field;
    EXPECT_EQ(field.currentSection(), QDateTimeEdit::DaySection);
    // Landing on the field hears it whole, no part named.
    EXPECT_EQ(form.description(), QString());

    const struct {
        Qt::Key key;
        QDateTimeEdit::Section part;
        QString selected;
        QString heard;
    } steps[] = {
        {Qt::Key_Right, QDateTimeEdit::MonthSection, "03", "Date, month"},
        {Qt::Key_Right, QDateTimeEdit::YearSection, "2026", "Date, year"},
        {Qt::Key_Left, QDateTimeEdit::MonthSection, "03", "Date, month"},
        {Qt::Key_Up, QDateTimeEdit::MonthSection, "04", "Date, month"},
        {Qt::Key_Right, QDateTimeEdit::YearSection, "2026", "Date, year"},
        {Qt::Key_Right, QDateTimeEdit::HourSection, "09", "Date, hour"},
        {Qt::Key_Right, QDateTimeEdit::MinuteSection, "30", "Date, minute"},
        // The last part stays at the end, and the first at the start.
        {Qt::Key_Right, QDateTimeEdit::MinuteSection, "30", "Date, minute"},
        {Qt::Key_Down, QDateTimeEdit::MinuteSection, "29", "Date, minute"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.heard.toStdString() + " " + step.selected.toStdString());
        QTest::keyClick(&field, step.key);
        ASSERT_TRUE(field.hasFocus());
        EXPECT_EQ(field.currentSection(), step.part);
        EXPECT_EQ(field.findChild<QLineEdit*>()->selectedText(), step.selected);
        EXPECT_EQ(form.description(), step.heard);
    }
    EXPECT_EQ(field.dateTime(), QDateTime(QDate(2026, 4, 15), QTime(9, 29)));

    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(&field, Qt::Key_Left);
    }
    EXPECT_EQ(field.currentSection(), QDateTimeEdit::DaySection);
    EXPECT_EQ(field.findChild<QLineEdit*>()->selectedText(), QStringLiteral("15"));

    // Leaving and coming back hears the field whole again.
    QTest::keyClick(&field, Qt::Key_Tab);
    form.tabIn();
    EXPECT_EQ(form.description(), QString());
}

// The date fields of the app, each in the view that holds it.
TEST(DateFieldKeys, EveryDateFieldOfTheAppTakesOneTabStop) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    using Make = std::function<QWidget*()>;
    const struct {
        const char* where;
        Make make;
        const char* field;
        QString name;
    } cases[] = {
        {"Add manual entry", [&] { return new app::screens::ManualEntryView(state); }, "manualDate",
         "Date"},
        {"Sprint with a friend", [&] { return new app::BuddySprintsSection(state); }, "buddyStart",
         "Start time"},
        {"Reports", [&] { return new app::screens::ReportsView(state); }, "referenceDate",
         "Reference date"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.where);
        const std::unique_ptr<QWidget> view(test.make());
        view->resize(1100, 800);
        showDateFormActive(*view);
        nextTurns();
        auto* field = view->findChild<QDateTimeEdit*>(QString::fromLatin1(test.field));
        ASSERT_NE(field, nullptr);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            field->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            ASSERT_TRUE(field->hasFocus());
            QTest::keyClick(field, key);
            EXPECT_FALSE(field->hasFocus());
            EXPECT_NE(QApplication::focusWidget(), nullptr);
        }
        field->setFocus(Qt::TabFocusReason);
        const QDateTimeEdit::Section first = field->currentSection();
        QTest::keyClick(field, Qt::Key_Right);
        EXPECT_NE(field->currentSection(), first);
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
            test.name + QStringLiteral(", ") + DateFieldKeys::partName(field->currentSection()));
    }
}

// The open calendar of `field`, or null while it is closed.
QWidget* openDateCalendar(QDateTimeEdit& field) {
    QCalendarWidget* calendar = field.calendarWidget();
    return calendar != nullptr && calendar->window()->isVisible() ? calendar->window() : nullptr;
}

// Presses `keys` where the keyboard is, as a writer does: plain characters typed, "{Name}" a key
// by its portable name ("{Tab}", "{Backtab}", "{Alt+Down}"). An open calendar has the keys.
// Typed fast, one key on the heels of the other; `paced`, the events of each handled before
// the next.
void pressDateKeys(const QString& keys, bool paced = false) {
    for (qsizetype at = 0; at < keys.size(); ++at) {
        QWidget* target = QApplication::activePopupWidget() != nullptr
                              ? QApplication::activePopupWidget()->focusWidget()
                              : QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no focus before " << keys.mid(at).toStdString();
        if (keys[at] != QLatin1Char('{')) {
            QTest::keyClicks(target, QString(keys[at]));
        } else {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), at);
            ASSERT_GT(end, at) << keys.toStdString();
            const QKeySequence chord = QKeySequence::fromString(keys.mid(at + 1, end - at - 1));
            ASSERT_EQ(chord.count(), 1) << keys.mid(at, end - at + 1).toStdString();
            QTest::keyClick(target, chord[0].key(), chord[0].keyboardModifiers());
            at = end;
        }
        if (paced) {
            nextTurns();
        }
    }
}

// A click in the text of Reports' "Reference date" selects the part it falls in, as the arrows
// do: digits typed next fill that part whole, rather than land beside the year's four and be
// refused.
TEST(DateFieldKeys, AClickSelectsThePartItFallsIn) {
    qtTestApplication();
    ZoneAndLocale zone("UTC", QStringLiteral("en_US"));
    ScreenFixture ground;
    app::screens::ReportsView view(ground.state());
    view.resize(1100, 800);
    showDateFormActive(view);
    nextTurns();
    auto* field = view.findChild<QDateTimeEdit*>(QStringLiteral("referenceDate"));
    ASSERT_NE(field, nullptr);
    field->setDate(QDate(2026, 12, 16));
    auto* text = field->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const auto clickAt = [&](const QString& before) {
        // Where the caret stands after the characters `before`; the click comes from elsewhere.
        text->setCursorPosition(static_cast<int>(before.size()));
        const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        text->setCursorPosition(0);
        text->deselect();
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, at);
    };

    const struct {
        QString before;
        QString selected;
        const char* keys;
        QDate date;
    } clicks[] = {
        {"Dec 16, 20", "2026", "11", {2011, 12, 16}},
        {"Dec 16, 2026", "2026", "11", {2011, 12, 16}},
        {"Dec 1", "16", "4", {2026, 12, 4}},
        {"D", "Dec", "3", {2026, 3, 16}},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.before.toStdString());
        field->setDate(QDate(2026, 12, 16));
        field->setFocus(Qt::TabFocusReason);
        clickAt(click.before);
        QTRY_COMPARE(text->selectedText(), click.selected);
        pressDateKeys(QString::fromLatin1(click.keys));
        EXPECT_EQ(field->date(), click.date) << field->date().toString(Qt::ISODate).toStdString();
    }
}

// The date fields of the app filled by keys: a date-time field with the day's half (the manual
// entry's "Date"), a date field (a project's deadline) and a field without a calendar. Each
// row starts on a fresh field reached by Tab, on its first part, and ends with the field's
// moment, the part the keys are on (none once they left the field) and whether the calendar is
// open.
TEST(DateFieldKeys, KeysFillEachPartAndNeverStepOneUnasked) {
    qtTestApplication();
    // The writer's locale shows the time with AM and PM.
    ZoneAndLocale zone("UTC", QStringLiteral("en_US"));
    ScreenFixture ground;
    app::AppState& state = ground.state();
    // The seconds of the moment a sheet opened, which the field does not show.
    const QDateTime start(QDate(2026, 3, 15), QTime(9, 30, 56));
    using Make = std::function<QWidget*()>;
    const Make manualEntry = [&] { return new app::screens::ManualEntryView(state); };
    const Make projectEditor = [&] {
        auto* view = new app::screens::ProjectEditorView(state, std::nullopt);
        view->findChild<app::design::GlassToggle*>(QStringLiteral("projectDeadlineToggle"))
            ->setChecked(true);
        return view;
    };
    const Make reports = [&] { return new app::screens::ReportsView(state); };
    const Make plainForm = [] {
        auto* window = new QWidget;
        auto* form = new QFormLayout(window);
        form->addRow(QStringLiteral("Title"), new QLineEdit(window));
        auto* field = new QDateTimeEdit(window);
        field->setObjectName(QStringLiteral("plainDate"));
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        app::design::GlassLabeled::addRow(*form, QStringLiteral("Date"),
                                          app::design::glassControl(field, window));
        form->addRow(QStringLiteral("Notes"), new QLineEdit(window));
        return window;
    };
    using Section = QDateTimeEdit::Section;
    constexpr Section kLeft = QDateTimeEdit::NoSection;
    const struct {
        const char* where;
        const Make* make;
        const char* field;
        const char* keys;
        QDateTime moment;
        Section part;
        bool calendarOpen = false;
    } rows[] = {
        // Once a part is typed, Tab and Shift+Tab go a part on or back from the part the keys
        // are on, and leave the field past its last part or before its first. Where the toolkit
        // moved on by itself after a whole part ("Jun", "30", "2027", "9"), the Tab after it is
        // that move, as a separator is: a date is typed with a Tab between its parts.
        {"date and time",
         &manualEntry,
         "manualDate",
         "1{Tab}3{Tab}2027{Tab}9{Tab}05{Tab}p",
         {{2027, 1, 3}, {21, 5}},
         QDateTimeEdit::AmPmSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "1{Tab}3{Tab}2027{Tab}9{Tab}05{Tab}p{Tab}",
         {{2027, 1, 3}, {21, 5}},
         kLeft},
        {"date and time",
         &manualEntry,
         "manualDate",
         "Jun{Tab}30{Tab}2027",
         {{2027, 6, 30}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "Jun{Tab}{Tab}2027",
         {{2027, 6, 15}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "Jun302027 1145p",
         {{2027, 6, 30}, {23, 45}},
         QDateTimeEdit::AmPmSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "11{Backtab}",
         {{2026, 11, 15}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "11{Backtab}{Backtab}",
         {{2026, 11, 15}, {9, 30, 56}},
         kLeft},
        // A day of one digit is whole ("4"): the toolkit is on the year already, and Tab is that
        // move; a day that may go on ("3") waits, and Tab moves.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}4{Tab}",
         {{2026, 3, 4}, {9, 30, 56}},
         QDateTimeEdit::YearSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}3{Tab}2027",
         {{2027, 3, 3}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}30{Backtab}",
         {{2026, 3, 30}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "Jun{Backtab}",
         {{2026, 6, 15}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        // Typed as it reads: each separator is the move the toolkit has already made, or one.
        {"date and time",
         &manualEntry,
         "manualDate",
         "Jun 30, 2027 9:05 pm",
         {{2027, 6, 30}, {21, 5}},
         QDateTimeEdit::AmPmSection},
        // The day's half by its letter, whichever case, and nothing else types there.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Right}{Right}p",
         {{2026, 3, 15}, {21, 30}},
         QDateTimeEdit::AmPmSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Right}{Right}P7xa",
         {{2026, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::AmPmSection},
        // The month by its number: a digit that can only start one month takes it and moves on;
        // "1" waits for a second digit, as "0" does; a second digit that makes no month starts
        // the month afresh.
        {"date and time",
         &manualEntry,
         "manualDate",
         "11",
         {{2026, 11, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "5",
         {{2026, 5, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "09",
         {{2026, 9, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "1",
         {{2026, 1, 15}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "1{Tab}",
         {{2026, 1, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "13",
         {{2026, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "132",
         {{2026, 3, 2}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time", &manualEntry, "manualDate", "00", start, QDateTimeEdit::MonthSection},
        {"date and time", &manualEntry, "manualDate", "0{Tab}", start, QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "1{Right}1",
         {{2026, 1, 1}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        // A day the month has not is its last.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}31{Left}{Left}2",
         {{2026, 2, 28}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "11 30, 2027 8:30 pm",
         {{2027, 11, 30}, {20, 30}},
         QDateTimeEdit::AmPmSection},
        // A digit a part of digits cannot take where it is starts the part afresh.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}35",
         {{2026, 3, 5}, {9, 30, 56}},
         QDateTimeEdit::YearSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}13",
         {{2026, 3, 15}, {3, 30}},
         QDateTimeEdit::MinuteSection},
        // A year typed by its last two digits is the one nearest the year shown, taken as the
        // keys leave it; four digits are the year as typed.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}11{Tab}",
         {{2011, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}99{Left}",
         {{1999, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::DaySection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}1999",
         {{1999, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time", &manualEntry, "manualDate", "{Right}{Right}2{Tab}", start,
         QDateTimeEdit::HourSection},
        // A time typed or stepped to another hour or minute is the minute shown; the same hour
        // typed again, or a step and its way back, keeps the time to the second.
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}9",
         {{2026, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::MinuteSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}8",
         {{2026, 3, 15}, {8, 30}},
         QDateTimeEdit::MinuteSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Right}{Right}a",
         {{2026, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::AmPmSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Up}",
         {{2026, 3, 15}, {10, 30}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Up}{Down}",
         {{2026, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::HourSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Right}{Right}{Down}",
         {{2026, 3, 15}, {9, 29}},
         QDateTimeEdit::MinuteSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Right}{Right}{Up}",
         {{2027, 3, 15}, {9, 30, 56}},
         QDateTimeEdit::YearSection},
        // Not typed in: Tab leaves in one press, the arrows still walk the parts.
        {"date and time", &manualEntry, "manualDate", "{Tab}", start, kLeft},
        {"date and time", &manualEntry, "manualDate", "{Right}{Right}{Tab}", start, kLeft},
        // The calendar: opened by Alt+Down or F4 on any part, closed by Alt+Up, Alt+Down or F4
        // keeping the day moved to, by Escape putting the opening day back, by Return choosing.
        {"date and time", &manualEntry, "manualDate", "{Alt+Down}", start,
         QDateTimeEdit::MonthSection, true},
        {"date and time", &manualEntry, "manualDate", "{Right}{Right}{F4}", start,
         QDateTimeEdit::YearSection, true},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Alt+Down}{Right}{Alt+Up}",
         {{2026, 3, 16}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Alt+Down}{Down}{F4}",
         {{2026, 3, 22}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Alt+Down}{Left}{Alt+Down}",
         {{2026, 3, 14}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time", &manualEntry, "manualDate", "{Alt+Down}{Right}{Right}{Escape}", start,
         QDateTimeEdit::MonthSection},
        {"date and time",
         &manualEntry,
         "manualDate",
         "{Alt+Down}{Up}{Return}",
         {{2026, 3, 8}, {9, 30, 56}},
         QDateTimeEdit::MonthSection},
        {"date and time", &manualEntry, "manualDate", "{Alt+Up}{Right}{Alt+Up}{Alt+Shift+Down}",
         start, QDateTimeEdit::DaySection},

        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "Jun302027",
         {{2027, 6, 30}, {}},
         QDateTimeEdit::YearSection},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "Jun302027{Tab}",
         {{2027, 6, 30}, {}},
         kLeft},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "Jun302027{Backtab}",
         {{2027, 6, 30}, {}},
         QDateTimeEdit::DaySection},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "Jun 30, 2027",
         {{2027, 6, 30}, {}},
         QDateTimeEdit::YearSection},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "9",
         {{2026, 9, 15}, {}},
         QDateTimeEdit::DaySection},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "12{Tab}30{Tab}2027{Backtab}25",
         {{2027, 12, 25}, {}},
         QDateTimeEdit::YearSection},
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "Jun{Tab}30{Tab}",
         {{2026, 6, 30}, {}},
         QDateTimeEdit::YearSection},
        // One or three digits of a year are no year: the field keeps the one it had.
        {"date", &projectEditor, "projectDeadlinePicker", "{Right}{Right}2{Tab}", start, kLeft},
        {"date", &projectEditor, "projectDeadlinePicker", "{Right}{Right}202{Backtab}", start,
         QDateTimeEdit::DaySection},
        // The year's last two digits, taken as the keys leave the field.
        {"date",
         &projectEditor,
         "projectDeadlinePicker",
         "{Right}{Right}11{Tab}",
         {{2011, 3, 15}, {}},
         kLeft},
        // A field whose first year is 1752 cannot show "11" as typed: the two digits are the
        // year as soon as they are typed, and "0" waits for the digit after it.
        {"reference date",
         &reports,
         "referenceDate",
         "{Right}{Right}11",
         {{2011, 3, 15}, {}},
         QDateTimeEdit::YearSection},
        {"reference date",
         &reports,
         "referenceDate",
         "{Right}{Right}09",
         {{2009, 3, 15}, {}},
         QDateTimeEdit::YearSection},
        {"reference date", &reports, "referenceDate", "{Right}{Right}0", start,
         QDateTimeEdit::YearSection},
        {"reference date",
         &reports,
         "referenceDate",
         "{Right}{Right}2027",
         {{2027, 3, 15}, {}},
         QDateTimeEdit::YearSection},
        // A deadline opened on and closed again stays the day it was.
        {"date", &projectEditor, "projectDeadlinePicker", "{Alt+Down}{Alt+Up}", start,
         QDateTimeEdit::MonthSection},
        {"date", &projectEditor, "projectDeadlinePicker", "{Right}{Right}{Alt+Down}{Escape}", start,
         QDateTimeEdit::YearSection},

        // Without a calendar the keys that open one do nothing at all.
        {"no calendar", &plainForm, "plainDate", "{Alt+Down}{F4}{Alt+Up}", start,
         QDateTimeEdit::DaySection},
        {"no calendar",
         &plainForm,
         "plainDate",
         "15/04/2027 18:05",
         {{2027, 4, 15}, {18, 5}},
         QDateTimeEdit::MinuteSection},
        {"no calendar",
         &plainForm,
         "plainDate",
         "7{Tab}{Tab}",
         {{2026, 3, 7}, {9, 30, 56}},
         QDateTimeEdit::YearSection},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.where) + ": " + row.keys);
        const std::unique_ptr<QWidget> view((*row.make)());
        view->resize(1100, 800);
        showDateFormActive(*view);
        nextTurns();
        auto* field = view->findChild<QDateTimeEdit*>(QString::fromLatin1(row.field));
        ASSERT_NE(field, nullptr);
        field->setDateTime(start);
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());
        ASSERT_EQ(field->currentSectionIndex(), 0);

        pressDateKeys(QString::fromLatin1(row.keys));
        // A date field's moment is its day.
        const bool showsTime = (field->displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0;
        EXPECT_EQ(field->date(), row.moment.date())
            << field->date().toString(Qt::ISODate).toStdString();
        if (showsTime) {
            EXPECT_EQ(field->time(), row.moment.time())
                << field->time().toString(Qt::ISODate).toStdString();
        }
        // A screen reader hears the field's whole moment, the month typed by its number as a
        // name.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value),
                  field->locale().toString(field->dateTime(), field->displayFormat()));
        QWidget* calendar = openDateCalendar(*field);
        EXPECT_EQ(calendar != nullptr, row.calendarOpen);
        if (calendar != nullptr) {
            // Opened under the field, on its day.
            EXPECT_EQ(field->calendarWidget()->selectedDate(), field->date());
            EXPECT_GE(calendar->geometry().top(), field->mapToGlobal(QPoint()).y());
            calendar->close();
        }
        if (row.part == kLeft) {
            EXPECT_FALSE(field->hasFocus());
            EXPECT_NE(QApplication::focusWidget(), nullptr);
        } else {
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->currentSection(), row.part)
                << DateFieldKeys::partName(field->currentSection()).toStdString();
            // A key that moved the keys left the part selected, for typing over it whole.
            if (QByteArray(row.keys).endsWith('}')) {
                EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(),
                          field->sectionText(field->currentSection()));
            }
        }
    }
}

// A key no part takes is not lost in silence: the bell, and the screen reader hears why.
TEST(DateFieldKeys, AKeyNoPartTakesIsSaid) {
    qtTestApplication();
    ZoneAndLocale zone("UTC", QStringLiteral("en_US"));
    ScreenFixture ground;
    app::screens::ManualEntryView view(ground.state());
    view.resize(1100, 800);
    showDateFormActive(view);
    nextTurns();
    auto* field = view.findChild<QDateTimeEdit*>(QStringLiteral("manualDate"));
    ASSERT_NE(field, nullptr);
    const QDateTime was = field->dateTime();
    field->setFocus(Qt::TabFocusReason);
    pressDateKeys(QStringLiteral("{Right}{Right}{Right}{Right}{Right}7"));
    EXPECT_EQ(field->dateTime(), was);
    EXPECT_EQ(field->currentSection(), QDateTimeEdit::AmPmSection);
    const auto notice = [&]() -> QString {
        const QList<QWidget*> notices = view.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
        if (notices.isEmpty()) {
            return {};
        }
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notices.back());
        return heard != nullptr && heard->role() == QAccessible::Notification
                   ? heard->text(QAccessible::Name)
                   : QString();
    };
    QTRY_COMPARE(notice(), QStringLiteral("AM or PM: type A or P"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
              QStringLiteral("Date, AM or PM: type A or P"));
}

// Types `keys` into the date field `name` of `view`, shown and active, from its first part.
void typeInto(QWidget& view, const char* name, const char* keys) {
    view.resize(1100, 800);
    showDateFormActive(view);
    nextTurns();
    auto* field = view.findChild<QDateTimeEdit*>(QString::fromLatin1(name));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    pressDateKeys(QString::fromLatin1(keys));
}

// What the views store from their date fields: a time the writer typed or stepped to another
// hour or minute is the minute shown, with no seconds; a field whose shown time the writer left
// as it was keeps the seconds it had (a session's recorded start), its day typed or not, its
// hour typed over with the same. A sheet that opens on the moment now opens on its minute.
TEST(DateFieldKeys, AStoredTimeIsTheMinuteTypedAndAnUntouchedOneKeepsItsSeconds) {
    qtTestApplication();
    ZoneAndLocale zone("UTC", QStringLiteral("en_US"));
    const auto utc = [](int year, int month, int day, QTime time) {
        return Date(static_cast<double>(
                        QDateTime(QDate(year, month, day), time, Qt::UTC).toMSecsSinceEpoch()) /
                    1000.0);
    };

    // Add manual entry, opened at 09:30:56.25 of 2025-03-12: the minute it shows, 09:30.
    const struct {
        const char* keys;
        Date stored;
    } entries[] = {
        {"11 30, 2024 8:30 pm", utc(2024, 11, 30, QTime(20, 30))},
        {"{Right}{Right}{Right}{Right}{Up}", utc(2025, 3, 12, QTime(9, 31))},
        {"{Right}{Right}{Right}{Right}{Right}p", utc(2025, 3, 12, QTime(21, 30))},
        {"{Right}{Right}{Right}9", utc(2025, 3, 12, QTime(9, 30))},
        {"2 1, 2025", utc(2025, 2, 1, QTime(9, 30))},
        {"", utc(2025, 3, 12, QTime(9, 30))},
    };
    for (const auto& row : entries) {
        SCOPED_TRACE(std::string("Add manual entry: ") + row.keys);
        ScreenFixture ground({.timeZone = "UTC"});
        ground.clock().set(ground.local(2025, 3, 12, 9, 30) + 56.25);
        const std::vector<Session> before = ground.container().sessions()->allSessions();
        app::screens::ManualEntryView view(ground.state());
        typeInto(view, "manualDate", row.keys);
        QTest::mouseClick(&view.addButton(), Qt::LeftButton);
        std::vector<Date> added;
        for (const Session& session : ground.container().sessions()->allSessions()) {
            if (std::none_of(before.begin(), before.end(),
                             [&](const Session& old) { return old.id == session.id; })) {
                added.push_back(session.startedAt);
            }
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front(), row.stored) << std::to_string(added.front().secondsSince1970());
    }

    // A session's start in its detail sheet, recorded at 14:00:07.5.
    const struct {
        const char* keys;
        Date stored;
    } details[] = {
        // A step never carries into the next part: the hour stepped down, its minute kept.
        {"{Right}{Right}{Right}{Down}", utc(2025, 3, 10, QTime(13, 0))},
        // The hour shown typed again ("2" over "2:00 PM") changes nothing.
        {"{Right}{Right}{Right}2", utc(2025, 3, 10, QTime(14, 0, 7, 500))},
        {"{Right}{Right}{Right}1", utc(2025, 3, 10, QTime(13, 0))},
        {"{Right}{Right}{Right}{Right}{Right}p", utc(2025, 3, 10, QTime(14, 0, 7, 500))},
        {"{Right}9", utc(2025, 3, 9, QTime(14, 0, 7, 500))},
        {"", utc(2025, 3, 10, QTime(14, 0, 7, 500))},
    };
    for (const auto& row : details) {
        SCOPED_TRACE(std::string("Session detail: ") + row.keys);
        ScreenFixture ground({.timeZone = "UTC"});
        const Session made = ground.container().sessions()->addManualSession(
            ground.ground().alpha, ground.local(2025, 3, 10, 14, 0) + 7.5, 420, 1'800,
            SessionType::drafting, std::nullopt);
        app::screens::SessionDetailView view(ground.state(), made);
        typeInto(view, "detailStart", row.keys);
        ASSERT_TRUE(view.model().save());
        const std::optional<Session> saved = ground.container().sessions()->session(made.id);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->startedAt, row.stored)
            << std::to_string(saved->startedAt.secondsSince1970());
    }

    // A sprint with a friend, its start first the minute ten minutes from 2026-05-28 20:26:40.
    const struct {
        const char* keys;
        const char* startsAt;
    } sprints[] = {
        {"{Right}{Right}{Right}9:45 pm", "2026-05-28T21:45:00Z"},
        {"{Right}{Right}{Right}{Right}{Up}", "2026-05-28T20:37:00Z"},
        {"{Right}29", "2026-05-29T20:36:00Z"},
        {"", "2026-05-28T20:36:00Z"},
    };
    for (const auto& row : sprints) {
        SCOPED_TRACE(std::string("Sprint with a friend: ") + row.keys);
        AppStateHarness harness;
        ScriptedService service(harness);
        harness.make();
        harness.state->start();
        harness.settle();
        app::BuddySprintsSection card(*harness.state);
        card.usernameField().setText(QStringLiteral("inkwell"));
        typeInto(card, "buddyStart", row.keys);
        card.inviteButton().click();
        harness.settle();
        const auto sent = requestsTo(harness, "POST", "/v1/sprints");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(json::parse(sent[0].body.value_or("{}")).value("starts_at", ""), row.startsAt);
    }
}

// --- What the forms store from their date fields ---

const QString kYearInFull = QStringLiteral("Enter the year in full, such as ");

// A form with a date field, open on a fresh ground (UTC, en_US) as the writer meets it, its
// field on 2025-03-10: the day the form stored from the field once its action went; none while
// it holds. A form whose action is no key in the field (a friend sprint's Invite) is acted on
// by `act`, as the writer clicks; a report, which follows its field with no action, stores the
// day the field shows, and keeps it while the year is refused.
struct DateFormRig {
    std::unique_ptr<ScreenFixture> ground =
        std::make_unique<ScreenFixture>(ScreenFixture::Options{.timeZone = "UTC"});
    // Signed in at a scripted service, for a form that sends to it.
    std::unique_ptr<AppStateHarness> harness;
    std::unique_ptr<ScriptedService> service;
    std::unique_ptr<QWidget> window;
    QPointer<app::design::BrandedSheet> sheet;
    QDateTimeEdit* field = nullptr;
    std::function<std::optional<QDate>()> stored;
    std::function<void()> act = [] {};
    bool followsField = false;

    DateFormRig() = default;
    DateFormRig(const DateFormRig&) = delete;
    DateFormRig& operator=(const DateFormRig&) = delete;
    ~DateFormRig() {
        delete sheet.data();
        window.reset();
    }

    void settle() {
        ground->settle();
        if (harness) {
            harness->settle();
        }
    }

    // The window the keys go to, active, the field focused by Tab on its first part.
    void focusField() {
        QWidget* keys = sheet.isNull() ? window.get() : sheet.data();
        keys->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(keys));
        nextTurns();
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());
        ASSERT_EQ(field->currentSectionIndex(), 0);
    }

    QImage picture() const {
        return sheet.isNull() ? grab(*window, window->size()) : sheet->grab().toImage();
    }
};

const QDate kOpenedOn(2025, 3, 10);

std::unique_ptr<QWidget> shownBehind() {
    auto window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

std::optional<QDate> dayOf(const std::optional<Date>& moment) {
    if (!moment) {
        return std::nullopt;
    }
    return app::design::Format::localDateTime(*moment).date();
}

// A session's start in its detail sheet: 2025-03-10 14:00:07.5 to 14:30:07.5.
std::unique_ptr<DateFormRig> sessionStartForm() {
    auto rig = std::make_unique<DateFormRig>();
    ScreenFixture& ground = *rig->ground;
    const Session made = ground.container().sessions()->addManualSession(
        ground.ground().alpha, ground.local(2025, 3, 10, 14, 0) + 7.5, 420, 1'800,
        SessionType::drafting, std::nullopt);
    rig->window = shownBehind();
    rig->sheet =
        app::screens::SessionDetailView::makeSheet(ground.state(), made, rig->window.get());
    rig->sheet->open();
    rig->field = &rig->sheet->findChild<app::screens::SessionDetailView*>()->startField();
    rig->stored = [&ground, id = made.id, sheet = rig->sheet]() -> std::optional<QDate> {
        if (!sheet.isNull() && sheet->isVisible()) {
            return std::nullopt;
        }
        return dayOf(ground.container().sessions()->session(id)->startedAt);
    };
    return rig;
}

// The deadline of a new project, "Tide".
std::optional<QDate> tideDeadline(ScreenFixture& ground) {
    for (const Project& project : ground.container().projects()->allProjects(true)) {
        if (project.title == "Tide") {
            return dayOf(project.deadline);
        }
    }
    return std::nullopt;
}

std::unique_ptr<DateFormRig> projectDeadlineForm() {
    auto rig = std::make_unique<DateFormRig>();
    rig->window = shownBehind();
    rig->sheet = app::screens::ProjectEditorView::openSheet(rig->ground->state(), std::nullopt,
                                                            rig->window.get());
    auto& editor = *rig->sheet->findChild<app::screens::ProjectEditorView*>();
    editor.titleField().setText(QStringLiteral("Tide"));
    editor.deadlineToggle().setChecked(true);
    editor.deadlinePicker().setDate(kOpenedOn);
    rig->field = &editor.deadlinePicker();
    rig->stored = [&ground = *rig->ground] { return tideDeadline(ground); };
    return rig;
}

// Add manual entry: the session it adds.
std::unique_ptr<DateFormRig> manualEntryForm() {
    auto rig = std::make_unique<DateFormRig>();
    ScreenFixture& ground = *rig->ground;
    std::vector<std::string> before;
    for (const Session& session : ground.container().sessions()->allSessions()) {
        before.push_back(session.id);
    }
    auto list = std::make_unique<app::screens::SessionsView>(ground.state());
    showScreen(*list);
    list->openManualEntry();
    rig->sheet = list->manualEntrySheet();
    rig->window = std::move(list);
    auto& entry = *rig->sheet->findChild<app::screens::ManualEntryView*>();
    entry.wordsField().setText(QStringLiteral("321"));
    entry.dateField().setDateTime(QDateTime(kOpenedOn, QTime(9, 30)));
    rig->field = &entry.dateField();
    rig->stored = [&ground, before]() -> std::optional<QDate> {
        for (const Session& session : ground.container().sessions()->allSessions()) {
            if (std::find(before.begin(), before.end(), session.id) == before.end()) {
                return dayOf(session.startedAt);
            }
        }
        return std::nullopt;
    };
    return rig;
}

// The onboarding's first project, "Tide", with a deadline: a field whose first year is 100.
std::unique_ptr<DateFormRig> onboardingDeadlineForm() {
    auto rig = std::make_unique<DateFormRig>();
    app::AppState& state = rig->ground->state();
    auto view = std::make_unique<app::settings::OnboardingView>(state);
    view->resize(app::settings::OnboardingView::kWidth, app::settings::OnboardingView::kHeight);
    view->show();
    nextTurns();
    auto* forward = view->findChild<QAbstractButton*>(QStringLiteral("onboardingForward"));
    for (int step = 0; step < 5 && view->model().page() != app::settings::OnboardingPage::project;
         ++step) {
        forward->click();
        nextTurns();
    }
    EXPECT_EQ(view->model().page(), app::settings::OnboardingPage::project);
    view->findChild<QLineEdit*>(QStringLiteral("projectTitle"))->setText(QStringLiteral("Tide"));
    view->findChild<app::design::GlassToggle*>(QStringLiteral("projectHasDeadline"))
        ->setChecked(true);
    rig->field = view->findChild<QDateTimeEdit*>(QStringLiteral("projectDeadline"));
    rig->field->setDate(kOpenedOn);
    rig->stored = [&state, &view = *view]() -> std::optional<QDate> {
        if (view.model().page() != app::settings::OnboardingPage::done || !state.currentProject()) {
            return std::nullopt;
        }
        return dayOf(state.currentProject()->deadline);
    };
    rig->window = std::move(view);
    return rig;
}

// A sprint with a friend, "inkwell", its start on 09:30: the day of the invitation's start
// as the service received it, Invite clicked.
std::unique_ptr<DateFormRig> friendSprintStartForm() {
    auto rig = std::make_unique<DateFormRig>();
    rig->harness = std::make_unique<AppStateHarness>();
    rig->service = std::make_unique<ScriptedService>(*rig->harness);
    rig->harness->make();
    rig->harness->state->start();
    rig->harness->settle();
    auto card = std::make_unique<app::BuddySprintsSection>(*rig->harness->state);
    card->resize(900, 240);
    card->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(card.get()));
    card->usernameField().setText(QStringLiteral("inkwell"));
    rig->field = &card->startEdit();
    rig->field->setDateTime(QDateTime(kOpenedOn, QTime(9, 30)));
    rig->act = [&card = *card] { QTest::mouseClick(&card.inviteButton(), Qt::LeftButton); };
    rig->stored = [&harness = *rig->harness]() -> std::optional<QDate> {
        const auto sent = requestsTo(harness, "POST", "/v1/sprints");
        if (sent.empty()) {
            return std::nullopt;
        }
        EXPECT_EQ(sent.size(), 1u);
        const std::string startsAt =
            json::parse(sent[0].body.value_or("{}")).value("starts_at", "");
        return QDateTime::fromString(QString::fromStdString(startsAt), Qt::ISODate)
            .toLocalTime()
            .date();
    };
    rig->window = std::move(card);
    return rig;
}

// The weekly report: the reference date it reports on.
std::unique_ptr<DateFormRig> reportsReferenceDateForm() {
    auto rig = std::make_unique<DateFormRig>();
    auto view = std::make_unique<app::screens::ReportsView>(rig->ground->state());
    view->resize(1100, 800);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    rig->field = &view->referenceDatePicker();
    rig->field->setDate(kOpenedOn);
    rig->followsField = true;
    rig->stored = [&view = *view] { return dayOf(view.model().referenceDate()); };
    rig->window = std::move(view);
    return rig;
}

using MakeDateForm = std::unique_ptr<DateFormRig> (*)();

const struct {
    const char* where;
    MakeDateForm make;
    // The pictures' name.
    const char* name;
} kDateForms[] = {
    {"session detail's start", &sessionStartForm, "session-start"},
    {"project's deadline", &projectDeadlineForm, "project-deadline"},
    {"Add manual entry's date", &manualEntryForm, "manual-entry"},
    {"onboarding's deadline", &onboardingDeadlineForm, "onboarding-deadline"},
    {"friend sprint's start", &friendSprintStartForm, "friend-sprint-start"},
    {"Reports' reference date", &reportsReferenceDateForm, "reports-reference-date"},
};

// A date typed as a writer types one, its parts apart by Tab or a separator, is the date each
// form stores, typed fast or slowly. A year is taken whole or by its last two digits; one or
// three digits are refused under the field and heard with it, the field keeps its day, and the
// form stores nothing until the year is given.
TEST(DateFieldKeys, EveryFormStoresADateAsItWasTyped) {
    qtTestApplication();
    constexpr bool kHeld = true;
    const struct {
        const char* keys;
        // The day stored; held, the day the field shows while the form stores nothing.
        QDate day;
        bool held = false;
        // Picks a day in the field's calendar: for a field that has one.
        bool calendar = false;
    } rows[] = {
        {"Jan{Tab}30{Tab}2024{Return}", {2024, 1, 30}},
        {"Jan/30/2024{Return}", {2024, 1, 30}},
        {"11{Tab}30{Tab}2024{Return}", {2024, 11, 30}},
        {"11/30/2024{Return}", {2024, 11, 30}},
        {"6/3/24{Return}", {2024, 6, 3}},
        {"Jan{Tab}30{Return}", {2025, 1, 30}},
        {"Feb{Tab}3{Return}", {2025, 2, 3}},
        {"{Right}{Right}24{Return}", {2024, 3, 10}},
        {"{Right}{Right}2{Return}", kOpenedOn, kHeld},
        {"{Right}{Right}202{Return}", kOpenedOn, kHeld},
        // The parts typed before the year stay as typed.
        {"Jan{Tab}30{Tab}7{Return}", {2025, 1, 30}, kHeld},
        // Mended: the year given, the form goes on.
        {"{Right}{Right}2{Return}2024{Return}", {2024, 3, 10}},
        {"{Right}{Right}202{Return}24{Return}", {2024, 3, 10}},
        // Mended by the day already shown, picked in the calendar.
        {"{Right}{Right}2{Return}{Alt+Down}{Return}{Return}", kOpenedOn, false, true},
    };
    for (const auto& form : kDateForms) {
        for (const auto& row : rows) {
            for (const bool paced : {false, true}) {
                SCOPED_TRACE(std::string(form.where) + ": " + row.keys +
                             (paced ? ", paced" : ", fast"));
                const std::unique_ptr<DateFormRig> rig = form.make();
                if (row.calendar && !rig->field->calendarPopup()) {
                    continue;
                }
                rig->focusField();
                pressDateKeys(QString::fromLatin1(row.keys), paced);
                rig->act();
                rig->settle();
                nextTurns();
                if (!row.held) {
                    EXPECT_EQ(rig->stored(), std::optional(row.day));
                    continue;
                }
                // Held: nothing stored (a report keeps the day it shows), the field shows the
                // year it had, the word under it and in its description.
                EXPECT_EQ(rig->stored(), rig->followsField ? std::optional(row.day) : std::nullopt);
                EXPECT_EQ(rig->field->date(), row.day);
                const auto* keys = DateFieldKeys::of(*rig->field);
                ASSERT_NE(keys, nullptr);
                EXPECT_EQ(keys->refusal(), kYearInFull + QStringLiteral("2025"));
                ASSERT_NE(keys->message(), nullptr);
                EXPECT_TRUE(keys->message()->isVisible());
                EXPECT_EQ(keys->message()->text(), keys->refusal());
                EXPECT_EQ(QAccessible::queryAccessibleInterface(rig->field)
                              ->text(QAccessible::Description),
                          keys->refusal());
                // Said as every refusal is, and found so by a form held on Return.
                const auto* speech = app::design::RefusalSpeech::of(*rig->field);
                ASSERT_NE(speech, nullptr);
                EXPECT_EQ(speech->refusal(), keys->refusal());
            }
        }
    }
}

// Arriving in a refused date field, a screen reader hears the refusal as its description, its
// form's own (an end before the start) or a year refused, whatever the field named for its parts
// while the keys were in it. Each row starts in the form's field, on its first part.
TEST(DateFieldKeys, ArrivingInARefusedDateFieldItsDescriptionIsTheRefusal) {
    qtTestApplication();
    const QString endFirst = QStringLiteral("The end is before the start");
    const auto endADayEarly = [](DateFormRig& rig) {
        auto& view = *rig.sheet->findChild<app::screens::SessionDetailView*>();
        view.endField().setDateTime(view.startField().dateTime().addDays(-1));
    };
    const std::function<void(DateFormRig&)> none = [](DateFormRig&) {};
    const struct {
        const char* name;
        MakeDateForm make;
        std::function<void(DateFormRig&)> refuse;
        const char* keys;
        const char* arrivedIn;
        QString heard;
    } rows[] = {
        {"the start to the end", &sessionStartForm, endADayEarly, "{Right}{Tab}", "detailEnd",
         endFirst},
        {"the end and back to the start", &sessionStartForm, endADayEarly, "{Tab}{Right}{Backtab}",
         "detailStart", endFirst},
        {"the start's year, left and come back to", &sessionStartForm, none,
         "{Right}{Right}2{Tab}{Tab}{Tab}{Tab}{Backtab}", "detailStart",
         kYearInFull + QStringLiteral("2025")},
        {"a deadline's year, left and come back to", &projectDeadlineForm, none,
         "{Right}{Right}202{Tab}{Backtab}", "projectDeadlinePicker",
         kYearInFull + QStringLiteral("2025")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<DateFormRig> rig = row.make();
        row.refuse(*rig);
        rig->focusField();
        pressDateKeys(QString::fromLatin1(row.keys));
        QWidget* arrived = QApplication::focusWidget();
        ASSERT_NE(arrived, nullptr);
        EXPECT_EQ(arrived->objectName(), QString::fromLatin1(row.arrivedIn));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(arrived)->text(QAccessible::Description),
                  row.heard);
    }
}

// Each form with its date field's year refused, the word under the field, in either scheme.
TEST(DateFieldKeys, PicturesOfARefusedYear) {
    qtTestApplication();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        const QString schemeName = scheme == app::design::ColorScheme::dark
                                       ? QStringLiteral("dark")
                                       : QStringLiteral("light");
        for (const auto& form : kDateForms) {
            SCOPED_TRACE(form.where);
            const std::unique_ptr<DateFormRig> rig = form.make();
            rig->focusField();
            pressDateKeys(QStringLiteral("{Right}{Right}2{Return}"));
            nextTurns();
            ASSERT_NE(DateFieldKeys::of(*rig->field)->message(), nullptr);
            EXPECT_TRUE(DateFieldKeys::of(*rig->field)->message()->isVisible());
            saveArtifact(rig->picture(), QStringLiteral("date-field-keys-year-refused-%1-%2")
                                             .arg(QString::fromLatin1(form.name), schemeName));
        }
    }
}

// The Add manual entry sheet over the sessions at 1280 x 800 and 1366 x 768, in either scheme, with
// the keys in its "Date": once on the day after the month typed ("Jun"), its ring around the
// field, then with the calendar opened by Alt+Down, drawn where it opens under the field, then
// with "11" typed over its month.
TEST(DateFieldKeys, PicturesOfTheManualEntrysDateByTheKeys) {
    qtTestApplication();
    ZoneAndLocale zone("UTC", QStringLiteral("en_US"));
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)})
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            const QString schemeName =
                QStringLiteral("%1x%2-").arg(size.width()).arg(size.height()) +
                (scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                          : QStringLiteral("light"));
            SCOPED_TRACE(schemeName.toStdString());
            ScopedApplicationScheme applied(scheme);
            ScreenFixture ground;
            app::screens::SessionsView list(ground.state());
            list.resize(size);
            showScreen(list);
            list.openManualEntry();
            QWidget& sheet = *list.manualEntrySheet();
            sheet.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
            auto* field = sheet.findChild<QDateTimeEdit*>(QStringLiteral("manualDate"));
            ASSERT_NE(field, nullptr);
            field->setDateTime(QDateTime(QDate(2026, 3, 15), QTime(9, 30)));
            field->setFocus(Qt::TabFocusReason);
            pressDateKeys(QStringLiteral("Jun"));
            ASSERT_EQ(field->currentSection(), QDateTimeEdit::DaySection);
            EXPECT_TRUE(app::design::showsFocusRing(*field));

            // The sheet where the window shows it, over the sessions dimmed.
            const QPoint sheetAt((size.width() - sheet.width()) / 2, 40);
            const auto picture = [&](QWidget* calendar) {
                QImage image = grab(list, size);
                QPainter painter(&image);
                painter.fillRect(image.rect(), QColor(0, 0, 0, 40));
                painter.drawImage(sheetAt, sheet.grab().toImage());
                if (calendar != nullptr) {
                    painter.drawImage(
                        sheetAt + calendar->geometry().topLeft() - sheet.geometry().topLeft(),
                        calendar->grab().toImage());
                }
                return image;
            };
            saveArtifact(picture(nullptr),
                         QStringLiteral("date-field-keys-on-the-day-") + schemeName);
            pressDateKeys(QStringLiteral("{Alt+Down}"));
            QWidget* calendar = openDateCalendar(*field);
            ASSERT_NE(calendar, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar));
            QCoreApplication::processEvents();
            saveArtifact(picture(calendar),
                         QStringLiteral("date-field-keys-calendar-open-") + schemeName);
            pressDateKeys(QStringLiteral("{Alt+Up}"));
            EXPECT_EQ(openDateCalendar(*field), nullptr);
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->date(), QDate(2026, 6, 15));

            // The month typed by its number, shown by its name, the keys on to the day.
            pressDateKeys(QStringLiteral("{Left}{Left}11"));
            ASSERT_EQ(field->date(), QDate(2026, 11, 15));
            ASSERT_EQ(field->currentSection(), QDateTimeEdit::DaySection);
            saveArtifact(picture(nullptr),
                         QStringLiteral("date-field-keys-month-by-number-") + schemeName);
        }
}

}  // namespace
}  // namespace lexmoor::testing
