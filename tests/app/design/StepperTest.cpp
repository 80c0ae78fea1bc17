#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>

#include "app/QtTestApplication.h"
#include "app/support/SchemeGrab.h"
#include "design/Glass.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"

namespace lexmoor::testing {
namespace {

using app::design::Stepper;
using app::design::WordCountField;

// A screen reader says a spin box's name, then the text of its field: a stepper's field starts
// after its prefix, which shows its name to the eye, so the name is heard once, then the figure
// with its unit.
TEST(Stepper, IsHeardByItsNameThenItsFigureOnce) {
    qtTestApplication();
    const struct {
        const char* name;
        QString prefix;
        QString suffix;
        int value;
        QString spoken;
    } cases[] = {
        {"Hours", "Hours: ", "", 1, "1"},
        {"Length", "Length: ", " min", 25, "25 min"},
        {"Length", "", " min", 45, "45 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.prefix.toStdString()));
        Stepper stepper;
        stepper.setRange(0, 120);
        stepper.setPrefix(c.prefix);
        stepper.setSuffix(c.suffix);
        stepper.setValue(c.value);
        stepper.setAccessibleName(QString::fromLatin1(c.name));
        stepper.show();

        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&stepper);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::SpinBox);
        EXPECT_EQ(element->text(QAccessible::Name), QString::fromLatin1(c.name));
        QAccessibleTextInterface* text = element->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), c.spoken);
        EXPECT_EQ(element->text(QAccessible::Value), c.spoken);
        QAccessibleValueInterface* value = element->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), c.value);

        // The caret and a selection count from the figure: the end of the field is the end of
        // what is heard, and selecting the whole field selects the whole figure.
        stepper.editor()->setCursorPosition(static_cast<int>(stepper.editor()->text().size()));
        EXPECT_EQ(text->cursorPosition(), text->characterCount());
        stepper.editor()->selectAll();
        int start = -1;
        int end = -1;
        ASSERT_EQ(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        EXPECT_EQ(text->text(start, end), c.spoken);
        // Offsets taken in are moved back past the prefix.
        text->setCursorPosition(0);
        EXPECT_EQ(stepper.editor()->cursorPosition(), c.prefix.size());

        // A value set through the interface is the stepper's, and heard at once.
        value->setCurrentValue(c.value + 1);
        EXPECT_EQ(stepper.value(), c.value + 1);
        EXPECT_EQ(text->text(0, text->characterCount()), QString::number(c.value + 1) + c.suffix);
    }
}

// The label says what the field counts and is no part of its text: emptied twice over, BackSpace
// pressed at the start of the figure, or a long figure typed, the field holds only what was
// typed, the label stays whole ahead of it, and a figure typed then reads.
TEST(Stepper, ItsLabelNeverBecomesItsText) {
    qtTestApplication();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* hours = new Stepper;
    hours->setRange(0, 24);
    hours->setLabel(QStringLiteral("Hours:"));
    hours->setAccessibleName(QStringLiteral("Hours"));
    hours->setValue(1);
    WordCountField& count = hours->refuseOtherText(QStringLiteral("Enter whole hours, 0 to 24"));
    layout->addWidget(count.withMessage(hours));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    hours->setFocus(Qt::TabFocusReason);

    const auto selectAllAndErase = [](Stepper& field) {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
    };
    const auto eraseAtStart = [](Stepper& field) {
        QTest::keyClick(&field, Qt::Key_Home);
        QTest::keyClick(&field, Qt::Key_Backspace);
    };
    const struct {
        const char* name;
        std::function<void(Stepper&)> keys;
        QString text;
        bool accepted;
    } steps[] = {
        {"emptied", selectAllAndErase, "", false},
        {"emptied again", selectAllAndErase, "", false},
        {"BackSpace before nothing", eraseAtStart, "", false},
        {"a figure typed", [](Stepper& field) { QTest::keyClicks(&field, "0"); }, "0", true},
        {"BackSpace at the figure's start", eraseAtStart, "0", true},
        {"a long figure typed",
         [](Stepper& field) {
             field.selectAll();
             QTest::keyClicks(&field, "12,000,000,000");
         },
         "12,000,000,000", false},
    };
    // The label and a space, and the 2 px the editor may scroll its text into.
    const int labelRoom = QFontMetrics(hours->editor()->font()).horizontalAdvance("Hours: ") + 2;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.keys(*hours);
        EXPECT_EQ(hours->editor()->text(), step.text);
        EXPECT_EQ(hours->spokenText(), step.text);
        EXPECT_EQ(count.accepts(), step.accepted);
        // The text starts after the label, however far a long figure scrolls.
        EXPECT_EQ(hours->editor()->textMargins().left(), labelRoom);
        // And the label is drawn there, in the field's text colour (short of the 2 px the
        // figure may reach): more of it stands nearer the text's colour than the ground's.
        const QImage drawn = hours->editor()->grab().toImage();
        const QColor ink = hours->editor()->palette().color(QPalette::Text);
        const QColor ground = drawn.pixelColor(0, 0);
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        int inked = 0;
        for (int x = 0; x < labelRoom - 2; ++x) {
            for (int y = 0; y < drawn.height(); ++y) {
                const QColor seen = drawn.pixelColor(x, y);
                inked += distance(seen, ink) < distance(seen, ground);
            }
        }
        EXPECT_GT(inked, 40) << "no label drawn ahead of the figure";
    }
    // The last figure read on the way: "12" of the long one, refused whole.
    EXPECT_EQ(hours->value(), 12);
    // The field has room for its label and its widest figure.
    hours->setValue(3);
    Stepper bare;
    bare.setRange(0, 24);
    EXPECT_GE(hours->sizeHint().width(), bare.sizeHint().width() + labelRoom);
}

// Text typed into a field that keeps it reads whole after the label, where the form leaves the
// field its width: a slip beside the figures ("abc" in Hours, of 0 to 24) as well as a long
// figure. Scrolled, its first letters went under the label, cut ("Hours: ɜbc").
TEST(Stepper, TypedTextReadsWholeAfterItsLabel) {
    qtTestApplication();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* hours = new Stepper;
    hours->setRange(0, 24);
    hours->setLabel(QStringLiteral("Hours:"));
    hours->setAccessibleName(QStringLiteral("Hours"));
    hours->setValue(1);
    WordCountField& count = hours->refuseOtherText(QStringLiteral("Enter whole hours, 0 to 24"));
    // As the manual entry lays it out: in its glass, at its own width, room to spare beside it.
    row->addWidget(count.withMessage(app::design::glassControl(hours, &window)), 0, Qt::AlignTop);
    row->addStretch(1);
    window.resize(480, 110);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    hours->setFocus(Qt::TabFocusReason);

    QLineEdit& edit = *hours->editor();
    const QFontMetrics metrics(edit.font());
    // Where the editor starts a line of text it does not scroll: 2 px inside its margin.
    const int lineStart = edit.textMargins().left() + 2;
    EXPECT_GE(lineStart, metrics.horizontalAdvance(QStringLiteral("Hours: ")));
    for (const char* typed : {"abc", "1.5", "wxyz", "12,000,000"}) {
        SCOPED_TRACE(typed);
        hours->selectAll();
        QTest::keyClicks(hours, QString::fromLatin1(typed));
        // The field's wider hint climbs the layouts one posted request at a time.
        for (int turn = 0; turn < 6; ++turn) {
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(edit.text(), QString::fromLatin1(typed));
        // The editor places its text as it paints; the caret stands after the last letter, in
        // the middle of the rectangle it gives for it.
        window.grab();
        const QRect caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int end = caret.x() + caret.width() / 2;
        const int start = end - metrics.horizontalAdvance(edit.text());
        EXPECT_GE(start, lineStart) << "scrolled under the label by " << lineStart - start;
        EXPECT_LE(end, edit.width() - edit.textMargins().right());
        if (QLatin1String(typed) == QLatin1String("abc")) {
            saveLightAndDark(window, QStringLiteral("design-stepper-typed-abc"), window.size());
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
