#pragma once

#include <cstdint>

namespace lexmoor::app {

// Which X keysym a key carries at level 0 (no modifier), the symbol the global hotkey grabs.
// Asked on the main thread, once per recorded key press.
class KeysymSource {
  public:
    virtual ~KeysymSource() = default;

    // 0 (NoSymbol) when the keycode carries none or no X keyboard is at hand.
    virtual std::uint32_t levelZeroKeysym(std::uint32_t keycode) const = 0;
};

}  // namespace lexmoor::app
