#include "fakes/FakeAppPathsEnvironment.h"

namespace lexmoor {

std::optional<std::string> FakeAppPathsEnvironment::variable(const std::string& name) const {
    auto found = variables.find(name);
    if (found == variables.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool FakeAppPathsEnvironment::copyFile(const std::filesystem::path& from,
                                       const std::filesystem::path& to) const {
    const std::string& name = from.native();
    if (failCopiesEndingWith && name.size() >= failCopiesEndingWith->size() &&
        name.compare(name.size() - failCopiesEndingWith->size(), std::string::npos,
                     *failCopiesEndingWith) == 0) {
        return false;
    }
    if (!AppPathsEnvironment::copyFile(from, to)) {
        return false;
    }
    ++copies;
    return true;
}

}  // namespace lexmoor
