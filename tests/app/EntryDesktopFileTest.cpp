// The application's desktop entry as launchers read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packaging/DesktopFile.h"
#include "tracking/linux/DesktopEntry.h"

namespace lexmoor::testing {
namespace {

TEST(EntryDesktopFileTest, StartsThisProgramWithALinkAndClaimsTheScheme) {
    const struct {
        const char* name;
        std::string path;
        std::string execArgument;  // as the Exec line gives it back, "%" still doubled
    } programs[] = {
        {"plain", "/opt/quorvane/quorvane", "/opt/quorvane/quorvane"},
        {"quotes, spaces, percent and dollar", "/home/a b/100% \"Q\" $x/quorvane",
         "/home/a b/100%% \"Q\" $x/quorvane"},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        const auto text = app::makeDesktopFile(program.path);
        ASSERT_TRUE(text);
        const auto entry = DesktopEntry::parse(*text);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->execArguments(), (std::vector<std::string>{program.execArgument, "%u"}));
        EXPECT_EQ(entry->value("Type"), "Application");
        EXPECT_EQ(entry->value("Name"), "Quorvane");
        EXPECT_EQ(entry->value("MimeType"), "x-scheme-handler/quorvane;");
        EXPECT_EQ(entry->value("StartupWMClass"), "quorvane");
        EXPECT_EQ(entry->booleanValue("StartupNotify"), true);
        EXPECT_EQ(entry->value("Icon"), "quorvane");
    }
}

TEST(EntryDesktopFileTest, RefusesAPathAnExecLineCannotCarry) {
    // A line feed would let the path add keys of its own to the entry.
    EXPECT_EQ(app::makeDesktopFile("/home/a\nExec=/bin/evil/quorvane"), std::nullopt);
    EXPECT_EQ(app::makeDesktopFile("build/quorvane"), std::nullopt);
}

}  // namespace
}  // namespace lexmoor::testing
