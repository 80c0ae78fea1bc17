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

// The row the lists that add an editor take up is the one its own windows meet: of the former
// ids it is listed with, only the first is its windows'.
TEST(StandingApplicationRow, AnInstalledEditorsRowIsTheOneItsWindowsMeet) {
    const std::vector<std::string> listed{"mousepad", "mousepad-launcher"};
    const struct {
        const char* name;
        // The rows' bundle identifiers, in the store's order.
        std::vector<std::string> stored;
        std::optional<std::size_t> row;
    } cases[] = {
        {"the other program's row stored first", {"mousepad-launcher", "Mousepad"}, 1},
        {"the windows' row stored first", {"Mousepad", "mousepad-launcher"}, 0},
        {"only the other program's row", {"mousepad-launcher"}, std::nullopt},
        {"its own id before all", {"mousepad", "org.xfce.mousepad"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WritingApplication> recorded;
        for (const std::string& stored : c.stored) {
            recorded.push_back({.id = "row-" + stored, .bundleIdentifier = stored});
        }
        const WritingApplication* row =
            installedApplicationRow(recorded, "org.xfce.mousepad", listed);
        EXPECT_EQ(row, c.row ? &recorded[*c.row] : nullptr);
    }
}

// Which rows a list of editors leaves out beside the one the rule picks; the onboarding's tests
// run it through the list and the engine.
TEST(StandingApplicationRow, RowsAnInstalledApplicationsWindowsNeverMeet) {
    using Installed = AdapterRegistry::InstalledApplication;
    const Installed mousepad{.bundleIdentifier = "org.xfce.mousepad",
                             .displayName = "Mousepad",
                             .formerBundleIdentifiers = {"mousepad"}};
    const Installed gedit{.bundleIdentifier = "org.gnome.gedit",
                          .displayName = "gedit",
                          .formerBundleIdentifiers = {"gedit"}};
    const struct {
        const char* name;
        // The rows' bundle identifiers, in the store's order.
        std::vector<std::string> stored;
        std::vector<Installed> installed;
        // Per row, whether no window meets it.
        std::vector<bool> unmet;
    } cases[] = {
        {"own id beside its case",
         {"org.xfce.Mousepad", "org.xfce.mousepad"},
         {mousepad},
         {true, false}},
        {"own id beside a former id", {"Mousepad", "org.xfce.mousepad"}, {mousepad}, {true, false}},
        {"former ids in two cases: the first is met",
         {"MOUSEPAD", "mousepad"},
         {mousepad},
         {false, true}},
        {"only a case of the own id: none is picked, none met",
         {"org.xfce.Mousepad"},
         {mousepad},
         {true}},
        {"not installed: each met by its own id",
         {"org.xfce.Mousepad", "org.xfce.mousepad"},
         {},
         {false, false}},
        {"another application's rows are met",
         {"org.gnome.gedit", "Gedit", "org.xfce.mousepad"},
         {mousepad},
         {false, false, false}},
        {"two installed, each with its twin",
         {"gedit", "Mousepad", "org.gnome.gedit", "org.xfce.mousepad"},
         {mousepad, gedit},
         {true, true, false, false}},
        {"a row one picks stays, though another's id in another case",
         {"Mousepad"},
         {mousepad, {.bundleIdentifier = "MOUSEPAD", .displayName = "Other"}},
         {false}},
        {"two former ids: the editor's windows meet the row under its program's",
         {"mousepad-launcher", "Mousepad"},
         {{.bundleIdentifier = "org.xfce.mousepad",
           .displayName = "Mousepad",
           .formerBundleIdentifiers = {"mousepad", "mousepad-launcher"}}},
         {true, false}},
        {"an empty id is no window's",
         {""},
         {{.bundleIdentifier = "x", .displayName = "X", .formerBundleIdentifiers = {""}}},
         {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WritingApplication> recorded;
        for (const std::string& stored : c.stored) {
            recorded.push_back({.id = "row-" + stored, .bundleIdentifier = stored});
        }
        EXPECT_EQ(unmetApplicationRows(recorded, c.installed), c.unmet);
    }
}

}  // namespace
}  // namespace lexmoor
