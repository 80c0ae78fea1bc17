#include "screens/settings/linux/XcbKeysymSource.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>

namespace lexmoor::app {

std::uint32_t XcbKeysymSource::levelZeroKeysym(std::uint32_t keycode) const {
    auto* x11 = qGuiApp == nullptr
                    ? nullptr
                    : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || keycode > 255) {
        return 0;
    }
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(x11->connection());
    if (symbols == nullptr) {
        return 0;
    }
    const xcb_keysym_t keysym =
        xcb_key_symbols_get_keysym(symbols, static_cast<xcb_keycode_t>(keycode), 0);
    xcb_key_symbols_free(symbols);
    return keysym;
}

}  // namespace lexmoor::app
