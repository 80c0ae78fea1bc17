#pragma once

#include <QString>
#include <cstdint>

namespace lexmoor::app {

// How a stored hotkey reads on this desktop: the modifiers as Qt's native shortcut text names
// and orders them ("Meta", "Ctrl", "Alt", "Shift", joined by "+"; Super is Meta), then the key:
// its character upper-cased when it has a visible one, else its keysym name ("F5", "space"),
// "?" for none. The bits are the stored ones (Super 256, Shift 512, Alt 2048, Control 4096).
QString hotkeyDisplayText(std::uint32_t keysym, std::uint32_t carbonModifiers);

// The key part alone.
QString keysymText(std::uint32_t keysym);

}  // namespace lexmoor::app
