#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lexmoor::app {

// The application's desktop entry, quorvane.desktop, for the executable at `executable`: how
// launchers show Quorvane, start it with a "quorvane:" link (%u), match its windows
// (StartupWMClass) and follow its start with a busy cursor (StartupNotify). Absent when the
// path is not absolute or holds a character an Exec line cannot carry.
std::optional<std::string> makeDesktopFile(const std::filesystem::path& executable);

}  // namespace lexmoor::app
