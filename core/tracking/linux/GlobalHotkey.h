#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tracking/GlobalHotkeyRegistering.h"
#include "tracking/MainThreadExecutor.h"
#include "tracking/linux/EventThread.h"

namespace lexmoor {

// One system-wide key combination, grabbed with XGrabKey on the root window. `keyCode` is
// the X keysym the hotkey recorder stores (16 bits: Latin-1 and function keys); every keycode
// that carries it is grabbed. The modifier bits are the stored Carbon bits: command maps to the
// modifier holding Super, option to the one holding Alt, control to Control, shift to Shift.
// Each combination is grabbed four times, with and without NumLock and CapsLock, so the locks
// do not stop it.
//
// Owned and used on the main thread. A press is seen on the event thread and `onTrigger` is
// posted through the main-thread executor and read there, when it runs; key repeats are
// ignored (XKB detectable auto-repeat). Nothing connects before the first register_().
//
// Its X connection is a socket that libxcb writes to without suppressing SIGPIPE, so the
// process must ignore that signal (ignoreBrokenPipeSignals() in model/ProcessSignals.h), or an
// X server going away would end it.
class GlobalHotkey final : public GlobalHotkeyRegistering {
  public:
    // `display` absent: $DISPLAY.
    explicit GlobalHotkey(std::shared_ptr<MainThreadExecutor> mainExecutor,
                          std::optional<std::string> display = std::nullopt);
    ~GlobalHotkey() override;

    GlobalHotkey(const GlobalHotkey&) = delete;
    GlobalHotkey& operator=(const GlobalHotkey&) = delete;

    void setOnTrigger(Callback callback) override;
    const Callback& onTrigger() const;
    bool isRegistered() const override { return registered_; }

    // Replaces any registration. False, with nothing left grabbed, when a modifier bit is
    // unknown, the key or a modifier is not on the keyboard, there is no display, or another
    // client holds one of the grabs. (`register` is a keyword, hence the underscore.)
    bool register_(std::uint16_t keyCode, std::uint32_t carbonModifiers) override;
    void unregister() override;

    struct Connection;

  private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
    };

    bool connectIfNeeded();
    bool dispatch();
    void ungrab(const std::vector<Grab>& grabs);

    const std::shared_ptr<MainThreadExecutor> mainExecutor_;
    const std::optional<std::string> display_;
    // Shared with the posted presses, so a press posted before destruction still finds it;
    // main thread only.
    const std::shared_ptr<Callback> onTrigger_ = std::make_shared<Callback>();

    std::unique_ptr<Connection> connection_;  // made on the main thread; xcb is thread-safe
    std::vector<Grab> grabs_;                 // main thread only
    bool registered_ = false;                 // main thread only
    std::atomic<bool> loggedUnavailable_{false};

    std::mutex keysMutex_;
    std::vector<std::uint8_t> grabbedKeycodes_;  // guarded by keysMutex_
    std::uint8_t heldKeycode_ = 0;               // event thread only: the press not yet released

    EventThread thread_;
};

}  // namespace lexmoor
