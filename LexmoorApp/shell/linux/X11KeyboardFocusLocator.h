#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "design/KeyboardFocusLocating.h"

namespace lexmoor::app {

// What resolving the X input focus asks of the server about a window: the server's answers in
// the app, a table in the tests.
class XWindowFacts {
  public:
    struct Tree {
        xcb_window_t root = XCB_WINDOW_NONE;
        xcb_window_t parent = XCB_WINDOW_NONE;
        std::vector<xcb_window_t> children;
    };

    virtual ~XWindowFacts() = default;
    // Absent when the window is gone.
    virtual std::optional<Tree> treeOf(xcb_window_t window) = 0;
    // Whether it is an application's top-level as a window manager manages it (it has WM_STATE).
    virtual bool isClient(xcb_window_t window) = 0;
    virtual bool isOverrideRedirect(xcb_window_t window) = 0;
    // The window manager's own window on `root` (_NET_SUPPORTING_WM_CHECK), where some put the
    // keys when no window has them; none without such a window manager.
    virtual xcb_window_t windowManagersOwn(xcb_window_t root) = 0;
};

// Whose window the X input focus `focus` is in. The focus may be on an application's top-level,
// on a window inside one (a terminal's text area), or on the window manager's frame around one:
// it counts for the application whose client window it is in or holds. None, PointerRoot, the
// root, the window manager's own window and a frame left without a client are no window.
design::KeyboardFocusPlace resolveKeyboardFocus(xcb_window_t focus, XWindowFacts& facts,
                                                const std::function<bool(xcb_window_t)>& isOwn);

// Where the keys are on X11: the X input focus, resolved against the windows of this process.
// Over Qt's own X connection; main thread only.
class X11KeyboardFocusLocator final : public design::KeyboardFocusLocating {
  public:
    // Absent when the application does not run on X11.
    static std::unique_ptr<X11KeyboardFocusLocator> forApplication();

    explicit X11KeyboardFocusLocator(xcb_connection_t* connection);

    design::KeyboardFocusPlace locate() const override;

  private:
    xcb_connection_t* connection_;  // Qt's, owned by the platform plugin
    xcb_atom_t wmState_;
    xcb_atom_t wmCheck_;
};

}  // namespace lexmoor::app
