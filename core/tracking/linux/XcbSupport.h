#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace lexmoor::xcb {

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// xcb hands replies and errors out with malloc.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// A connection to `display`, or to $DISPLAY when absent, and its first screen's root window.
struct Display {
    Connection connection;
    xcb_window_t root = XCB_WINDOW_NONE;
};

// Absent when there is no display to reach (no $DISPLAY, as under Wayland without XWayland)
// or connecting failed; `why` then says which, without naming the display.
std::optional<Display> connect(const std::optional<std::string>& display, std::string& why);

// XCB_ATOM_NONE when the server cannot answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

// Logs once per process that under Wayland only X11 windows are seen.
void noteWaylandOnce();

}  // namespace lexmoor::xcb
