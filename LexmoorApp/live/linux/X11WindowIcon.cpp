#include "live/linux/X11WindowIcon.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

#include "tracking/linux/XcbSupport.h"

namespace lexmoor::app {

void clearX11WindowIcon(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr ||
        !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t icon = xcb::internAtom(connection, "_NET_WM_ICON");
    if (icon == XCB_ATOM_NONE) {
        return;
    }
    xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()), icon);
    xcb_flush(connection);
}

}  // namespace lexmoor::app
