#include "tracking/AdapterRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/ScriptedExecutor.h"
#include "tracking/adapters/FocusOnlyAdapter.h"
#include "tracking/adapters/GenericApplicationAdapter.h"
#include "tracking/adapters/PagesAdapter.h"
#include "tracking/adapters/WordAdapter.h"

namespace lexmoor {
namespace {

TEST(AdapterRegistry, DefaultAdapterTypeMatchesExactIdentifiersOnly) {
    const struct {
        std::string identifier;
        AdapterType expected;
    } cases[] = {
        {"com.microsoft.Word", AdapterType::word},
        {"COM.MICROSOFT.WORD", AdapterType::generic},
        {"", AdapterType::generic},
        {"com.apple.iWork.Pages", AdapterType::pages},
        {"com.literatureandlatte.scrivener3", AdapterType::scrivener},
        {"com.literatureandlatte.scrivener", AdapterType::scrivener},
        {"com.literatureandlatte.scrivener2", AdapterType::generic},
        {"com.ulyssesapp.mac", AdapterType::ulysses},
        {"org.libreoffice.script", AdapterType::libreOffice},
        {"md.obsidian", AdapterType::obsidian},
        {"com.quorvane.google-docs", AdapterType::googleDocs},
        {"com.google.Chrome", AdapterType::browser},
        {"org.mozilla.firefox", AdapterType::browser},
        {"com.operasoftware.Opera", AdapterType::browser},
        {"org.chromium.Chromium", AdapterType::browser},
        {"org.gnome.TextEditor", AdapterType::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(AdapterRegistry::defaultAdapterType(c.identifier), c.expected);
    }
    EXPECT_EQ(AdapterRegistry::googleDocsBundleIdentifier, "com.quorvane.google-docs");
}

class AdapterRegistryTest : public ::testing::Test {
  protected:
    fakes::ScopedApplicationLocator locator;
    std::shared_ptr<fakes::ScriptedExecutor> executor = std::make_shared<fakes::ScriptedExecutor>();
    AdapterRegistry registry{executor};
};

TEST_F(AdapterRegistryTest, AdapterForIdentifierAndStoredType) {
    const auto& focusOnly = ApplicationCapabilities::focusAndActivityOnly;
    const auto& documents = ApplicationCapabilities::documentAndWordCount;
    const struct {
        std::string identifier;
        std::optional<AdapterType> stored;
        const std::type_info& adapterClass;
        AdapterType type;
        ApplicationCapabilities capabilities;
    } cases[] = {
        {"com.google.Chrome", std::nullopt, typeid(BrowserDocumentAdapter), AdapterType::browser,
         focusOnly},
        {"com.microsoft.Word", AdapterType::generic, typeid(GenericApplicationAdapter),
         AdapterType::generic, focusOnly},
        {"com.microsoft.Word", std::nullopt, typeid(WordAdapter), AdapterType::word, documents},
        {"COM.MICROSOFT.WORD", std::nullopt, typeid(GenericApplicationAdapter),
         AdapterType::generic, focusOnly},
        {"", std::nullopt, typeid(GenericApplicationAdapter), AdapterType::generic, focusOnly},
        {"com.apple.iWork.Pages", std::nullopt, typeid(PagesAdapter), AdapterType::pages,
         documents},
        {"org.example.Editor", AdapterType::pages, typeid(PagesAdapter), AdapterType::pages,
         documents},
        {"com.quorvane.google-docs", std::nullopt, typeid(FocusOnlyAdapter),
         AdapterType::googleDocs, focusOnly},
        {"com.literatureandlatte.scrivener", std::nullopt, typeid(ScrivenerAdapter),
         AdapterType::scrivener, focusOnly},
        {"com.literatureandlatte.scrivener3", std::nullopt, typeid(ScrivenerAdapter),
         AdapterType::scrivener, focusOnly},
        {"com.ulyssesapp.mac", std::nullopt, typeid(UlyssesAdapter), AdapterType::ulysses,
         focusOnly},
        {"org.libreoffice.script", std::nullopt, typeid(LibreOfficeAdapter),
         AdapterType::libreOffice, focusOnly},
        {"md.obsidian", std::nullopt, typeid(ObsidianAdapter), AdapterType::obsidian, focusOnly},
        {"org.chromium.Chromium", std::nullopt, typeid(BrowserDocumentAdapter),
         AdapterType::browser, focusOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const auto adapter = registry.adapter(c.identifier, c.stored);
        const WritingApplicationAdapter& object = *adapter;
        EXPECT_EQ(typeid(object), c.adapterClass);
        EXPECT_EQ(adapter->adapterType(), c.type);
        EXPECT_EQ(adapter->bundleIdentifier(), c.identifier);
        EXPECT_EQ(adapter->capabilities(), c.capabilities);
        EXPECT_FALSE(adapter->isApplicationRunning());
        // Nothing runs, so no adapter has a document, and no script is sent.
        EXPECT_EQ(adapter->activeDocument(), std::nullopt);
        EXPECT_TRUE(adapter->openDocuments().empty());
    }
    EXPECT_TRUE(executor->sent.empty());
}

TEST_F(AdapterRegistryTest, EveryCallMakesANewAdapterSharingTheExecutor) {
    const auto first = registry.adapter("com.microsoft.Word", std::nullopt);
    const auto second = registry.adapter("com.microsoft.Word", std::nullopt);
    EXPECT_NE(first.get(), second.get());

    locator.backend().setRunning("com.microsoft.Word", true);
    executor->answers[std::string(WordAdapter::activeDocumentScript)] =
        std::optional<std::string>("A|||/a");
    EXPECT_EQ(first->activeDocument()->displayName, "A");
    EXPECT_EQ(second->activeDocument()->displayName, "A");
    EXPECT_EQ(executor->sent.size(), 2u);
    EXPECT_TRUE(first->isApplicationRunning());
    // Every adapter but Word lists no open documents, even while running.
    locator.backend().setRunning("com.apple.iWork.Pages", true);
    EXPECT_TRUE(registry.adapter("com.apple.iWork.Pages", std::nullopt)->openDocuments().empty());
}

TEST_F(AdapterRegistryTest, DetectedApplicationsFollowTheKnownList) {
    EXPECT_TRUE(registry.detectedApplications().empty());
    locator.backend().install("com.apple.iWork.Pages", {"/apps/pages.desktop", "Pages Installed"});
    locator.backend().install("md.obsidian", {"/apps/obsidian.desktop", "Obsidian"});
    EXPECT_EQ(registry.detectedApplications(),
              (std::vector<AdapterRegistry::KnownApplication>{
                  {"com.apple.iWork.Pages", "Pages", AdapterType::pages}}));
    locator.backend().install("com.microsoft.Word", {"/apps/word.desktop", "Word"});
    EXPECT_EQ(registry.detectedApplications(),
              (std::vector<AdapterRegistry::KnownApplication>{
                  {"com.microsoft.Word", "Microsoft Word", AdapterType::word},
                  {"com.apple.iWork.Pages", "Pages", AdapterType::pages}}));
}

TEST_F(AdapterRegistryTest, InstalledApplicationsAreTheTablesFoundByTheLocator) {
    EXPECT_TRUE(AdapterRegistry::installedApplications().empty());
    locator.backend().install("org.mozilla.firefox", {"/apps/firefox.desktop", "Firefox"});
    locator.backend().install("org.libreoffice.script",
                              {"/apps/libreoffice-writer.desktop", "LibreOffice Writer"});
    // Neither the Google Docs pseudo-application nor an application outside the tables.
    locator.backend().install(std::string(AdapterRegistry::googleDocsBundleIdentifier),
                              {"/apps/docs.desktop", "Docs"});
    locator.backend().install("org.kde.okular", {"/apps/okular.desktop", "Okular"});
    // A desktop's editor comes after the writing applications of the main table, before the
    // browsers.
    locator.backend().install("org.gnome.TextEditor", {"/apps/editor.desktop", "Text Editor"});
    // A nameless entry keeps its identifier as its name.
    locator.backend().install("md.obsidian", {"/apps/obsidian.desktop", ""});
    EXPECT_EQ(AdapterRegistry::installedApplications(),
              (std::vector<AdapterRegistry::InstalledApplication>{
                  {"org.libreoffice.script", "LibreOffice Writer", AdapterType::libreOffice},
                  {"md.obsidian", "md.obsidian", AdapterType::obsidian},
                  {"org.gnome.TextEditor", "Text Editor", AdapterType::generic},
                  {"org.mozilla.firefox", "Firefox", AdapterType::browser},
              }));
}

TEST_F(AdapterRegistryTest, LocatorLooksUpThroughTheBackend) {
    locator.backend().setRunning("org.example.Running", true);
    locator.backend().install("org.example.Installed", {"/apps/installed.desktop", "Installed"});
    EXPECT_TRUE(ApplicationLocator::isInstalled("org.example.Installed"));
    EXPECT_EQ(ApplicationLocator::url("org.example.Installed"), "/apps/installed.desktop");
    EXPECT_EQ(ApplicationLocator::displayName("org.example.Installed"), "Installed");
    EXPECT_FALSE(ApplicationLocator::isRunning("org.example.Installed"));
    // Running but not resolvable: no name.
    EXPECT_TRUE(ApplicationLocator::isRunning("org.example.Running"));
    EXPECT_FALSE(ApplicationLocator::isInstalled("org.example.Running"));
    EXPECT_EQ(ApplicationLocator::displayName("org.example.Running"), std::nullopt);
}

TEST(AdapterRegistryShared, WordAnswersNoDocumentOnLinux) {
    fakes::ScopedApplicationLocator locator;
    locator.backend().setRunning("com.microsoft.Word", true);
    const auto adapter = AdapterRegistry::shared()->adapter("com.microsoft.Word", std::nullopt);
    EXPECT_EQ(adapter->activeDocument(), std::nullopt);
    EXPECT_EQ(AdapterRegistry::shared(), AdapterRegistry::shared());
}

}  // namespace
}  // namespace lexmoor
