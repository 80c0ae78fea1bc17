// A date or date-time field takes one Tab stop: Tab and Shift+Tab leave it in one press, the
// arrows move between its parts and change them, and a move between parts is heard with the
// field's name. Over a small form, and over every date field a writer meets in the app.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "design/DateFieldKeys.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "live/BuddySprintsSection.h"
#include "screens/review/ReportsView.h"
#include "screens/writing/ManualEntryView.h"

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

}  // namespace
}  // namespace lexmoor::testing
