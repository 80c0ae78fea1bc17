// What a screen reader hears of the sessions, over the real accessibility bus
// (app/support/BusWindow.h): a row of the table cell by cell, each cell with its column, and the
// session detail sheet opening with its own words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/BusWindow.h"

namespace lexmoor::testing {
namespace {
namespace sessions_speech_bus {

using namespace accessibility_bus;

// The ancestor of `object` with `role`, if any.
std::optional<Object> ancestorWith(AtspiListener& ear, const Object& object, Role role) {
    Object at = object;
    for (int depth = 0; depth < 40 && at.valid(); ++depth) {
        if (ear.role(at) == role) {
            return at;
        }
        at = ear.parent(at);
    }
    return std::nullopt;
}

std::size_t wordCount(const std::string& text) {
    std::istringstream words(text);
    std::size_t count = 0;
    for (std::string word; words >> word;) {
        ++count;
    }
    return count;
}

// The loose text a screen reader reads after a dialog's name as it opens, found as Orca finds
// it (script_utilities.unrelatedLabels): every showing label under `dialog` tied to nothing, of
// three words or more, that is neither the dialog's name nor its parent's; combo boxes, lists,
// menus, scroll and split panes, tables and trees are not searched.
std::vector<std::string> looseTextOf(AtspiListener& ear, const Object& dialog) {
    constexpr std::uint32_t kStatic = 116;
    const std::vector<std::uint32_t> unsearched = {11, 98, 33, 34, 49, 53, 55, 65, 66};
    const std::string dialogName = ear.name(dialog);
    std::vector<std::string> loose;
    std::vector<Object> pending{dialog};
    while (!pending.empty()) {
        const Object at = pending.back();
        pending.pop_back();
        const int children = ear.childCount(at);
        for (int index = 0; index < children; ++index) {
            const Object child = ear.child(at, index);
            const std::optional<Role> role = ear.role(child);
            if (!role || !ear.has(child, State::showing)) {
                continue;
            }
            const auto raw = static_cast<std::uint32_t>(*role);
            if (std::find(unsearched.begin(), unsearched.end(), raw) != unsearched.end()) {
                continue;
            }
            pending.push_back(child);
            if ((*role != Role::label && raw != kStatic) || ear.related(child)) {
                continue;
            }
            const std::string text = ear.displayedText(child);
            if (text.empty() || text == ear.name(at) || wordCount(text) < 3 ||
                dialogName.find(text) != std::string::npos) {
                continue;
            }
            loose.push_back(text);
        }
    }
    return loose;
}

// The first two rows of the table, as the bus gives each cell and its column's header: every
// cell says its column once, an empty one "none" (never the dash it shows), the bin its action
// and the session it deletes.
TEST(SessionsSpeechBus, EachCellOfARowSaysItsColumn) {
    qtTestApplication();
    BusWindow window("sessions");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> arrived = window.tabTo(
        [&](const Object& object) { return ear.role(object) == Role::tableCell; }, 20, trail);
    ASSERT_TRUE(arrived.has_value()) << "Tab never reached the table:" << trail;
    const std::optional<Object> table = ancestorWith(ear, *arrived, Role::table);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(ear.name(*table), "Sessions");
    // The keys arrive on the first row's first cell, heard as it is named below.
    EXPECT_EQ(ear.name(*arrived), "Date, Mar 12, 2025");

    const struct {
        int column;
        const char* header;
        const char* first;   // the session in progress: no end, no net change
        const char* second;  // a finished one, with words
    } cells[] = {
        {0, "Date", "Date, Mar 12, 2025", "Date, Mar 11, 2025"},
        {1, "Time", "Time, 9:10 AM", "Time, 7:30 AM – 7:55 AM"},
        {2, "Project", "Project, Alpha", "Project, Alpha"},
        {3, "Application", "Application, none", "Application, none"},
        {4, "Type", "Type, Drafting", "Type, Drafting"},
        {5, "Active", "Active, 20m", "Active, 25m"},
        {6, "Net", "Net, none", "Net, +1,050"},
        {7, "WPM", "WPM, none", "WPM, 42.0"},
        {8, "", "Delete session Alpha Mar 12, 2025 · 9:10 AM",
         "Delete session Alpha Mar 11, 2025 · 7:30 AM – 7:55 AM"},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.header);
        EXPECT_EQ(ear.name(ear.columnHeader(*table, cell.column)), cell.header);
        EXPECT_EQ(ear.name(ear.cellAt(*table, 0, cell.column)), cell.first);
        EXPECT_EQ(ear.name(ear.cellAt(*table, 1, cell.column)), cell.second);
    }
}

// The session detail opens with its title and its subtitle alone: the timeline's legend, tied
// to the track whose marks it explains, is no loose text read out after them, yet stays on the
// bus with its words for the writer who reaches it.
TEST(SessionsSpeechBus, TheSessionDetailOpensWithItsSubtitleAlone) {
    qtTestApplication();
    qputenv("QUORVANE_BUS_SHEET", "session-detail");
    BusWindow window("sessions");
    qunsetenv("QUORVANE_BUS_SHEET");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    const std::optional<Object> focus = ear.focusSince(0);
    ASSERT_TRUE(focus.has_value());
    const std::optional<Object> dialog = ancestorWith(ear, *focus, Role::dialog);
    ASSERT_TRUE(dialog.has_value()) << "the focus is outside a dialog: " << ear.name(*focus);
    EXPECT_EQ(ear.name(*dialog), "Session detail");
    const std::string description = ear.description(*dialog);
    EXPECT_EQ(description.find("markers"), std::string::npos) << description;

    const std::vector<std::string> loose = looseTextOf(ear, *dialog);
    ASSERT_EQ(loose.size(), 1u) << joined(loose);
    EXPECT_TRUE(loose.front().starts_with("Wednesday, March 12, 2025")) << loose.front();

    // The legend is still there to be read where it stands, tied to what it explains.
    const auto isLegend = [&](const Object& object) {
        return ear.role(object) == Role::label &&
               ear.name(object) == "markers: pauses, document and app changes";
    };
    std::optional<Object> legend;
    std::vector<Object> pending{*dialog};
    while (!pending.empty() && !legend) {
        const Object at = pending.back();
        pending.pop_back();
        for (int index = 0; index < ear.childCount(at); ++index) {
            const Object child = ear.child(at, index);
            if (isLegend(child)) {
                legend = child;
            }
            pending.push_back(child);
        }
    }
    ASSERT_TRUE(legend.has_value()) << "no legend on the bus";
    EXPECT_TRUE(ear.has(*legend, State::showing));
    EXPECT_TRUE(ear.related(*legend));
}

}  // namespace sessions_speech_bus
}  // namespace
}  // namespace lexmoor::testing
