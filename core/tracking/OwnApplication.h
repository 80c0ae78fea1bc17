#pragma once

#include <string_view>

namespace lexmoor {

// This application's own stored id and name. The window resolver reports them for our own
// windows, and the engine never tracks the application it runs in.
inline constexpr std::string_view kOwnBundleIdentifier = "com.quorvane.app";
inline constexpr std::string_view kOwnApplicationName = "Quorvane";

}  // namespace lexmoor
