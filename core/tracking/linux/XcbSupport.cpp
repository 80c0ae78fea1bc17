#include "tracking/linux/XcbSupport.h"

#include <cstring>
#include <mutex>

#include "model/Log.h"

namespace lexmoor::xcb {

std::optional<Display> connect(const std::optional<std::string>& display, std::string& why) {
    const char* name = display ? display->c_str() : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        why = "no X display is set";
        return std::nullopt;
    }
    int screenNumber = 0;
    Connection connection(xcb_connect(name, &screenNumber));
    if (xcb_connection_has_error(connection.get()) != 0) {
        why = "the X display could not be reached";
        return std::nullopt;
    }
    noteWaylandOnce();
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int index = 0; iterator.rem > 0 && index < screenNumber; ++index) {
        xcb_screen_next(&iterator);
    }
    if (iterator.rem == 0 || iterator.data == nullptr) {
        why = "the X display has no such screen";
        return std::nullopt;
    }
    return Display{.connection = std::move(connection), .root = iterator.data->root};
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void noteWaylandOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland != nullptr && *wayland != '\0') {
            Log::tracking().notice(
                "Running under Wayland through XWayland: only X11 windows and input are seen");
        }
    });
}

}  // namespace lexmoor::xcb
