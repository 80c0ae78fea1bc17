#include "store/AppPathsEnvironment.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace lexmoor {

bool AppPathsEnvironment::copyFile(const std::filesystem::path& from,
                                   const std::filesystem::path& to) const {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    // The copy is renamed into place later; it must be on disk before that rename is.
    const int descriptor = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}  // namespace lexmoor
