#pragma once

#include <memory>

#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/linux/DesktopApplicationIndex.h"
#include "tracking/linux/LinuxApplicationEnvironment.h"

namespace lexmoor {

// Installed applications are the desktop entries of the XDG data folders; a running one is a
// process of this user that resolves to the same stored id, by its sandbox (flatpak, snap),
// its executable or its desktop entry's program.
class LinuxApplicationLocatorBackend final : public ApplicationLocatorBackend {
  public:
    LinuxApplicationLocatorBackend(LinuxApplicationEnvironment environment,
                                   std::shared_ptr<DesktopApplicationIndex> index);

    std::optional<std::filesystem::path> url(std::string_view bundleIdentifier) const override;
    std::optional<std::string> displayName(std::string_view bundleIdentifier) const override;
    bool isRunning(std::string_view bundleIdentifier) const override;
    std::vector<ListedApplication> listedApplications() const override;

    // The environment of this process and an index of its data folders, shared by the default
    // backend and the system's window resolver.
    static const LinuxApplicationEnvironment& systemEnvironment();
    static const std::shared_ptr<DesktopApplicationIndex>& systemIndex();

  private:
    std::optional<DesktopApplication> find(std::string_view bundleIdentifier) const;

    const LinuxApplicationEnvironment environment_;
    const std::shared_ptr<DesktopApplicationIndex> index_;
};

}  // namespace lexmoor
