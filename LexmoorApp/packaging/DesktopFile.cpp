#include "packaging/DesktopFile.h"

#include "tracking/OwnApplication.h"
#include "tracking/linux/DesktopEntry.h"

namespace lexmoor::app {

std::optional<std::string> makeDesktopFile(const std::filesystem::path& executable) {
    if (!executable.is_absolute()) {
        return std::nullopt;
    }
    const auto exec = DesktopEntry::quoteExecArgument(executable.native());
    if (!exec) {
        return std::nullopt;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(kOwnApplicationName) +
           "\n"
           "Comment=Writing tracker\n"
           "Exec=" +
           *exec +
           " %u\n"
           "Icon=quorvane\n"
           "Terminal=false\n"
           "Categories=Office;\n"
           "MimeType=x-scheme-handler/quorvane;\n"
           "StartupNotify=true\n"
           "StartupWMClass=quorvane\n";
}

}  // namespace lexmoor::app
