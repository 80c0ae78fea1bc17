#include "tracking/linux/LinuxApplicationEnvironment.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace lexmoor {

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

}  // namespace

LinuxApplicationEnvironment LinuxApplicationEnvironment::fromProcess() {
    LinuxApplicationEnvironment environment;
    // Relative entries are invalid in the XDG variables and ignored.
    const std::filesystem::path dataHome(variable("XDG_DATA_HOME"));
    if (dataHome.is_absolute()) {
        environment.dataDirectories.push_back(dataHome);
    } else if (const std::filesystem::path home(variable("HOME")); home.is_absolute()) {
        environment.dataDirectories.push_back(home / ".local/share");
    }
    std::string_view dataDirs = variable("XDG_DATA_DIRS");
    if (dataDirs.empty()) {
        dataDirs = "/usr/local/share/:/usr/share/";
    }
    while (!dataDirs.empty()) {
        const auto colon = dataDirs.find(':');
        const std::filesystem::path directory(dataDirs.substr(0, colon));
        dataDirs =
            colon == std::string_view::npos ? std::string_view{} : dataDirs.substr(colon + 1);
        if (directory.is_absolute()) {
            environment.dataDirectories.push_back(directory);
        }
    }
    environment.ownProcessIdentifier = ::getpid();
    environment.userIdentifier = ::getuid();
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0) {
        environment.hostName = host;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::string_view value = variable(name); !value.empty()) {
            environment.messagesLocale = std::string(value);
            break;
        }
    }
    return environment;
}

}  // namespace lexmoor
