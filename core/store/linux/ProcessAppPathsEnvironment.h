#pragma once

#include "store/AppPathsEnvironment.h"

namespace lexmoor {

// The real process: its environment, the user's home folder, the build's bundle values.
// Linux has no iCloud Drive, so there is never a cloud root.
class ProcessAppPathsEnvironment final : public AppPathsEnvironment {
  public:
    std::optional<std::string> variable(const std::string& name) const override;
    // $HOME when it is an absolute path, else the password database's entry for this user.
    std::filesystem::path homeDirectory() const override;
    std::optional<std::filesystem::path> cloudDriveRoot() const override { return std::nullopt; }
    BundleValues bundleValues() const override { return BundleValues::fromBuild(); }
};

}  // namespace lexmoor
