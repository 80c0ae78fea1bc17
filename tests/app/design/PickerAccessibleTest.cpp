#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "app/QtTestApplication.h"
#include "design/FocusFirst.h"
#include "design/FormControls.h"
#include "design/Glass.h"

namespace lexmoor::testing {
namespace {

using app::design::FocusFirst;
using app::design::GlassLabeled;

// Orca reads a closed picker's value from the text the picker offers (its list, closed, has no
// selected row to read on this desktop): the choice, whole and in parts, and nothing else.
TEST(PickerAccessible, AClosedPickerOffersItsChoiceAsTextAsOrcaReadsIt) {
    qtTestApplication();
    QWidget page;
    auto* form = new QFormLayout(&page);
    auto* picker = new QComboBox;
    picker->addItems({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
    GlassLabeled::addRow(*form, QStringLiteral("Appearance"), app::design::glassPicker(picker));
    page.show();

    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(picker);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->role(), QAccessible::ComboBox);
    QAccessibleTextInterface* text = heard->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("System"));

    picker->setCurrentIndex(2);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Dark"));
    EXPECT_EQ(text->text(0, -1), QStringLiteral("Dark"));
    EXPECT_EQ(text->text(1, 3), QStringLiteral("ar"));
    EXPECT_EQ(text->text(-4, 99), QStringLiteral("Dark"));
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(heard->text(QAccessible::Value), QStringLiteral("Dark"));
    // Its label by relation, its value as its name, as Qt has it on this desktop.
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Dark"));
    ASSERT_FALSE(heard->relations(QAccessible::Label).isEmpty());
    EXPECT_EQ(heard->relations(QAccessible::Label).first().first->text(QAccessible::Name),
              QStringLiteral("Appearance"));
    // Down opens the list; it is no shortcut to be read out after the picker.
    EXPECT_TRUE(heard->text(QAccessible::Accelerator).isEmpty());
    EXPECT_TRUE(heard->state().collapsed);

    // The list is its one child, as the screen reader walks into it when it opens.
    ASSERT_EQ(heard->childCount(), 1);
    EXPECT_EQ(heard->child(0)->object(), picker->view());
    EXPECT_EQ(heard->indexOfChild(heard->child(0)), 0);

    // A name given on purpose is heard: a picker with no label beside it says what it picks.
    picker->setAccessibleName(QStringLiteral("Metric"));
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Metric"));

    // An empty picker offers empty text and no name of a choice.
    auto* empty = new QComboBox(&page);
    QAccessibleInterface* none = QAccessible::queryAccessibleInterface(empty);
    EXPECT_EQ(none->textInterface()->characterCount(), 0);
    EXPECT_TRUE(none->textInterface()->text(0, -1).isEmpty());
}

// The accessibility events of fields, as the toolkit sends them when Tab moves from a filled
// field to an empty one and on, and as they go out.
struct FocusOrderSent {
    QAccessible::Event type;
    QObject* object;
};

class FocusOrderFields {
  public:
    FocusOrderFields() {
        auto* column = new QVBoxLayout(&window);
        filled = new QLineEdit(QStringLiteral("500"));
        empty = new QLineEdit;
        button = new QPushButton(QStringLiteral("Save"));
        column->addWidget(filled);
        column->addWidget(empty);
        column->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The application comes before the window.
    QApplication& application = qtTestApplication();
    QWidget window;
    QLineEdit* filled;
    QLineEdit* empty;
    QPushButton* button;
};

TEST(FocusFirst, AFieldIsAnnouncedBeforeItsCaretAndTheFieldLeftSaysNothingOfItsSelection) {
    FocusOrderFields rig;
    std::vector<FocusOrderSent> sent;
    FocusFirst order([&sent](QAccessibleEvent* event) {
        sent.push_back({event->type(), event->object()});
    });
    auto take = [&order](QAccessibleEvent&& event) { order.take(&event); };

    rig.filled->setFocus(Qt::TabFocusReason);
    take(QAccessibleEvent(rig.filled, QAccessible::Focus));
    // Tab onto the empty field: the field left drops its selection, the new one places its
    // caret and selects its (empty) text, and then the toolkit reports the focus.
    rig.empty->setFocus(Qt::TabFocusReason);
    take(QAccessibleTextSelectionEvent(rig.filled, 0, 0));
    take(QAccessibleTextCursorEvent(rig.empty, 0));
    take(QAccessibleTextSelectionEvent(rig.empty, 0, 0));
    take(QAccessibleEvent(rig.empty, QAccessible::Focus));
    // Typing in it: its caret moves, nothing more is announced.
    take(QAccessibleTextCursorEvent(rig.empty, 1));
    // Tab onto a button, and back onto the filled field, whose caret comes after its focus.
    rig.button->setFocus(Qt::TabFocusReason);
    take(QAccessibleEvent(rig.button, QAccessible::Focus));
    rig.filled->setFocus(Qt::BacktabFocusReason);
    take(QAccessibleEvent(rig.filled, QAccessible::Focus));
    take(QAccessibleTextCursorEvent(rig.filled, 3));

    const std::vector<FocusOrderSent> expected{
        {QAccessible::Focus, rig.filled},         {QAccessible::Focus, rig.empty},
        {QAccessible::TextCaretMoved, rig.empty}, {QAccessible::TextSelectionChanged, rig.empty},
        {QAccessible::TextCaretMoved, rig.empty}, {QAccessible::Focus, rig.button},
        {QAccessible::Focus, rig.filled},         {QAccessible::TextCaretMoved, rig.filled},
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].type, expected[i].type);
        EXPECT_EQ(sent[i].object, expected[i].object);
    }
}

// The same field focused again later is announced again: the dropped report is only the one
// that follows an early announcement.
TEST(FocusFirst, AFieldFocusedAgainIsAnnouncedAgain) {
    FocusOrderFields rig;
    std::vector<FocusOrderSent> sent;
    FocusFirst order([&sent](QAccessibleEvent* event) {
        sent.push_back({event->type(), event->object()});
    });
    auto take = [&order](QAccessibleEvent&& event) { order.take(&event); };
    for (int pass = 0; pass < 2; ++pass) {
        rig.empty->setFocus(Qt::TabFocusReason);
        take(QAccessibleTextCursorEvent(rig.empty, 0));
        take(QAccessibleEvent(rig.empty, QAccessible::Focus));
        rig.button->setFocus(Qt::TabFocusReason);
        take(QAccessibleEvent(rig.button, QAccessible::Focus));
    }
    const std::vector<FocusOrderSent> once{{QAccessible::Focus, rig.empty},
                                           {QAccessible::TextCaretMoved, rig.empty},
                                           {QAccessible::Focus, rig.button}};
    ASSERT_EQ(sent.size(), 2 * once.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].type, once[i % once.size()].type);
        EXPECT_EQ(sent[i].object, once[i % once.size()].object);
    }
}

}  // namespace
}  // namespace lexmoor::testing
