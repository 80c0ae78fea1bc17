#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ids Linux gives the known writing applications and browsers (desktop ids, WM_CLASS
// names, flatpak ids, snap names, executable names) and the ids the engine stores for them,
// which are the same on every platform.
namespace lexmoor::linuxids {

// The stored id of a Linux application id (compared ignoring case); an id the table does not
// know is stored as it is.
std::string storedIdentifier(std::string_view linuxIdentifier);

// The stored id of a process's executable name (soffice.bin is LibreOffice), if known.
std::string_view storedIdentifierForExecutable(std::string_view executableName);

// Every Linux id and executable name the table maps to `storedIdentifier`.
std::vector<std::string_view> namesFor(std::string_view storedIdentifier);

}  // namespace lexmoor::linuxids
