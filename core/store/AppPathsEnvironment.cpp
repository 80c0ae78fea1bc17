#include "store/AppPathsEnvironment.h"

#include <system_error>

#include "store/FileIO.h"

namespace lexmoor {

bool AppPathsEnvironment::copyFile(const std::filesystem::path& from,
                                   const std::filesystem::path& to) const {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    // The copy is renamed into place later; it must be on disk before that rename is.
    return fileio::syncFile(to);
}

}  // namespace lexmoor
