#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>

#include "store/AppPathsEnvironment.h"

namespace lexmoor {

// An environment for AppPaths built from plain values. Copies are real (tests use scratch
// folders) unless the source's name ends with `failCopiesEndingWith`.
class FakeAppPathsEnvironment : public AppPathsEnvironment {
  public:
    std::optional<std::string> variable(const std::string& name) const override;
    std::filesystem::path homeDirectory() const override { return home; }
    std::optional<std::filesystem::path> cloudDriveRoot() const override { return cloudRoot; }
    BundleValues bundleValues() const override { return bundle; }
    bool copyFile(const std::filesystem::path& from,
                  const std::filesystem::path& to) const override;

    // Set up before the environment is handed over; read-only afterwards except
    // failCopiesEndingWith, which a test changes only between calls.
    std::map<std::string, std::string> variables;
    std::filesystem::path home;
    std::optional<std::filesystem::path> cloudRoot;
    BundleValues bundle;
    std::optional<std::string> failCopiesEndingWith;

    // Successful copies so far.
    mutable std::atomic<int> copies{0};
};

}  // namespace lexmoor
