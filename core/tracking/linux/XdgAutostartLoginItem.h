#pragma once

#include <filesystem>
#include <memory>

#include "tracking/permissions/LoginItemService.h"

namespace lexmoor {

// Launch at login through the XDG autostart entry $XDG_CONFIG_HOME/autostart/quorvane.desktop:
// absent is not registered; Hidden=true or X-GNOME-Autostart-enabled=false is switched off;
// a file that cannot be read is unknown. Registering writes the entry atomically with this
// program's path quoted in Exec, followed by --autostart (and no %u: a login start has no
// link to open), so a start at login runs in the background without opening the window;
// unregistering deletes it.
class XdgAutostartLoginItem final : public LoginItemService {
  public:
    XdgAutostartLoginItem(std::filesystem::path configHome, std::filesystem::path executable);

    // Over $XDG_CONFIG_HOME (else ~/.config) and this process's executable.
    static std::shared_ptr<XdgAutostartLoginItem> makeSystem();

    const std::filesystem::path& entryFile() const noexcept { return entryFile_; }

    Status status() const override;
    void registerItem() override;
    void unregisterItem() override;

  private:
    std::filesystem::path entryFile_;
    std::filesystem::path executable_;
};

}  // namespace lexmoor
