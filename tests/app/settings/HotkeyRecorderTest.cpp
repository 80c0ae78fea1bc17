#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "fakes/FakeGlobalHotkey.h"
#include "screens/settings/HotkeyRecorder.h"
#include "screens/settings/linux/KeysymText.h"

namespace lexmoor::testing {
namespace {

using app::settings::HotkeyRecorder;

// The fake keyboard: keycodes as on a pc105 layout, each with its level-0 keysym.
constexpr std::uint32_t kKeyK = 45, kKeyA = 38, kKeyF5 = 71, kKeyShift = 50, kKeyEscape = 9,
                        kKeyVolume = 122;

// A key press as Qt delivers it: the shortcut override first, then the press.
void press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers, std::uint32_t keycode) {
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, keycode, 0, 0);
    QApplication::sendEvent(&target, &override);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, keycode, 0, 0);
    QApplication::sendEvent(&target, &down);
}

struct RecorderRig {
    RecorderRig() : page(ground.state()), recorder(page.child<HotkeyRecorder>("globalHotkey")) {
        page.keysyms->keysyms = {{kKeyK, 0x6b},        {kKeyA, 0x61},
                                 {kKeyF5, 0xffc2},     {kKeyShift, 0xffe1},
                                 {kKeyEscape, 0xff1b}, {kKeyVolume, 0x1008ff11}};
    }
    const std::optional<HotkeyConfiguration>& stored() const {
        return ground.state().settings().globalHotkey;
    }

    ScreenFixture ground;
    SettingsPage page;
    HotkeyRecorder& recorder;
};

TEST(HotkeyRecorder, StoresTheKeysymTheBitsAndTheDesktopsText) {
    qtTestApplication();
    RecorderRig rig;
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t keycode;
        HotkeyConfiguration expected;
    };
    const Case cases[] = {
        {"ctrl shift k",
         Qt::Key_K,
         Qt::ControlModifier | Qt::ShiftModifier,
         kKeyK,
         {0x6b, 4608, "Ctrl+Shift+K", true}},
        {"alt super f5",
         Qt::Key_F5,
         Qt::AltModifier | Qt::MetaModifier,
         kKeyF5,
         {0xffc2, 2304, "Meta+Alt+F5", true}},
        {"locks count for nothing",
         Qt::Key_A,
         Qt::ShiftModifier | Qt::KeypadModifier,
         kKeyA,
         {0x61, 512, "Shift+A", true}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        rig.recorder.recordButton().click();
        ASSERT_TRUE(rig.recorder.isRecording());
        press(rig.recorder, entry.key, entry.modifiers, entry.keycode);
        EXPECT_EQ(rig.stored(), entry.expected);
        EXPECT_FALSE(rig.recorder.isRecording());
        EXPECT_EQ(rig.recorder.shortcutText().text(),
                  QString::fromStdString(entry.expected.display));
    }
}

TEST(HotkeyRecorder, RefusedPressesKeepRecordingAndEscapeCancels) {
    qtTestApplication();
    RecorderRig rig;
    rig.recorder.beginRecording();
    EXPECT_EQ(rig.recorder.shortcutText().text(), "Press keys…");
    EXPECT_EQ(rig.recorder.recordButton().text(), "Cancel");

    press(rig.recorder, Qt::Key_Shift, Qt::ShiftModifier, kKeyShift);
    press(rig.recorder, Qt::Key_A, Qt::NoModifier, kKeyA);
    press(rig.recorder, Qt::Key_VolumeDown, Qt::ControlModifier, kKeyVolume);
    press(rig.recorder, Qt::Key_K, Qt::ControlModifier, 200);  // no keysym at all
    EXPECT_TRUE(rig.recorder.isRecording());
    EXPECT_FALSE(rig.stored().has_value());

    press(rig.recorder, Qt::Key_Escape, Qt::ControlModifier, kKeyEscape);
    EXPECT_FALSE(rig.recorder.isRecording());
    EXPECT_FALSE(rig.stored().has_value()) << "Escape is never stored";
    EXPECT_EQ(rig.recorder.shortcutText().text(), "None");
    EXPECT_FALSE(rig.recorder.clearButton().isEnabled());
}

TEST(HotkeyRecorder, RecordingReleasesTheGrabAndClearRemovesTheHotkey) {
    qtTestApplication();
    RecorderRig rig;
    auto& hotkey = *rig.ground.harness().hotkey;
    rig.recorder.beginRecording();
    press(rig.recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, kKeyK);
    ASSERT_EQ(hotkey.registered, (fakes::FakeGlobalHotkey::Combination{0x6b, 4608}));

    rig.recorder.beginRecording();
    EXPECT_FALSE(hotkey.registered.has_value()) << "the stored combination can be pressed again";
    EXPECT_EQ(rig.recorder.shortcutText().text(), "Ctrl+Shift+K") << "still shown while recording";
    // Saving something else meanwhile grabs nothing either.
    rig.ground.state().changeSettings([](UserSettings& s) { s.diagnosticsEnabled = true; });
    EXPECT_FALSE(hotkey.registered.has_value());
    rig.recorder.recordButton().click();
    EXPECT_FALSE(rig.recorder.isRecording());
    EXPECT_EQ(hotkey.registered, (fakes::FakeGlobalHotkey::Combination{0x6b, 4608}));

    rig.recorder.clearButton().click();
    EXPECT_FALSE(rig.stored().has_value());
    EXPECT_FALSE(hotkey.registered.has_value());
    EXPECT_EQ(rig.recorder.shortcutText().text(), "None");
}

// A window command's shortcut never fires while the recorder listens: the press is recorded.
TEST(HotkeyRecorder, CtrlWIsRecordedNotObeyed) {
    qtTestApplication();
    RecorderRig rig;
    rig.page.keysyms->keysyms[0] = 0x77;  // QTest's presses carry no keycode
    QMainWindow window;
    auto* close = new QAction(&window);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    QObject::connect(close, &QAction::triggered, &window, &QWidget::hide);
    window.addAction(close);
    window.setCentralWidget(new QLineEdit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The command works when nothing records, so the test would see it fire.
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_FALSE(window.isVisible());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    rig.recorder.beginRecording();
    QTest::keyClick(window.centralWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(rig.stored().has_value());
    EXPECT_EQ(rig.stored()->display, "Ctrl+W");
}

TEST(HotkeyRecorder, LeavingThePageGivesTheKeyboardBack) {
    qtTestApplication();
    RecorderRig rig;
    rig.page.view.show();
    QLineEdit elsewhere;
    elsewhere.show();
    rig.recorder.beginRecording();
    QTest::keyClicks(&elsewhere, "ab");
    EXPECT_EQ(elsewhere.text(), "") << "swallowed while recording";

    rig.page.view.hide();
    EXPECT_FALSE(rig.recorder.isRecording());
    QTest::keyClicks(&elsewhere, "ab");
    EXPECT_EQ(elsewhere.text(), "ab");
}

TEST(KeysymText, NamesKeysTheWayThisDesktopDoes) {
    struct Case {
        std::uint32_t keysym;
        std::uint32_t modifiers;
        const char* text;
    };
    for (const Case& entry :
         {Case{0x6b, 4608, "Ctrl+Shift+K"}, Case{0xffc2, 2304, "Meta+Alt+F5"},
          Case{0x20, 4096, "Ctrl+space"}, Case{0xff0d, 512, "Shift+Return"},
          Case{0xe9, 4096, "Ctrl+É"}, Case{0x31, 6144, "Ctrl+Alt+1"}, Case{0, 256, "Meta+?"}}) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(app::hotkeyDisplayText(entry.keysym, entry.modifiers), entry.text);
    }
}

// The modifiers read as Qt's own shortcut text, in every combination.
TEST(KeysymText, ModifiersFollowQtsNativeShortcutText) {
    qtTestApplication();
    for (int mask = 1; mask < 16; ++mask) {
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::MetaModifier, (mask & 1) != 0);
        modifiers.setFlag(Qt::ControlModifier, (mask & 2) != 0);
        modifiers.setFlag(Qt::AltModifier, (mask & 4) != 0);
        modifiers.setFlag(Qt::ShiftModifier, (mask & 8) != 0);
        const QString qt =
            QKeySequence(QKeyCombination(modifiers, Qt::Key_K)).toString(QKeySequence::NativeText);
        EXPECT_EQ(app::hotkeyDisplayText(0x6b, HotkeyRecorder::carbonModifiers(modifiers)), qt);
    }
}

}  // namespace
}  // namespace lexmoor::testing
