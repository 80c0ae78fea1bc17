#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/permissions/ProcessLaunching.h"
#include "tracking/permissions/SystemSettingsOpening.h"

namespace lexmoor {

// The settings pages of the running desktop ($XDG_CURRENT_DESKTOP: GNOME, KDE, XFCE), opened
// by starting the desktop's settings program with the page's name, without a shell.
class DesktopSettingsOpener final : public SystemSettingsOpening {
  public:
    DesktopSettingsOpener(std::string currentDesktop, std::shared_ptr<ProcessLaunching> launcher);

    // Over $XDG_CURRENT_DESKTOP and a posix_spawn launcher.
    static std::shared_ptr<DesktopSettingsOpener> makeSystem();

    // The command for a permission's page (absent kind: the privacy page) on a desktop named
    // as $XDG_CURRENT_DESKTOP names it ("ubuntu:GNOME"); absent where it has none.
    static std::optional<std::vector<std::string>> command(std::string_view currentDesktop,
                                                           std::optional<PermissionKind> kind);

    bool canOpen(PermissionKind kind) const override;
    bool canOpenPrivacy() const override;
    void open(PermissionKind kind) override;
    void openPrivacy() override;

  private:
    void launch(std::optional<PermissionKind> kind);

    std::string currentDesktop_;
    std::shared_ptr<ProcessLaunching> launcher_;
};

}  // namespace lexmoor
