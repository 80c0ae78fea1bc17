#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "model/Uuid.h"

namespace lexmoor::testing {

// A fresh folder under the system's temporary directory, removed with everything in it
// when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() / ("quorvane-store-" + makeUUIDString())) {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace lexmoor::testing
