#pragma once

#include <memory>

#include "tracking/ApplicationIdentityResolving.h"
#include "tracking/linux/DesktopApplicationIndex.h"
#include "tracking/linux/LinuxApplicationEnvironment.h"

namespace lexmoor {

// Turns an X11 window's hints into the stored application id, in this order: our own process;
// the desktop entry whose StartupWMClass is the window's class; the flatpak or snap sandbox of
// its process (only for a window of this host, and only then: a sandboxed window's pid is its
// sandbox's and may name an unrelated host process); the desktop entry whose id is the class or
// the instance, ignoring case; the class itself. The name is the entry's localized Name, else
// the class.
class LinuxApplicationIdentityResolver final : public ApplicationIdentityResolving {
  public:
    LinuxApplicationIdentityResolver(LinuxApplicationEnvironment environment,
                                     std::shared_ptr<DesktopApplicationIndex> index);

    // Over this process's environment, sharing the application locator's index.
    static std::shared_ptr<LinuxApplicationIdentityResolver> makeSystem();

    std::optional<ResolvedApplicationIdentity> resolve(
        const WindowIdentityHints& hints) const override;

  private:
    bool isLocalProcess(const WindowIdentityHints& hints) const;

    const LinuxApplicationEnvironment environment_;
    const std::shared_ptr<DesktopApplicationIndex> index_;
};

}  // namespace lexmoor
