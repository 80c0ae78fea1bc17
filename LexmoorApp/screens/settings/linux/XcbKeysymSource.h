#pragma once

#include "screens/settings/KeysymSource.h"

namespace lexmoor::app {

// Reads the keyboard mapping of the X server the application draws on (Qt's own connection),
// fresh at every question, so a changed layout is seen at once. Without an X display (Wayland,
// offscreen) every key reads as NoSymbol and the recorder refuses it.
class XcbKeysymSource final : public KeysymSource {
  public:
    std::uint32_t levelZeroKeysym(std::uint32_t keycode) const override;
};

}  // namespace lexmoor::app
