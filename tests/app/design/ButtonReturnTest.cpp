#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/GlassSwitch.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;

// The kinds of push button the app shows.
const struct ButtonKind {
    const char* name;
    std::function<QAbstractButton*(QWidget*)> make;
} kButtonKinds[] = {
    {"brand prominent",
     [](QWidget* parent) { return app::design::brandButton(QStringLiteral("Go"), true, parent); }},
    {"brand plain",
     [](QWidget* parent) { return app::design::brandButton(QStringLiteral("Go"), false, parent); }},
    {"stock push button",
     [](QWidget* parent) { return new QPushButton(QStringLiteral("Go"), parent); }},
    {"tool button",
     [](QWidget* parent) {
         auto* button = new QToolButton(parent);
         button->setText(QStringLiteral("Go"));
         return button;
     }},
};

const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
} kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

// `window` shown and active, the keyboard on `focused`.
void showWithFocus(QWidget& window, QWidget& focused) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focused.hasFocus());
}

// Outside a dialog, Return and Enter press a focused button of every kind once, as Space does;
// held down, still once.
TEST(ButtonReturn, ReturnAndEnterPressAFocusedButtonOnce) {
    qtTestApplication();
    for (const ButtonKind& kind : kButtonKinds) {
        for (const auto& key : kEnterKeys) {
            SCOPED_TRACE(std::string(kind.name) + ", " + key.name);
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            row->addWidget(new QPushButton(QStringLiteral("Before"), &window));
            QAbstractButton* button = kind.make(&window);
            row->addWidget(button);
            showWithFocus(window, *button);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            QTest::keyClick(button, key.key, key.modifiers);
            EXPECT_EQ(clicks.count(), 1);
            QTest::keyEvent(QTest::Press, button, key.key, key.modifiers, -1);
            QKeyEvent repeat(QEvent::KeyPress, key.key, key.modifiers, QString(), true);
            QApplication::sendEvent(button, &repeat);
            QTest::keyEvent(QTest::Release, button, key.key, key.modifiers, -1);
            EXPECT_EQ(clicks.count(), 2);
            // With a modifier the key is another command.
            QTest::keyClick(button, key.key, Qt::ControlModifier);
            EXPECT_EQ(clicks.count(), 2);
        }
    }
}

// A switch or a check box toggles by Space only; a disabled button takes nothing.
TEST(ButtonReturn, TogglesAndDisabledButtonsIgnoreReturn) {
    qtTestApplication();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* toggle = new app::design::GlassSwitch(&window);
    toggle->setCheckable(true);
    auto* box = new QCheckBox(QStringLiteral("Check"), &window);
    auto* disabled = app::design::brandButton(QStringLiteral("Off"), true, &window);
    row->addWidget(toggle);
    row->addWidget(box);
    row->addWidget(disabled);
    showWithFocus(window, *toggle);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(toggle), static_cast<QAbstractButton*>(box)}) {
        SCOPED_TRACE(button->metaObject()->className());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_FALSE(button->isChecked());
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_TRUE(button->isChecked());
    }
    disabled->setEnabled(false);
    QSignalSpy clicks(disabled, &QAbstractButton::clicked);
    QTest::keyClick(disabled, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
}

// In a dialog Return keeps Qt's rule: a dialog with a default button presses it, unless the
// focus is on a push button, which presses itself; a sheet has no default button, so the
// focused button of any kind takes Return there.
TEST(ButtonReturn, InADialogTheDefaultButtonKeepsReturn) {
    qtTestApplication();
    for (const ButtonKind& kind : kButtonKinds) {
        SCOPED_TRACE(kind.name);
        QDialog dialog;
        auto* row = new QHBoxLayout(&dialog);
        QAbstractButton* focused = kind.make(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        row->addWidget(focused);
        row->addWidget(ok);
        showWithFocus(dialog, *focused);
        QSignalSpy focusedClicks(focused, &QAbstractButton::clicked);
        QSignalSpy okClicks(ok, &QAbstractButton::clicked);
        QTest::keyClick(focused, Qt::Key_Return);
        const bool pushButton = qobject_cast<QPushButton*>(focused) != nullptr;
        EXPECT_EQ(focusedClicks.count(), pushButton ? 1 : 0);
        EXPECT_EQ(okClicks.count(), pushButton ? 0 : 1);
    }
    for (const ButtonKind& kind : kButtonKinds) {
        SCOPED_TRACE(std::string("sheet, ") + kind.name);
        app::design::BrandedSheet sheet(QStringLiteral("Sheet"), std::nullopt, std::nullopt, 300,
                                        std::nullopt, false);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        QAbstractButton* focused = kind.make(content);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        row->addWidget(cancel);
        row->addWidget(focused);
        sheet.setContent(content);
        sheet.setCancelButton(cancel);
        showWithFocus(sheet, *focused);
        QSignalSpy focusedClicks(focused, &QAbstractButton::clicked);
        QSignalSpy cancelClicks(cancel, &QAbstractButton::clicked);
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(focusedClicks.count(), 1);
        EXPECT_EQ(cancelClicks.count(), 0);
    }
}

}  // namespace
}  // namespace lexmoor::testing
