#include "live/linux/X11PanelHints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "tracking/linux/XcbSupport.h"

namespace lexmoor::app {

std::shared_ptr<PanelDesktopHints> PanelDesktopHints::forApplication() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::make_shared<PanelDesktopHints>();
    }
    return std::make_shared<X11PanelHints>(x11->connection());
}

std::uint32_t X11PanelHints::atom(const char* name) const {
    return xcb::internAtom(connection_, name);
}

void X11PanelHints::prepare(QWidget& panel) {
    const auto window = static_cast<xcb_window_t>(panel.winId());
    const xcb_atom_t state = atom("_NET_WM_STATE");
    if (state == XCB_ATOM_NONE) {
        return;
    }
    std::vector<xcb_atom_t> states;
    const xcb::Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, state, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        states.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"}) {
        const xcb_atom_t wanted = atom(name);
        if (wanted != XCB_ATOM_NONE &&
            std::find(states.begin(), states.end(), wanted) == states.end()) {
            states.push_back(wanted);
        }
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // Every desktop, for pagers and managers that read the desktop rather than the state.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    if (const xcb_atom_t desktop = atom("_NET_WM_DESKTOP"); desktop != XCB_ATOM_NONE) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL,
                            32, 1, &allDesktops);
    }
    xcb_flush(connection_);
}

bool X11PanelHints::compositing() const {
    const xcb_atom_t selection = atom("_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    const xcb::Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace lexmoor::app
