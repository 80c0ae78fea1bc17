#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/BundleValues.h"

namespace lexmoor {

// What the data-directory rules ask of the system: environment variables, the home folder,
// the cloud drive's root, the bundle values, and copying one file. Tests replace it.
class AppPathsEnvironment {
  public:
    virtual ~AppPathsEnvironment() = default;

    // The variable's value (possibly empty), or absent when it is not set.
    virtual std::optional<std::string> variable(const std::string& name) const = 0;
    virtual std::filesystem::path homeDirectory() const = 0;
    // Where the cloud drive's root would be, if the platform has one; the caller still checks
    // that it is a directory.
    virtual std::optional<std::filesystem::path> cloudDriveRoot() const = 0;
    virtual BundleValues bundleValues() const = 0;

    // Copies `from` to `to`, replacing `to`, and flushes it to disk. False when it failed (a
    // partial `to` may be left; the caller removes it).
    virtual bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to) const;
};

}  // namespace lexmoor
