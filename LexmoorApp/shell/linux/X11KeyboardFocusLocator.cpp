#include "shell/linux/X11KeyboardFocusLocator.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "tracking/linux/XcbSupport.h"

namespace lexmoor::app {

using design::KeyboardFocusPlace;

namespace {

// Deeper than any window manager nests a client; a bound should the server answer in a loop.
constexpr int kMaximumDepth = 32;

// The reply to `cookie`, absent on an error (a window gone meanwhile), which is taken here so
// that it does not reach Qt's event queue as a warning.
template <class Reply, class Cookie>
xcb::Reply<Reply> answer(xcb_connection_t* connection, Cookie cookie,
                         Reply* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    xcb_generic_error_t* error = nullptr;
    xcb::Reply<Reply> reply(fetch(connection, cookie, &error));
    std::free(error);
    return reply;
}

class ServerWindowFacts final : public XWindowFacts {
  public:
    ServerWindowFacts(xcb_connection_t* connection, xcb_atom_t wmState, xcb_atom_t wmCheck)
        : connection_(connection), wmState_(wmState), wmCheck_(wmCheck) {}

    std::optional<Tree> treeOf(xcb_window_t window) override {
        const auto reply =
            answer(connection_, xcb_query_tree(connection_, window), xcb_query_tree_reply);
        if (!reply) {
            return std::nullopt;
        }
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return Tree{reply->root, reply->parent,
                    std::vector<xcb_window_t>(
                        children, children + xcb_query_tree_children_length(reply.get()))};
    }

    bool isClient(xcb_window_t window) override {
        if (wmState_ == XCB_ATOM_NONE) {
            return false;
        }
        const auto reply = answer(
            connection_, xcb_get_property(connection_, 0, window, wmState_, XCB_ATOM_ANY, 0, 0),
            xcb_get_property_reply);
        return reply && reply->type != XCB_ATOM_NONE;
    }

    bool isOverrideRedirect(xcb_window_t window) override {
        const auto reply = answer(connection_, xcb_get_window_attributes(connection_, window),
                                  xcb_get_window_attributes_reply);
        return reply && reply->override_redirect != 0;
    }

    xcb_window_t windowManagersOwn(xcb_window_t root) override {
        if (wmCheck_ == XCB_ATOM_NONE) {
            return XCB_WINDOW_NONE;
        }
        const auto reply = answer(
            connection_, xcb_get_property(connection_, 0, root, wmCheck_, XCB_ATOM_WINDOW, 0, 1),
            xcb_get_property_reply);
        xcb_window_t own = XCB_WINDOW_NONE;
        if (reply && xcb_get_property_value_length(reply.get()) == sizeof own) {
            std::memcpy(&own, xcb_get_property_value(reply.get()), sizeof own);
        }
        return own;
    }

  private:
    xcb_connection_t* connection_;
    xcb_atom_t wmState_;
    xcb_atom_t wmCheck_;
};

}  // namespace

KeyboardFocusPlace resolveKeyboardFocus(xcb_window_t focus, XWindowFacts& facts,
                                        const std::function<bool(xcb_window_t)>& isOwn) {
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return KeyboardFocusPlace::noWindow;
    }
    // From the focus up to the top-level, the root's child.
    std::vector<xcb_window_t> chain;
    XWindowFacts::Tree top;
    for (xcb_window_t window = focus; static_cast<int>(chain.size()) < kMaximumDepth;) {
        std::optional<XWindowFacts::Tree> tree = facts.treeOf(window);
        if (!tree) {
            return KeyboardFocusPlace::unknown;  // gone meanwhile
        }
        if (window == tree->root) {
            break;
        }
        chain.push_back(window);
        top = std::move(*tree);
        if (top.parent == top.root || top.parent == XCB_WINDOW_NONE) {
            break;
        }
        window = top.parent;
    }
    if (chain.empty()) {
        return KeyboardFocusPlace::noWindow;  // the root
    }
    if (std::any_of(chain.begin(), chain.end(), isOwn)) {
        return KeyboardFocusPlace::application;
    }
    if (std::any_of(chain.begin(), chain.end(),
                    [&facts](xcb_window_t window) { return facts.isClient(window); })) {
        return KeyboardFocusPlace::elsewhere;
    }
    const xcb_window_t topLevel = chain.back();
    if (topLevel == facts.windowManagersOwn(top.root)) {
        return KeyboardFocusPlace::noWindow;
    }
    // A window manager's frame: the client it holds says whose keys they are.
    if (std::any_of(top.children.begin(), top.children.end(), isOwn)) {
        return KeyboardFocusPlace::application;
    }
    if (std::any_of(top.children.begin(), top.children.end(),
                    [&facts](xcb_window_t window) { return facts.isClient(window); })) {
        return KeyboardFocusPlace::elsewhere;
    }
    // A frame whose client went has no application's keys; a window no window manager manages
    // is another program's (a launcher that took the focus).
    return facts.isOverrideRedirect(topLevel) ? KeyboardFocusPlace::elsewhere
                                              : KeyboardFocusPlace::noWindow;
}

std::unique_ptr<X11KeyboardFocusLocator> X11KeyboardFocusLocator::forApplication() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11KeyboardFocusLocator>(x11->connection());
}

X11KeyboardFocusLocator::X11KeyboardFocusLocator(xcb_connection_t* connection)
    : connection_(connection),
      wmState_(xcb::internAtom(connection, "WM_STATE")),
      wmCheck_(xcb::internAtom(connection, "_NET_SUPPORTING_WM_CHECK")) {}

KeyboardFocusPlace X11KeyboardFocusLocator::locate() const {
    const auto focus =
        answer(connection_, xcb_get_input_focus(connection_), xcb_get_input_focus_reply);
    if (!focus) {
        return KeyboardFocusPlace::unknown;
    }
    // Every window of this process that the server knows: top-levels, popups and native children.
    std::unordered_set<xcb_window_t> own;
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // winId() would make a window that has none yet.
        if (window->handle() != nullptr) {
            own.insert(static_cast<xcb_window_t>(window->winId()));
        }
    }
    ServerWindowFacts facts(connection_, wmState_, wmCheck_);
    return resolveKeyboardFocus(focus->focus, facts,
                                [&own](xcb_window_t window) { return own.contains(window); });
}

}  // namespace lexmoor::app
