#include "tracking/AdapterRegistry.h"

#include <map>
#include <utility>

#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/adapters/FocusOnlyAdapter.h"
#include "tracking/adapters/GenericApplicationAdapter.h"
#include "tracking/adapters/PagesAdapter.h"
#include "tracking/adapters/WordAdapter.h"
#include "tracking/scripting/AppleScriptExecutor.h"

namespace lexmoor {

namespace {

// First match wins. Chromium has no row on the other platform; here it is a browser like the
// others.
constexpr std::array<std::pair<std::string_view, AdapterType>, 22> kDefaultAdapterTypes{{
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
    {"org.chromium.Chromium", AdapterType::browser},
}};

}  // namespace

AdapterRegistry::AdapterRegistry(std::shared_ptr<ScriptExecuting> executor)
    : executor_(std::move(executor)) {}

const std::shared_ptr<AdapterRegistry>& AdapterRegistry::shared() {
    static const auto registry =
        std::make_shared<AdapterRegistry>(std::make_shared<AppleScriptExecutor>());
    return registry;
}

std::unique_ptr<WritingApplicationAdapter> AdapterRegistry::adapter(
    const std::string& bundleIdentifier, std::optional<AdapterType> adapterType) const {
    switch (adapterType.value_or(defaultAdapterType(bundleIdentifier))) {
        case AdapterType::word:
            return std::make_unique<WordAdapter>(bundleIdentifier, executor_);
        case AdapterType::pages:
            return std::make_unique<PagesAdapter>(bundleIdentifier, executor_);
        case AdapterType::scrivener:
            return std::make_unique<ScrivenerAdapter>(bundleIdentifier);
        case AdapterType::ulysses:
            return std::make_unique<UlyssesAdapter>(bundleIdentifier);
        case AdapterType::browser:
            return std::make_unique<BrowserDocumentAdapter>(bundleIdentifier);
        case AdapterType::libreOffice:
            return std::make_unique<LibreOfficeAdapter>(bundleIdentifier);
        case AdapterType::obsidian:
            return std::make_unique<ObsidianAdapter>(bundleIdentifier);
        case AdapterType::googleDocs:
            return std::make_unique<FocusOnlyAdapter>(bundleIdentifier, AdapterType::googleDocs);
        case AdapterType::generic:
            break;
    }
    return std::make_unique<GenericApplicationAdapter>(bundleIdentifier);
}

AdapterType AdapterRegistry::defaultAdapterType(std::string_view bundleIdentifier) {
    for (const auto& [identifier, type] : kDefaultAdapterTypes) {
        if (identifier == bundleIdentifier) {
            return type;
        }
    }
    return AdapterType::generic;
}

std::vector<AdapterRegistry::KnownApplication> AdapterRegistry::detectedApplications() const {
    std::vector<KnownApplication> detected;
    for (const KnownApplication& application : knownApplications) {
        if (ApplicationLocator::isInstalled(application.bundleIdentifier)) {
            detected.push_back(application);
        }
    }
    return detected;
}

std::vector<AdapterRegistry::InstalledApplication> AdapterRegistry::installedApplications() {
    // One listing for all rows: the former ids come only with the menu's entries.
    std::map<std::string, std::vector<std::string>, std::less<>> formerIdentifiers;
    for (ListedApplication& listed : ApplicationLocator::listedApplications()) {
        if (!listed.formerBundleIdentifiers.empty()) {
            formerIdentifiers.emplace(std::move(listed.bundleIdentifier),
                                      std::move(listed.formerBundleIdentifiers));
        }
    }
    std::vector<InstalledApplication> installed;
    const auto addInstalled = [&](std::string_view identifier, AdapterType type) {
        // One look-up per row: a name is given only for an application that has a location.
        std::optional<std::string> name = ApplicationLocator::displayName(identifier);
        if (!name && !ApplicationLocator::isInstalled(identifier)) {
            return;
        }
        const auto former = formerIdentifiers.find(identifier);
        installed.push_back(InstalledApplication{
            .bundleIdentifier = std::string(identifier),
            .displayName = name && !name->empty() ? std::move(*name) : std::string(identifier),
            .adapterType = type,
            .formerBundleIdentifiers =
                former == formerIdentifiers.end() ? std::vector<std::string>{} : former->second,
        });
    };
    for (const auto& [identifier, type] : kDefaultAdapterTypes) {
        if (type != AdapterType::browser && type != AdapterType::googleDocs) {
            addInstalled(identifier, type);
        }
    }
    for (const KnownApplication& application : desktopWritingApplications) {
        addInstalled(application.bundleIdentifier, application.adapterType);
    }
    for (const auto& [identifier, type] : kDefaultAdapterTypes) {
        if (type == AdapterType::browser) {
            addInstalled(identifier, type);
        }
    }
    return installed;
}

}  // namespace lexmoor
