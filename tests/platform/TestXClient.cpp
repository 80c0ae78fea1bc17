#include "platform/TestXClient.h"
#include "tracking/linux/XcbSupport.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace lexmoor::testing {

TestXClient::TestXClient(const std::string& display) {
    int screen = 0;
    connection_ = xcb_connect(display.c_str(), &screen);
    if (xcb_connection_has_error(connection_) == 0) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
}

TestXClient::~TestXClient() {
    xcb_disconnect(connection_);
}

bool TestXClient::connected() const {
    return xcb_connection_has_error(connection_) == 0;
}

xcb_atom_t TestXClient::atom(const char* name) const {
    return xcb::internAtom(connection_, name);
}

xcb_window_t TestXClient::createWindow(const std::string& instance, const std::string& className,
                                       std::optional<std::uint32_t> processIdentifier) {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    std::string wmClass = instance;
    wmClass.push_back('\0');
    wmClass += className;
    wmClass.push_back('\0');
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmClass.size()),
                        wmClass.data());
    if (processIdentifier) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &*processIdentifier);
    }
    sync();
    return window;
}

void TestXClient::setText(xcb_window_t window, const char* property, const char* type,
                          const std::string& value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
    sync();
}

void TestXClient::setActiveWindow(xcb_window_t window) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"),
                        XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_flush(connection_);
}

void TestXClient::removeActiveWindowProperty() {
    xcb_delete_property(connection_, root_, atom("_NET_ACTIVE_WINDOW"));
    xcb_flush(connection_);
}

xcb_window_t TestXClient::activeWindow() {
    auto* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return window;
}

xcb_window_t TestXClient::inputFocus() {
    auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply != nullptr && reply->focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
        window = reply->focus;
    }
    std::free(reply);
    return window;
}

void TestXClient::map(xcb_window_t window) {
    xcb_map_window(connection_, window);
    sync();
}

void TestXClient::unmap(xcb_window_t window) {
    xcb_unmap_window(connection_, window);
    // ICCCM's withdrawal: a synthetic UnmapNotify to the root as well.
    // SendEvent always takes 32 bytes; this event is shorter.
    union {
        xcb_unmap_notify_event_t event;
        char bytes[32];
    } message{};
    message.event.response_type = XCB_UNMAP_NOTIFY;
    message.event.event = root_;
    message.event.window = window;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   message.bytes);
    sync();
}

void TestXClient::destroy(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    sync();
}

void TestXClient::requestActivation(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // from a pager: honoured whatever the focus-stealing rules
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    sync();
}

void TestXClient::refuseFocus(xcb_window_t window) {
    // flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask,
    // window group; flags 1 is InputHint.
    const std::uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
    sync();
}

void TestXClient::sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

xcb_keycode_t TestXClient::keycodeFor(std::uint32_t keysym) const {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t keycode = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return keycode;
}

void TestXClient::press(xcb_keycode_t keycode) {
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void TestXClient::release(xcb_keycode_t keycode) {
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void TestXClient::tap(xcb_keycode_t keycode) {
    press(keycode);
    release(keycode);
}

std::uint16_t TestXClient::modifierState() {
    auto* reply =
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    const std::uint16_t mask = reply != nullptr ? reply->mask : 0;
    std::free(reply);
    return mask;
}

std::uint16_t TestXClient::numLockMask() {
    const xcb_keycode_t numLock = keycodeFor(0xff7f);
    auto* reply =
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
    std::uint16_t mask = 0;
    if (reply != nullptr) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        for (int index = 0; index < 8 * reply->keycodes_per_modifier; ++index) {
            if (codes[index] == numLock && numLock != 0) {
                mask = static_cast<std::uint16_t>(1u << (index / reply->keycodes_per_modifier));
            }
        }
    }
    std::free(reply);
    return mask;
}

bool TestXClient::grabKey(xcb_keycode_t keycode, std::uint16_t modifiers) {
    auto* error = xcb_request_check(connection_,
                                    xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
}

void TestXClient::ungrabKey(xcb_keycode_t keycode, std::uint16_t modifiers) {
    xcb_ungrab_key(connection_, keycode, root_, modifiers);
    sync();
}

}  // namespace lexmoor::testing
