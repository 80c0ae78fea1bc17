#include "store/linux/ProcessAppPathsEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lexmoor {

std::optional<std::string> ProcessAppPathsEnvironment::variable(const std::string& name) const {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

std::filesystem::path ProcessAppPathsEnvironment::homeDirectory() const {
    if (auto home = variable("HOME"); home && !home->empty() && home->front() == '/') {
        return *home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    // No home at all (a stripped-down service account): the root keeps paths absolute.
    return "/";
}

}  // namespace lexmoor
