#include "tracking/StandingApplicationRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lexmoor {
namespace {

// The edges of the rule the engine and the lists share; tests/app/settings/FormerIdentifierTest
// and the resolver's tests run it through the picker and the engine.
TEST(StandingApplicationRow, OwnIdThenTheFirstRowUnderAFormerIdInAnyASCIICase) {
    const struct {
        const char* name;
        // The rows' bundle identifiers, in the store's order.
        std::vector<std::string> stored;
        std::vector<std::string> former;
        // The index of the standing row, if any.
        std::optional<std::size_t> standing;
        // The application's own id.
        std::string own = "org.gnome.gedit";
    } cases[] = {
        {"own id before a former id stored earlier", {"gedit", "org.gnome.gedit"}, {"gedit"}, 1},
        {"own id compares exactly", {"org.gnome.Gedit"}, {}, std::nullopt},
        {"a former id in another case", {"GEDIT"}, {"gedit"}, 0},
        {"of rows differing only in case, the first", {"gedit", "Gedit"}, {"Gedit"}, 0},
        {"whichever former id it is under, the first row",
         {"kwrite", "Gedit"},
         {"gedit", "KWrite"},
         0},
        {"case beyond ASCII is not folded", {"\u00C9dit"}, {"\u00E9dit"}, std::nullopt},
        {"another application's row", {"org.xfce.mousepad"}, {"gedit"}, std::nullopt},
        {"without an own id, only under a former one", {"", "Gedit"}, {"gedit"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WritingApplication> recorded;
        for (const std::string& stored : c.stored) {
            recorded.push_back({.id = "row-" + stored, .bundleIdentifier = stored});
        }
        const WritingApplication* row = standingApplicationRow(recorded, c.own, c.former);
        if (c.standing) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row, &recorded[*c.standing]);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
}

}  // namespace
}  // namespace lexmoor
