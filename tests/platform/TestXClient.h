#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lexmoor::testing {

// The test's own X client on the private display: it plays the window manager (makes
// windows, sets the root's _NET_ACTIVE_WINDOW), types through XTEST and holds key grabs.
class TestXClient {
  public:
    explicit TestXClient(const std::string& display);
    ~TestXClient();
    TestXClient(const TestXClient&) = delete;
    TestXClient& operator=(const TestXClient&) = delete;

    bool connected() const;
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }

    xcb_window_t createWindow(const std::string& instance, const std::string& className,
                              std::optional<std::uint32_t> processIdentifier);
    // An 8-bit text property of `type` ("STRING", "UTF8_STRING"), as toolkits set them.
    void setText(xcb_window_t window, const char* property, const char* type,
                 const std::string& value);
    void setActiveWindow(xcb_window_t window);
    void removeActiveWindowProperty();
    // The root's _NET_ACTIVE_WINDOW; XCB_WINDOW_NONE when it names none or is missing.
    xcb_window_t activeWindow();
    // The window with the keyboard focus; XCB_WINDOW_NONE for none or PointerRoot.
    xcb_window_t inputFocus();

    // As a client under a real window manager does it: mapping asks the manager to show
    // the window, unmapping withdraws it, and activation is a pager's request.
    void map(xcb_window_t window);
    void unmap(xcb_window_t window);
    void destroy(xcb_window_t window);
    void requestActivation(xcb_window_t window);
    // WM_HINTS with input False: the window manager never gives it the focus, as with a
    // floating panel that must not take the keyboard from the editor.
    void refuseFocus(xcb_window_t window);
    // A round trip: everything sent before it has been handled by the server.
    void sync();

    xcb_keycode_t keycodeFor(std::uint32_t keysym) const;
    void press(xcb_keycode_t keycode);
    void release(xcb_keycode_t keycode);
    void tap(xcb_keycode_t keycode);
    // The core keyboard and pointer modifier state.
    std::uint16_t modifierState();
    // The modifier mask NumLock sets; 0 when no modifier holds it.
    std::uint16_t numLockMask();

    // A checked XGrabKey on the root; false on BadAccess.
    bool grabKey(xcb_keycode_t keycode, std::uint16_t modifiers);
    void ungrabKey(xcb_keycode_t keycode, std::uint16_t modifiers);

  private:
    xcb_atom_t atom(const char* name) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace lexmoor::testing
