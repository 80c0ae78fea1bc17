#include "tracking/AdapterRegistry.h"

#include <gtest/gtest.h>

#include <string>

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
        {"org.gnome.TextEditor", AdapterType::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(AdapterRegistry::defaultAdapterType(c.identifier), c.expected);
    }
    EXPECT_EQ(AdapterRegistry::googleDocsBundleIdentifier, "com.quorvane.google-docs");
}

}  // namespace
}  // namespace lexmoor
