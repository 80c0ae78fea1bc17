#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QTest>

#include "app/QtTestApplication.h"
#include "design/Stepper.h"

namespace lexmoor::testing {
namespace {

using app::design::Stepper;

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

}  // namespace
}  // namespace lexmoor::testing
