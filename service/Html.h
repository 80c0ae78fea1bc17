#pragma once

#include <string>
#include <string_view>

namespace lexmoor::service {

// Text made safe to stand in an HTML element or a quoted attribute: & < > " ' escaped.
std::string escapeHTML(std::string_view text);

}  // namespace lexmoor::service
