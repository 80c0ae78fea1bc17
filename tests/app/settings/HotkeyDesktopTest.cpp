// The hotkey recorder against a real X keyboard: Xvfb managed by openbox, keys typed by
// xdotool, the keysym read from the server, the combination grabbed by the real GlobalHotkey.
//
// The test's Qt runs off screen, so a plain X window of the test stands in for the dashboard:
// it receives the typed keys, and each press goes to the recorder as Qt's X plugin would
// deliver it (the keycode as native scan code, the held modifiers).

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppStateHarness.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"
#include "screens/settings/HotkeyRecorder.h"
#include "screens/settings/linux/XcbKeysymSource.h"
#include "tracking/linux/GlobalHotkey.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Runs `step` until `done` or the generous bound.
template <class Step, class Done>
bool until(Step step, Done done) {
    const auto deadline = Clock::now() + kGenerousTimeout;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        step();
        ::poll(nullptr, 0, 10);
    }
    return true;
}

// A window of the test on the desktop that takes the keyboard focus and reports key presses.
class KeyWindow {
  public:
    explicit KeyWindow(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 300,
                          200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_EVENT_MASK, &events);
        xcb_map_window(connection_, window_);
        activeWindowAtom_ = xcb::internAtom(connection_, "_NET_ACTIVE_WINDOW");
    }
    ~KeyWindow() { xcb_disconnect(connection_); }
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    // Gives the window the focus once the window manager shows it, and waits until the server
    // has it focused and the window manager says it is the active window: then no focus change
    // of the manager's is still on its way, and typed keys come here.
    bool focus() {
        return until([] {},
                     [&] {
                         if (!viewable()) {
                             return false;
                         }
                         if (focused() != window_) {
                             xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_,
                                                 XCB_CURRENT_TIME);
                         }
                         return focused() == window_ && active() == window_;
                     });
    }

    // Hands every key press that arrived to `target` as Qt would; true once a press of a key
    // other than a modifier came.
    bool deliverPresses(QWidget& target, const app::KeysymSource& keysyms) {
        bool deliveredKey = false;
        while (auto* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
                const std::uint32_t keysym = keysyms.levelZeroKeysym(press->detail);
                // Shift_L to Hyper_R: Qt reports these as modifier keys.
                const bool modifierKey = keysym >= 0xffe1 && keysym <= 0xffee;
                Qt::KeyboardModifiers modifiers;
                modifiers.setFlag(Qt::ShiftModifier, (press->state & XCB_MOD_MASK_SHIFT) != 0);
                modifiers.setFlag(Qt::ControlModifier, (press->state & XCB_MOD_MASK_CONTROL) != 0);
                modifiers.setFlag(Qt::AltModifier, (press->state & XCB_MOD_MASK_1) != 0);
                modifiers.setFlag(Qt::MetaModifier, (press->state & XCB_MOD_MASK_4) != 0);
                const Qt::Key key = modifierKey ? Qt::Key_Shift : Qt::Key_unknown;
                QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, press->detail, keysym,
                                   press->state);
                QApplication::sendEvent(&target, &override);
                QKeyEvent down(QEvent::KeyPress, key, modifiers, press->detail, keysym,
                               press->state);
                QApplication::sendEvent(&target, &down);
                deliveredKey = deliveredKey || !modifierKey;
            }
            std::free(event);
        }
        return deliveredKey;
    }

  private:
    bool viewable() {
        auto* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window_), nullptr);
        const bool shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return shown;
    }
    xcb_window_t focused() {
        auto* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t window = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return window;
    }
    // The window the window manager says is active.
    xcb_window_t active() {
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, root_, activeWindowAtom_, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return window;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
};

int xdotool(const std::string& display, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    process.setProcessEnvironment(environment);
    process.start("xdotool", arguments);
    if (!process.waitForFinished(20'000)) {
        return -1;
    }
    return process.exitCode();
}

TEST(HotkeyDesktop, TypedKeysAreRecordedAndTheGrabStartsASessionOnlyWhenNotRecording) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    AppStateHarness harness;
    harness.realHotkey = std::make_shared<GlobalHotkey>(harness.main, display);
    app::AppState& state = harness.make();
    state.start();
    harness.settle();
    const app::XcbKeysymSource keysyms(display);
    app::settings::HotkeyRecorder recorder(state, std::make_shared<app::XcbKeysymSource>(display));
    const auto sessionOpen = [&] { return harness.engine().snapshot().isSessionOpen(); };

    KeyWindow dashboard(display);
    ASSERT_TRUE(dashboard.focus());
    recorder.beginRecording();
    ASSERT_EQ(xdotool(display, {"key", "ctrl+shift+k"}), 0);
    ASSERT_TRUE(until([] {}, [&] { return dashboard.deliverPresses(recorder, keysyms); }));
    ASSERT_TRUE(state.settings().globalHotkey.has_value());
    EXPECT_EQ(*state.settings().globalHotkey,
              (HotkeyConfiguration{0x6b, 4608, "Ctrl+Shift+K", true}));
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_TRUE(harness.realHotkey->isRegistered());

    // At another window the grab takes the combination: a manual session starts.
    KeyWindow other(display);
    ASSERT_TRUE(other.focus());
    ASSERT_EQ(xdotool(display, {"key", "ctrl+shift+k"}), 0);
    EXPECT_TRUE(until([&] { harness.settle(); }, sessionOpen));
    state.toggleSession();
    harness.settle();
    ASSERT_FALSE(sessionOpen());

    // Recording again, the combination reaches the recorder, not the grab.
    ASSERT_TRUE(dashboard.focus());
    recorder.beginRecording();
    EXPECT_FALSE(harness.realHotkey->isRegistered());
    ASSERT_EQ(xdotool(display, {"key", "ctrl+shift+k"}), 0);
    ASSERT_TRUE(until([] {}, [&] { return dashboard.deliverPresses(recorder, keysyms); }));
    harness.settle();
    EXPECT_FALSE(sessionOpen());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(harness.realHotkey->isRegistered());
}

}  // namespace
}  // namespace lexmoor::testing
