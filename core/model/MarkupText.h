#pragma once

#include <string>
#include <string_view>

namespace lexmoor::text {

// The text with &, <, >, " and ' written as entities, so that outside text (a milestone's
// title, a value echoed in a page) can stand in markup or an attribute and never becomes markup.
std::string escapedForMarkup(std::string_view text);

}  // namespace lexmoor::text
