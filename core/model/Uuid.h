#pragma once

#include <string>
#include <string_view>

namespace lexmoor {

// A random (version 4) UUID in its 36-character upper-case text form, from the kernel's
// random source.
std::string makeUUIDString();

// Whether the text is a UUID in the 8-4-4-4-12 hexadecimal form (either letter case).
bool isUUIDString(std::string_view text);

}  // namespace lexmoor
