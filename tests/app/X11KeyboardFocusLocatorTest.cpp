// Whose window the X input focus is in, on a desktop told as a table: the focus on a client, on
// a window inside one, on a window manager's frame, on the manager's own window, or on none.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

#include "shell/linux/X11KeyboardFocusLocator.h"

namespace lexmoor::app::design {

// A failure names the place.
void PrintTo(KeyboardFocusPlace place, std::ostream* out) {
    switch (place) {
        case KeyboardFocusPlace::application:
            *out << "application";
            return;
        case KeyboardFocusPlace::noWindow:
            *out << "noWindow";
            return;
        case KeyboardFocusPlace::elsewhere:
            *out << "elsewhere";
            return;
        case KeyboardFocusPlace::unknown:
            *out << "unknown";
            return;
    }
}

}  // namespace lexmoor::app::design

namespace lexmoor::testing {
namespace {

using app::design::KeyboardFocusPlace;

struct FakeWindow {
    xcb_window_t parent = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> children;
    bool client = false;
    bool overrideRedirect = false;
};

constexpr xcb_window_t kRoot = 1;
constexpr xcb_window_t kManagersOwn = 2;
constexpr xcb_window_t kOwnClient = 10;
constexpr xcb_window_t kOwnFrame = 11;
constexpr xcb_window_t kOtherClient = 20;
constexpr xcb_window_t kOtherFrame = 21;
constexpr xcb_window_t kOtherInside = 22;
constexpr xcb_window_t kEmptiedFrame = 31;
constexpr xcb_window_t kLauncher = 40;
constexpr xcb_window_t kOwnPopup = 50;
constexpr xcb_window_t kGone = 60;
constexpr xcb_window_t kUnframedClient = 70;
constexpr xcb_window_t kUnframedInside = 71;

// A desktop under a reparenting window manager: the app's window and another application's,
// each in a frame (the other's with a text area inside), the manager's own window, a frame
// whose client just went, another program's unmanaged launcher and the app's popup; and
// another application's window left unframed, as a window manager that draws no frames keeps
// it, with a text area inside.
class FakeDesktop final : public app::XWindowFacts {
  public:
    FakeDesktop() {
        windows_[kRoot] = {XCB_WINDOW_NONE,
                           {kManagersOwn, kOwnFrame, kOtherFrame, kEmptiedFrame, kLauncher,
                            kOwnPopup, kUnframedClient}};
        windows_[kManagersOwn] = {kRoot, {}, false, true};
        windows_[kOwnFrame] = {kRoot, {kOwnClient}};
        windows_[kOwnClient] = {kOwnFrame, {}, true};
        windows_[kOtherFrame] = {kRoot, {kOtherClient}};
        windows_[kOtherClient] = {kOtherFrame, {kOtherInside}, true};
        windows_[kOtherInside] = {kOtherClient, {}};
        windows_[kEmptiedFrame] = {kRoot, {}};
        windows_[kLauncher] = {kRoot, {}, false, true};
        windows_[kOwnPopup] = {kRoot, {}, false, true};
        windows_[kUnframedClient] = {kRoot, {kUnframedInside}, true};
        windows_[kUnframedInside] = {kUnframedClient, {}};
    }

    std::optional<Tree> treeOf(xcb_window_t window) override {
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return std::nullopt;
        }
        return Tree{kRoot, found->second.parent, found->second.children};
    }
    bool isClient(xcb_window_t window) override { return windows_[window].client; }
    bool isOverrideRedirect(xcb_window_t window) override {
        return windows_[window].overrideRedirect;
    }
    xcb_window_t windowManagersOwn(xcb_window_t root) override {
        return root == kRoot ? kManagersOwn : xcb_window_t{XCB_WINDOW_NONE};
    }

  private:
    std::map<xcb_window_t, FakeWindow> windows_;
};

TEST(X11KeyboardFocus, CountsTheFocusForTheApplicationWhoseWindowHoldsIt) {
    struct Case {
        const char* name;
        xcb_window_t focus;
        KeyboardFocusPlace expected;
    };
    const Case cases[] = {
        {"none", XCB_WINDOW_NONE, KeyboardFocusPlace::noWindow},
        {"PointerRoot", XCB_INPUT_FOCUS_POINTER_ROOT, KeyboardFocusPlace::noWindow},
        {"the root", kRoot, KeyboardFocusPlace::noWindow},
        {"the app's window", kOwnClient, KeyboardFocusPlace::application},
        {"the app's popup", kOwnPopup, KeyboardFocusPlace::application},
        {"the frame around the app's window", kOwnFrame, KeyboardFocusPlace::application},
        {"another application's window", kOtherClient, KeyboardFocusPlace::elsewhere},
        {"a window inside another application's", kOtherInside, KeyboardFocusPlace::elsewhere},
        {"the frame around another application's window", kOtherFrame,
         KeyboardFocusPlace::elsewhere},
        {"a window inside another application's unframed one", kUnframedInside,
         KeyboardFocusPlace::elsewhere},
        {"another program's unmanaged window", kLauncher, KeyboardFocusPlace::elsewhere},
        {"the window manager's own window", kManagersOwn, KeyboardFocusPlace::noWindow},
        {"a frame whose window went", kEmptiedFrame, KeyboardFocusPlace::noWindow},
        {"a window gone meanwhile", kGone, KeyboardFocusPlace::unknown},
    };
    const std::set<xcb_window_t> own{kOwnClient, kOwnPopup};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop;
        EXPECT_EQ(
            app::resolveKeyboardFocus(c.focus, desktop,
                                      [&own](xcb_window_t window) { return own.contains(window); }),
            c.expected);
    }
}

}  // namespace
}  // namespace lexmoor::testing
