#include "tracking/linux/GlobalHotkey.h"

#include <xcb/xcb_keysyms.h>
// xkb.h names a structure member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "model/HotkeyConfiguration.h"
#include "model/Log.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor {

struct GlobalHotkey::Connection {
    xcb::Display display;
    xcb_connection_t* get() const { return display.connection.get(); }
};

namespace {

constexpr xcb_keysym_t kSuperL = 0xffeb;
constexpr xcb_keysym_t kSuperR = 0xffec;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kAltR = 0xffea;
constexpr xcb_keysym_t kNumLock = 0xff7f;

constexpr std::uint32_t kKnownModifiers =
    HotkeyConfiguration::modifierCommand | HotkeyConfiguration::modifierShift |
    HotkeyConfiguration::modifierOption | HotkeyConfiguration::modifierControl;

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

std::vector<xcb_keycode_t> keycodesFor(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> keycodes;
    const xcb::Reply<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t* code = list.get(); code != nullptr && *code != XCB_NO_SYMBOL;
         ++code) {
        if (std::find(keycodes.begin(), keycodes.end(), *code) == keycodes.end()) {
            keycodes.push_back(*code);
        }
    }
    return keycodes;
}

// The modifier masks (Shift, Lock, Control, Mod1 to Mod5) holding each of the keysyms; 0 when
// none does.
std::uint16_t modifierHolding(xcb_connection_t* connection, xcb_key_symbols_t* symbols,
                              std::initializer_list<xcb_keysym_t> keysyms) {
    const xcb::Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping) {
        return 0;
    }
    const xcb_keycode_t* const codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (const xcb_keysym_t keysym : keysyms) {
        for (const xcb_keycode_t wanted : keycodesFor(symbols, keysym)) {
            for (int modifier = 0; modifier < 8; ++modifier) {
                for (int slot = 0; slot < perModifier; ++slot) {
                    if (codes[modifier * perModifier + slot] == wanted) {
                        return static_cast<std::uint16_t>(1u << modifier);
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace

GlobalHotkey::GlobalHotkey(std::shared_ptr<MainThreadExecutor> mainExecutor,
                           std::optional<std::string> display)
    : mainExecutor_(std::move(mainExecutor)), display_(std::move(display)) {}

GlobalHotkey::~GlobalHotkey() {
    unregister();
    thread_.stop();
}

void GlobalHotkey::setOnTrigger(Callback callback) {
    *onTrigger_ = std::move(callback);
}

const GlobalHotkey::Callback& GlobalHotkey::onTrigger() const {
    return *onTrigger_;
}

bool GlobalHotkey::register_(std::uint16_t keyCode, std::uint32_t carbonModifiers) {
    unregister();
    if ((carbonModifiers & ~kKnownModifiers) != 0 || keyCode == 0 || !connectIfNeeded()) {
        return false;
    }
    xcb_connection_t* const c = connection_->get();
    const KeySymbols symbols(xcb_key_symbols_alloc(c));
    if (!symbols) {
        return false;
    }
    const auto keycodes = keycodesFor(symbols.get(), keyCode);
    std::uint16_t modifiers = 0;
    const std::array<std::pair<std::uint32_t, std::uint16_t>, 4> mapped{{
        {HotkeyConfiguration::modifierShift, XCB_MOD_MASK_SHIFT},
        {HotkeyConfiguration::modifierControl, XCB_MOD_MASK_CONTROL},
        {HotkeyConfiguration::modifierCommand,
         modifierHolding(c, symbols.get(), {kSuperL, kSuperR})},
        {HotkeyConfiguration::modifierOption, modifierHolding(c, symbols.get(), {kAltL, kAltR})},
    }};
    for (const auto& [carbon, mask] : mapped) {
        if ((carbonModifiers & carbon) != 0) {
            if (mask == 0) {
                return false;  // no key on this keyboard gives that modifier
            }
            modifiers |= mask;
        }
    }
    if (keycodes.empty()) {
        return false;
    }
    const std::uint16_t numLock = modifierHolding(c, symbols.get(), {kNumLock});
    std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0 && numLock != XCB_MOD_MASK_LOCK) {
        variants.push_back(numLock);
        variants.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }

    // Send every grab, then collect the answers: a single round trip's wait.
    std::vector<std::pair<Grab, xcb_void_cookie_t>> requests;
    for (const xcb_keycode_t keycode : keycodes) {
        for (const std::uint16_t variant : variants) {
            const Grab grab{.keycode = keycode,
                            .modifiers = static_cast<std::uint16_t>(modifiers | variant)};
            requests.emplace_back(
                grab, xcb_grab_key_checked(c, 1, connection_->display.root, grab.modifiers,
                                           grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    std::vector<Grab> granted;
    bool refused = false;
    for (const auto& [grab, cookie] : requests) {
        const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error) {
            refused = true;  // BadAccess: another client holds this combination
        } else {
            granted.push_back(grab);
        }
    }
    // Answers read here may have brought key events along; let the event thread see them.
    thread_.wake();
    if (refused) {
        ungrab(granted);
        return false;
    }
    grabs_ = std::move(granted);
    {
        std::lock_guard lock(keysMutex_);
        grabbedKeycodes_.assign(keycodes.begin(), keycodes.end());
    }
    registered_ = true;
    return true;
}

void GlobalHotkey::unregister() {
    {
        std::lock_guard lock(keysMutex_);
        grabbedKeycodes_.clear();
    }
    if (!grabs_.empty()) {
        ungrab(grabs_);
        grabs_.clear();
    }
    registered_ = false;
}

void GlobalHotkey::ungrab(const std::vector<Grab>& grabs) {
    if (!connection_ || grabs.empty()) {
        return;
    }
    xcb_connection_t* const c = connection_->get();
    for (const Grab& grab : grabs) {
        xcb_ungrab_key(c, grab.keycode, connection_->display.root, grab.modifiers);
    }
    // Make sure the server has them before anyone else tries the same combination.
    const xcb::Reply<xcb_get_input_focus_reply_t> synced(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    thread_.wake();
}

bool GlobalHotkey::connectIfNeeded() {
    if (connection_ && xcb_connection_has_error(connection_->get()) == 0) {
        return true;
    }
    if (connection_) {
        return false;  // lost: logged by the event thread, not retried
    }
    std::string why;
    auto display = xcb::connect(display_, why);
    if (!display) {
        if (!loggedUnavailable_.exchange(true)) {
            Log::tracking().notice("Global hotkey unavailable: " + why);
        }
        return false;
    }
    connection_ = std::make_unique<Connection>(Connection{.display = std::move(*display)});
    xcb_connection_t* const c = connection_->get();
    // Held keys then repeat as presses without releases in between, which tells them apart.
    const xcb::Reply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (xkb && xkb->supported != 0) {
        const xcb::Reply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
            c,
            xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
    }
    thread_.start(
        "lexmoor.hotkey",
        [this](EventThread::PollSet& set) {
            set.fds.push_back({.fd = xcb_get_file_descriptor(connection_->get()),
                               .events = POLLIN,
                               .revents = 0});
        },
        [this](const EventThread::PollSet&) { return dispatch(); });
    return true;
}

bool GlobalHotkey::dispatch() {
    xcb_connection_t* const c = connection_->get();
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
        const xcb::Reply<xcb_generic_event_t> event(raw);
        const auto type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
            continue;
        }
        const auto keycode = reinterpret_cast<const xcb_key_press_event_t*>(raw)->detail;
        if (type == XCB_KEY_RELEASE) {
            if (keycode == heldKeycode_) {
                heldKeycode_ = 0;
            }
            continue;
        }
        bool ours = false;
        {
            std::lock_guard lock(keysMutex_);
            ours = std::find(grabbedKeycodes_.begin(), grabbedKeycodes_.end(), keycode) !=
                   grabbedKeycodes_.end();
        }
        if (!ours || keycode == heldKeycode_) {
            continue;  // not the hotkey, or a repeat of a press already reported
        }
        heldKeycode_ = keycode;
        mainExecutor_->post([callback = onTrigger_] {
            if (*callback) {
                (*callback)();
            }
        });
    }
    if (xcb_connection_has_error(c) != 0) {
        if (!loggedUnavailable_.exchange(true)) {
            Log::tracking().notice("Global hotkey unavailable: the X display was lost");
        }
        return false;
    }
    return true;
}

}  // namespace lexmoor
