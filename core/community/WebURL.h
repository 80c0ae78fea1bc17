#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexmoor {

// The one gate for addresses that come from the service or from stored data (profile links,
// notification links, book links, avatars, link-preview images, resolved cover paths) before
// anything opens or fetches them: only web addresses pass. The records keep whatever text
// they were given; callers open or load only what this returns.
//
// Accepted: scheme "http" or "https" in any letter case, followed by "//" and an authority
// whose host is not empty (a port, when written, is digits only), and no whitespace or
// control character anywhere. Everything else ("javascript:", "file:", "quorvane:",
// "https://", " https://a.example") gives nothing. The accepted text is returned unchanged.
std::optional<std::string> webURL(std::string_view text);

}  // namespace lexmoor
