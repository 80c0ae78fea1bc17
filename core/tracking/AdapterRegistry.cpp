#include "tracking/AdapterRegistry.h"

#include <array>
#include <utility>

namespace lexmoor {

namespace {

// First match wins.
constexpr std::array<std::pair<std::string_view, AdapterType>, 21> kDefaultAdapterTypes{{
    {"com.microsoft.Word", AdapterType::word},
    {"com.literatureandlatte.scrivener3", AdapterType::scrivener},
    {"com.literatureandlatte.scrivener", AdapterType::scrivener},
    {"com.apple.iWork.Pages", AdapterType::pages},
    {"com.ulyssesapp.mac", AdapterType::ulysses},
    {"org.libreoffice.script", AdapterType::libreOffice},
    {"md.obsidian", AdapterType::obsidian},
    {AdapterRegistry::googleDocsBundleIdentifier, AdapterType::googleDocs},
    {"com.apple.Safari", AdapterType::browser},
    {"com.apple.SafariTechnologyPreview", AdapterType::browser},
    {"com.google.Chrome", AdapterType::browser},
    {"com.google.Chrome.canary", AdapterType::browser},
    {"com.brave.Browser", AdapterType::browser},
    {"com.microsoft.edgemac", AdapterType::browser},
    {"com.microsoft.edgemac.Beta", AdapterType::browser},
    {"com.microsoft.edgemac.Dev", AdapterType::browser},
    {"org.mozilla.firefox", AdapterType::browser},
    {"org.mozilla.firefoxdeveloperedition", AdapterType::browser},
    {"company.thebrowser.Browser", AdapterType::browser},
    {"com.vivaldi.Vivaldi", AdapterType::browser},
    {"com.operasoftware.Opera", AdapterType::browser},
}};

}  // namespace

AdapterType AdapterRegistry::defaultAdapterType(std::string_view bundleIdentifier) {
    for (const auto& [identifier, type] : kDefaultAdapterTypes) {
        if (identifier == bundleIdentifier) {
            return type;
        }
    }
    return AdapterType::generic;
}

}  // namespace lexmoor
