#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "app/QtTestApplication.h"
#include "design/FocusFirst.h"

namespace lexmoor::testing {
namespace {

using app::design::FocusFirst;

struct Sent {
    QAccessible::Event type;
    QObject* object;
};

// The line of an editable picker hands its focus to the picker: while the picker has the focus,
// the line's caret and selection are the focused field's, and are heard (arrows, a selection in
// the post editor's font picker), after the focus report for the picker. Once the focus is on
// another field, they are not sent.
TEST(FocusFirst, TheLineOfAnEditablePickerIsHeardWhileThePickerHasTheFocus) {
    qtTestApplication();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* picker = new QComboBox;
    picker->setEditable(true);
    picker->addItems({QStringLiteral("Georgia"), QStringLiteral("Helvetica")});
    auto* other = new QLineEdit;
    column->addWidget(picker);
    column->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* line = picker->lineEdit();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->focusProxy(), picker);

    std::vector<Sent> sent;
    FocusFirst order([&sent](QAccessibleEvent* event) {
        sent.push_back({event->type(), event->object()});
    });
    auto take = [&order](QAccessibleEvent&& event) { order.take(&event); };

    // Tab onto the picker: its line selects its text and places its caret before the toolkit
    // reports the picker's focus.
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    take(QAccessibleTextSelectionEvent(line, 0, 7));
    take(QAccessibleTextCursorEvent(line, 7));
    take(QAccessibleEvent(picker, QAccessible::Focus));
    // Left, and Shift+Home.
    take(QAccessibleTextCursorEvent(line, 6));
    take(QAccessibleTextSelectionEvent(line, 0, 6));
    // On to the other field: the line's dropped selection is not the focused field's.
    other->setFocus(Qt::TabFocusReason);
    take(QAccessibleEvent(other, QAccessible::Focus));
    take(QAccessibleTextSelectionEvent(line, 0, 0));

    const std::vector<Sent> expected{
        {QAccessible::Focus, picker},
        {QAccessible::TextSelectionChanged, line},
        {QAccessible::TextCaretMoved, line},
        {QAccessible::TextCaretMoved, line},
        {QAccessible::TextSelectionChanged, line},
        {QAccessible::Focus, other},
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].type, expected[i].type);
        EXPECT_EQ(sent[i].object, expected[i].object);
    }
}

// While held, the focus passing through controls on its way is not said: only where it lands goes
// out, at the release, and the caret and selection of a field left on the way not at all. Other
// events pass.
TEST(FocusFirst, AHoldSaysOnlyWhereTheFocusLands) {
    qtTestApplication();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* passed = new QLineEdit;
    auto* landed = new QLineEdit;
    column->addWidget(passed);
    column->addWidget(landed);
    std::vector<Sent> sent;
    FocusFirst order([&sent](QAccessibleEvent* event) {
        sent.push_back({event->type(), event->object()});
    });
    auto take = [&order](QAccessibleEvent&& event) { order.take(&event); };

    order.hold();
    order.hold();
    take(QAccessibleEvent(passed, QAccessible::Focus));
    take(QAccessibleTextCursorEvent(passed, 0));
    take(QAccessibleEvent(landed, QAccessible::NameChanged));
    take(QAccessibleEvent(landed, QAccessible::Focus));
    order.release();
    const std::vector<Sent> whileHeld{{QAccessible::NameChanged, landed}};
    ASSERT_EQ(sent.size(), whileHeld.size()) << "an inner release let the focus out";
    order.release();
    const std::vector<Sent> expected{{QAccessible::NameChanged, landed},
                                     {QAccessible::Focus, landed}};
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].type, expected[i].type);
        EXPECT_EQ(sent[i].object, expected[i].object);
    }
    // A release with nothing held says nothing.
    order.release();
    EXPECT_EQ(sent.size(), expected.size());
}

}  // namespace
}  // namespace lexmoor::testing
