#include "tracking/linux/XdgAutostartLoginItem.h"

#include <cstdlib>

#include "model/LexmoorError.h"
#include "store/FileIO.h"
#include "tracking/OwnApplication.h"
#include "tracking/linux/DesktopEntry.h"

namespace lexmoor {

namespace fs = std::filesystem;

XdgAutostartLoginItem::XdgAutostartLoginItem(fs::path configHome, fs::path executable)
    : entryFile_(std::move(configHome) / "autostart" / "quorvane.desktop"),
      executable_(std::move(executable)) {}

std::shared_ptr<XdgAutostartLoginItem> XdgAutostartLoginItem::makeSystem() {
    fs::path configHome;
    if (const char* value = std::getenv("XDG_CONFIG_HOME");
        value != nullptr && fs::path(value).is_absolute()) {
        configHome = value;
    } else if (const char* home = std::getenv("HOME");
               home != nullptr && fs::path(home).is_absolute()) {
        configHome = fs::path(home) / ".config";
    }
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return std::make_shared<XdgAutostartLoginItem>(std::move(configHome), std::move(executable));
}

LoginItemService::Status XdgAutostartLoginItem::status() const {
    std::string text;
    switch (fileio::readWholeFile(entryFile_, text)) {
        case fileio::ReadOutcome::missing:
            return Status::notRegistered;
        case fileio::ReadOutcome::failed:
            return Status::unknown;
        case fileio::ReadOutcome::read:
            break;
    }
    const auto entry = DesktopEntry::parse(text);
    if (!entry) {
        return Status::unknown;
    }
    if (entry->booleanValue("Hidden") == true ||
        entry->booleanValue("X-GNOME-Autostart-enabled") == false) {
        return Status::disabled;
    }
    return Status::enabled;
}

void XdgAutostartLoginItem::registerItem() {
    if (entryFile_.is_relative() || executable_.is_relative()) {
        throw LexmoorError::integrationUnavailable("no configuration folder or program path");
    }
    const auto exec = DesktopEntry::quoteExecArgument(executable_.native());
    if (!exec) {
        throw LexmoorError::invalidData(
            "the program's path cannot be written to an autostart entry");
    }
    const std::string contents =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        std::string(kOwnApplicationName) +
        "\n"
        "Exec=" +
        *exec +
        " --autostart\n"
        "Terminal=false\n";
    if (!fileio::writeFileAtomically(entryFile_, contents)) {
        throw LexmoorError::integrationUnavailable("the autostart entry could not be written");
    }
}

void XdgAutostartLoginItem::unregisterItem() {
    std::error_code error;
    fs::remove(entryFile_, error);
    if (error) {
        throw LexmoorError::integrationUnavailable("the autostart entry could not be removed");
    }
    fileio::syncDirectory(entryFile_.parent_path());
}

}  // namespace lexmoor
