#include "tracking/linux/LinuxApplicationIds.h"

#include <strings.h>

#include <array>
#include <span>
#include <utility>

#include "tracking/OwnApplication.h"

namespace lexmoor::linuxids {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

constexpr std::array kApplicationIds{
    // Our own entry (quorvane.desktop) is this application, never one to add or track.
    Row{"quorvane", kOwnBundleIdentifier},
    Row{"libreoffice-writer", "org.libreoffice.script"},
    Row{"org.libreoffice.LibreOffice", "org.libreoffice.script"},
    Row{"org.libreoffice.LibreOffice.writer", "org.libreoffice.script"},
    Row{"obsidian", "md.obsidian"},
    Row{"md.obsidian.Obsidian", "md.obsidian"},
    Row{"firefox-esr", "org.mozilla.firefox"},
    Row{"firefox", "org.mozilla.firefox"},
    Row{"google-chrome", "com.google.Chrome"},
    Row{"brave-browser", "com.brave.Browser"},
    Row{"microsoft-edge", "com.microsoft.edgemac"},
    Row{"com.microsoft.Edge", "com.microsoft.edgemac"},
    Row{"microsoft-edge-beta", "com.microsoft.edgemac.Beta"},
    Row{"microsoft-edge-dev", "com.microsoft.edgemac.Dev"},
    Row{"vivaldi-stable", "com.vivaldi.Vivaldi"},
    Row{"opera", "com.operasoftware.Opera"},
    Row{"com.opera.Opera", "com.operasoftware.Opera"},
    Row{"chromium", "org.chromium.Chromium"},
    Row{"chromium-browser", "org.chromium.Chromium"},
};

// Programs whose process name differs from every id above.
constexpr std::array kExecutables{
    Row{"soffice.bin", "org.libreoffice.script"},
    Row{"chrome", "com.google.Chrome"},
    Row{"brave", "com.brave.Browser"},
    Row{"msedge", "com.microsoft.edgemac"},
    Row{"vivaldi-bin", "com.vivaldi.Vivaldi"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string storedIdentifier(std::string_view linuxIdentifier) {
    for (const auto& [known, stored] : kApplicationIds) {
        if (equalsIgnoringCase(known, linuxIdentifier)) {
            return std::string(stored);
        }
    }
    return std::string(linuxIdentifier);
}

std::string_view storedIdentifierForExecutable(std::string_view executableName) {
    for (const auto& [name, stored] : kExecutables) {
        if (name == executableName) {
            return stored;
        }
    }
    return {};
}

std::vector<std::string_view> namesFor(std::string_view storedIdentifier) {
    std::vector<std::string_view> names;
    for (const auto& table :
         {std::span<const Row>(kApplicationIds), std::span<const Row>(kExecutables)}) {
        for (const auto& [name, stored] : table) {
            if (stored == storedIdentifier) {
                names.push_back(name);
            }
        }
    }
    return names;
}

}  // namespace lexmoor::linuxids
