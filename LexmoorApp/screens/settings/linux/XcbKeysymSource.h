#pragma once

#include <optional>
#include <string>

#include "screens/settings/KeysymSource.h"

namespace lexmoor::app {

// Reads the keyboard mapping of the X server the application draws on (Qt's own connection),
// fresh at every question, so a changed layout is seen at once. Without an X display (Wayland,
// offscreen) every key reads as NoSymbol and the recorder refuses it.
class XcbKeysymSource final : public KeysymSource {
  public:
    // `display` given: that server's keyboard, through a connection of its own per question.
    explicit XcbKeysymSource(std::optional<std::string> display = std::nullopt)
        : display_(std::move(display)) {}

    std::uint32_t levelZeroKeysym(std::uint32_t keycode) const override;

  private:
    std::optional<std::string> display_;
};

}  // namespace lexmoor::app
