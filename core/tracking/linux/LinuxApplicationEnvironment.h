#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lexmoor {

// Where the Linux application look-ups read the system. The real one comes from the process;
// tests point every path at a temporary tree.
struct LinuxApplicationEnvironment {
    // $XDG_DATA_HOME then $XDG_DATA_DIRS, most important first; each holds `applications/`.
    std::vector<std::filesystem::path> dataDirectories{};
    std::filesystem::path procRoot = "/proc";
    pid_t ownProcessIdentifier = 0;
    uid_t userIdentifier = 0;
    // This machine's name, as windows' WM_CLIENT_MACHINE gives it.
    std::string hostName{};
    // The locale messages are shown in ("de_DE.UTF-8"); empty, "C" or "POSIX" for none.
    std::string messagesLocale{};

    static LinuxApplicationEnvironment fromProcess();
};

}  // namespace lexmoor
