#pragma once

#include <memory>

namespace lexmoor::app::design {

// Where the display server says the keyboard's input goes at this moment.
enum class KeyboardFocusPlace {
    // A window of this application.
    application,
    // No application's window: none, the root, or the window manager's own.
    noWindow,
    // Another application's window.
    elsewhere,
    // The platform has no such question (Wayland, offscreen), or the answer was lost.
    unknown,
};

// Asks the display server where the keys are. The toolkit hears of a switch to another
// application late, and takes a popup shown over another application (the tray's quick view)
// for the window holding them: before the app moves the keys itself, the server has the last
// word. Main thread only.
class KeyboardFocusLocating {
  public:
    virtual ~KeyboardFocusLocating() = default;
    // A round trip to the server: asked only when the app is about to move the keys.
    virtual KeyboardFocusPlace locate() const = 0;
};

// The application's locator, installed at start-up (null removes it).
void installKeyboardFocusLocator(std::unique_ptr<KeyboardFocusLocating> locator);
// The installed locator's answer; unknown without one.
KeyboardFocusPlace locateKeyboardFocus();

}  // namespace lexmoor::app::design
