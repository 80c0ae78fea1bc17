#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/SchemeGrab.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/PlainText.h"

namespace lexmoor::testing {
namespace {

using app::design::GlassLabeled;
using app::design::GlassSegmented;
using app::design::GlassSwitch;
using app::design::GlassToggle;

QAccessibleInterface* accessibleOf(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

// The texts of the labels that the interface says label `widget`.
QStringList labelledBy(QWidget& widget) {
    QStringList texts;
    for (const auto& [label, relation] : accessibleOf(widget)->relations(QAccessible::Label)) {
        texts << label->text(QAccessible::Name);
    }
    return texts;
}

// What a screen reader finds focused, read from `window` down as the desktop's bridge asks.
QAccessibleInterface* deepestFocus(QWidget& window) {
    QAccessibleInterface* focused = accessibleOf(window);
    while (focused != nullptr) {
        QAccessibleInterface* inner = focused->focusChild();
        if (inner == nullptr || inner == focused) {
            break;
        }
        focused = inner;
    }
    return focused;
}

QList<GlassSegmented::Option> periods() {
    return {{QStringLiteral("week"), QStringLiteral("Week")},
            {QStringLiteral("month"), QStringLiteral("Month")},
            {QStringLiteral("year"), QStringLiteral("Year")}};
}

// A segmented control whose screen sets the selection back on a click, as every screen does.
GlassSegmented* segmentedPeriods(QWidget* parent = nullptr) {
    auto* control = new GlassSegmented(periods(), parent);
    control->setSelection(QStringLiteral("week"));
    QObject::connect(control, &GlassSegmented::valueClicked, control,
                     &GlassSegmented::setSelection);
    return control;
}

// One window holding a form, as the screens make them.
struct FormWindow {
    QWidget window;
    QFormLayout* form = new QFormLayout(&window);

    FormWindow() { window.resize(460, 320); }
    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Every kind of shared control that takes the focus: what a screen reader hears of it, and
// that what it hears follows a change.
TEST(AccessibleControls, EachControlSpeaksItsNameRoleAndState) {
    qtTestApplication();
    const struct {
        const char* what;
        // Places the control in the form; returns the one that takes the focus.
        std::function<QWidget*(QFormLayout&)> place;
        QString name;
        QStringList labelledBy;
        QAccessible::Role role;
        std::function<void(QWidget&)> change;
        std::function<bool(QAccessibleInterface&)> changed;
    } cases[] = {
        {"a switch in a toggle",
         [](QFormLayout& form) {
             auto* toggle = new GlassToggle(QStringLiteral("Show in menu bar"));
             form.addRow(toggle);
             return static_cast<QWidget*>(&toggle->glassSwitch());
         },
         QStringLiteral("Show in menu bar"),
         {QStringLiteral("Show in menu bar")},
         QAccessible::CheckBox,
         [](QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton); },
         [](QAccessibleInterface& heard) {
             return heard.state().checkable && heard.state().checked;
         }},
        {"a bare switch its caller names",
         [](QFormLayout& form) {
             auto* bare = new GlassSwitch;
             bare->setAccessibleName(QStringLiteral("Track Mousepad"));
             form.addRow(bare);
             return static_cast<QWidget*>(bare);
         },
         QStringLiteral("Track Mousepad"),
         {},
         QAccessible::CheckBox,
         [](QWidget& control) { QTest::keyClick(&control, Qt::Key_Space); },
         [](QAccessibleInterface& heard) {
             return heard.state().checkable && heard.state().checked;
         }},
        {"a segmented control in a form row",
         [](QFormLayout& form) {
             GlassSegmented* control = segmentedPeriods();
             GlassLabeled::addRow(form, QStringLiteral("Period"), control);
             return static_cast<QWidget*>(control);
         },
         QStringLiteral("Period"),
         {QStringLiteral("Period")},
         QAccessible::Grouping,
         [](QWidget& control) { QTest::keyClick(&control, Qt::Key_Right); },
         [](QAccessibleInterface& heard) {
             return !heard.child(0)->state().checked && heard.child(1)->state().checked &&
                    heard.text(QAccessible::Value) == QStringLiteral("Month");
         }},
        {"a segmented control its caller names",
         [](QFormLayout& form) {
             GlassSegmented* control = segmentedPeriods();
             control->setAccessibleName(QStringLiteral("Goal period"));
             form.addRow(control);
             return static_cast<QWidget*>(control);
         },
         QStringLiteral("Goal period"),
         {},
         QAccessible::Grouping,
         [](QWidget& control) {
             static_cast<GlassSegmented&>(control).setSelection(QStringLiteral("year"));
         },
         [](QAccessibleInterface& heard) { return heard.child(2)->state().checked; }},
        // On this desktop a picker's name is its value, and its label comes by the relation.
        {"a picker in a form row",
         [](QFormLayout& form) {
             auto* picker = new QComboBox;
             picker->addItems({QStringLiteral("System"), QStringLiteral("Light")});
             GlassLabeled::addRow(form, QStringLiteral("Appearance"),
                                  app::design::glassPicker(picker));
             return static_cast<QWidget*>(picker);
         },
         QStringLiteral("System"),
         {QStringLiteral("Appearance")},
         QAccessible::ComboBox,
         [](QWidget& control) { static_cast<QComboBox&>(control).setCurrentIndex(1); },
         [](QAccessibleInterface& heard) {
             return heard.text(QAccessible::Value) == QStringLiteral("Light");
         }},
        {"a field in a form row",
         [](QFormLayout& form) {
             auto* field = new QLineEdit;
             GlassLabeled::addRow(form, QStringLiteral("Title"), app::design::glassField(field));
             return static_cast<QWidget*>(field);
         },
         QStringLiteral("Title"),
         {QStringLiteral("Title")},
         QAccessible::EditableText,
         [](QWidget& control) { QTest::keyClicks(&control, QStringLiteral("Salt")); },
         [](QAccessibleInterface& heard) {
             return heard.text(QAccessible::Name) == QStringLiteral("Title") &&
                    heard.text(QAccessible::Value) == QStringLiteral("Salt");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormWindow rig;
        QWidget* control = c.place(*rig.form);
        rig.show();
        QAccessibleInterface* heard = accessibleOf(*control);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), c.name);
        EXPECT_EQ(labelledBy(*control), c.labelledBy);
        EXPECT_EQ(heard->role(), c.role);
        EXPECT_TRUE(heard->state().focusable);

        control->setFocus(Qt::TabFocusReason);
        c.change(*control);
        EXPECT_TRUE(c.changed(*heard));
    }
}

// Each segment is a radio button named by its title, the selected one checked and selected;
// the screen reader's press chooses a segment as a click does.
TEST(AccessibleControls, SegmentsAreNamedSelectableAndPressable) {
    qtTestApplication();
    FormWindow rig;
    GlassSegmented* control = segmentedPeriods();
    GlassLabeled::addRow(*rig.form, QStringLiteral("Period"), control);
    rig.show();
    QSignalSpy clicked(control, &GlassSegmented::valueClicked);

    QAccessibleInterface* group = accessibleOf(*control);
    ASSERT_EQ(group->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* segment = group->child(i);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment, group->child(i)) << "one interface per segment";
        EXPECT_EQ(group->indexOfChild(segment), i);
        EXPECT_EQ(segment->parent(), group);
        EXPECT_EQ(segment->text(QAccessible::Name), periods()[i].title);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton);
        EXPECT_TRUE(segment->state().selectable);
        EXPECT_TRUE(segment->state().checkable);
        EXPECT_EQ(bool(segment->state().checked), i == 0);
        EXPECT_EQ(bool(segment->state().selected), i == 0);
        // Where the segment is drawn, on the screen.
        const QRect drawn = segment->rect();
        EXPECT_EQ(drawn.center(),
                  control->mapToGlobal(control->segmentRect(i).toAlignedRect().center()));
        EXPECT_EQ(group->childAt(drawn.center().x(), drawn.center().y()), segment);
    }

    QAccessibleInterface* year = group->child(2);
    ASSERT_NE(year->actionInterface(), nullptr);
    year->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("year"));
    EXPECT_TRUE(year->state().checked);
    EXPECT_FALSE(group->child(0)->state().checked);

    // Fewer options: the segments beyond them are gone.
    control->setOptions(periods().mid(0, 2));
    EXPECT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(2), nullptr);
    EXPECT_FALSE(year->isValid());
}

// With the keyboard on the control, the focus is on the selected segment, by its name, and
// follows the arrows; elsewhere no segment has it.
TEST(AccessibleControls, TheFocusIsOnTheSelectedSegment) {
    qtTestApplication();
    FormWindow rig;
    auto* before = new QLineEdit;
    GlassLabeled::addRow(*rig.form, QStringLiteral("Title"), app::design::glassField(before));
    GlassSegmented* control = segmentedPeriods();
    GlassLabeled::addRow(*rig.form, QStringLiteral("Period"), control);
    rig.show();
    QAccessibleInterface* group = accessibleOf(*control);

    before->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(group->focusChild(), nullptr);
    EXPECT_FALSE(group->child(0)->state().focused);

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    for (const auto& [key, name] : {std::pair{Qt::Key_unknown, "Week"},
                                    {Qt::Key_Right, "Month"},
                                    {Qt::Key_Right, "Year"},
                                    {Qt::Key_Left, "Month"}}) {
        SCOPED_TRACE(name);
        if (key != Qt::Key_unknown) {
            QTest::keyClick(control, key);
        }
        QAccessibleInterface* focused = group->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(deepestFocus(rig.window), focused) << "read from the window down";
        EXPECT_EQ(focused->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_TRUE(focused->state().focused);
        for (int i = 0; i < group->childCount(); ++i) {
            EXPECT_EQ(bool(group->child(i)->state().focused), group->child(i) == focused) << i;
        }
    }
}

// The label tied to a control reads as it did before the tie, "&" and all, and its later text
// is what the control is called.
TEST(AccessibleControls, ATiedLabelShowsAndSpeaksItsTextAsItIs) {
    qtTestApplication();
    GlassToggle toggle(QStringLiteral("Pens & inks"));
    QLabel untied;
    app::design::PlainText::setText(untied, QStringLiteral("Pens & inks"));
    EXPECT_EQ(toggle.label().sizeHint(), untied.sizeHint()) << "no letter taken as a mnemonic";
    QAccessibleInterface* heard = accessibleOf(toggle.glassSwitch());
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Pens & inks"));

    app::design::PlainText::setText(toggle.label(), QStringLiteral("Monday"));
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Monday"));
    toggle.glassSwitch().setAccessibleName(QStringLiteral("Write on Monday"));
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Write on Monday"));

    // A label and a control placed apart by their caller.
    QWidget row;
    auto* label = new QLabel(&row);
    app::design::PlainText::setText(*label, QStringLiteral("Words & minutes"));
    auto* field = new QLineEdit;
    app::design::glassField(field, &row);
    GlassLabeled::tie(*label, *field);
    EXPECT_EQ(accessibleOf(*field)->text(QAccessible::Name), QStringLiteral("Words & minutes"));
    EXPECT_EQ(labelledBy(*field), QStringList{QStringLiteral("Words & minutes")});
    EXPECT_EQ(label->buddy(), field);
}

// A form of every kind, in both schemes, to look at: the tie adds nothing to be seen.
TEST(AccessibleControls, AFormOfEveryKindInBothSchemes) {
    qtTestApplication();
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* form = new QFormLayout;
    column->addLayout(form);
    auto* picker = new QComboBox;
    picker->addItems({QStringLiteral("System"), QStringLiteral("Light")});
    GlassLabeled::addRow(*form, QStringLiteral("Appearance"), app::design::glassPicker(picker));
    GlassLabeled::addRow(*form, QStringLiteral("Title"), app::design::glassField(new QLineEdit));
    GlassLabeled::addRow(*form, QStringLiteral("Period"), segmentedPeriods());
    column->addWidget(new GlassToggle(QStringLiteral("Pens & inks")));
    column->addStretch(1);
    saveLightAndDark(page, QStringLiteral("accessible-controls"), {460, 240});
    for (const QLabel* twin : page.findChildren<QLabel*>(QStringLiteral("tiedLabel"))) {
        EXPECT_FALSE(twin->isVisible()) << twin->text().toStdString();
    }
}

}  // namespace
}  // namespace lexmoor::testing
