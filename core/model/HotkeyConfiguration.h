#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "model/Json.h"

namespace lexmoor {

// The global start/stop hotkey. Modifiers are kept as the Carbon bit set the settings record
// stores; the platform hotkey maps Command to Super, Option to Alt.
struct HotkeyConfiguration {
    static constexpr std::uint32_t modifierCommand = 256;
    static constexpr std::uint32_t modifierShift = 512;
    static constexpr std::uint32_t modifierOption = 2048;
    static constexpr std::uint32_t modifierControl = 4096;

    // The virtual key code as the keyboard event reports it.
    std::uint16_t keyCode = 0;
    // Bitwise OR of the modifier constants above.
    std::uint32_t carbonModifiers = 0;
    // The shortcut as the user sees it, built by the hotkey recorder (for example "⌃⇧K").
    std::string display;
    // A configuration that is not enabled stays stored but is not registered.
    bool enabled = false;

    friend bool operator==(const HotkeyConfiguration&, const HotkeyConfiguration&) = default;

    // All four keys are required; a number that does not fit its field fails the reading.
    static HotkeyConfiguration decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::HotkeyConfiguration> {
    std::size_t operator()(const lexmoor::HotkeyConfiguration& value) const noexcept;
};
