#include "screens/settings/linux/XcbKeysymSource.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>

namespace lexmoor::app {

namespace {

std::uint32_t lookUp(xcb_connection_t* connection, std::uint32_t keycode) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) {
        return 0;
    }
    const xcb_keysym_t keysym =
        xcb_key_symbols_get_keysym(symbols, static_cast<xcb_keycode_t>(keycode), 0);
    xcb_key_symbols_free(symbols);
    return keysym;
}

}  // namespace

std::uint32_t XcbKeysymSource::levelZeroKeysym(std::uint32_t keycode) const {
    if (keycode > 255) {
        return 0;
    }
    if (display_) {
        xcb_connection_t* connection = xcb_connect(display_->c_str(), nullptr);
        const std::uint32_t keysym =
            xcb_connection_has_error(connection) == 0 ? lookUp(connection, keycode) : 0;
        xcb_disconnect(connection);
        return keysym;
    }
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return 0;
    }
    return lookUp(x11->connection(), keycode);
}

}  // namespace lexmoor::app
