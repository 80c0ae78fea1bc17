#pragma once

#include <cstdint>
#include <functional>

namespace lexmoor {

// The system-wide start/stop-session key combination. Owned and used on the main thread; the
// trigger runs there too.
class GlobalHotkeyRegistering {
  public:
    using Callback = std::function<void()>;

    virtual ~GlobalHotkeyRegistering() = default;

    virtual void setOnTrigger(Callback callback) = 0;
    virtual bool isRegistered() const = 0;
    // Replaces any registration; false, with nothing registered, when the combination cannot
    // be had. `keyCode` and the modifier bits are as HotkeyConfiguration stores them.
    // (`register` is a keyword, hence the underscore.)
    virtual bool register_(std::uint16_t keyCode, std::uint32_t carbonModifiers) = 0;
    virtual void unregister() = 0;
};

}  // namespace lexmoor
