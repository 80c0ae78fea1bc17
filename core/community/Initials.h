#pragma once

#include <string>
#include <string_view>

namespace lexmoor {

// Up to two letters for a writer's avatar: the first user-perceived character of each of the
// first two words of `name`, upper-cased with the full mapping of the root locale ("ß"
// becomes "SS", never a Turkish dotted I). Only U+0020 separates words, so runs of spaces make
// no empty words and a tab stays inside one. Empty when `name` has no non-space character.
std::string initials(std::string_view name);

}  // namespace lexmoor
