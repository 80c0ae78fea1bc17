// What a screen reader receives over the real accessibility bus: the signed-in window runs in a
// child process with an AT-SPI bus of its own (app/support/BusWindow.h), the tests drive it by
// real keys and listen to the events Qt's bridge sends, as Orca does. Nothing here is skipped
// under the sanitizers: the window is this same executable, so that build runs it too.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/BusWindow.h"

namespace lexmoor::testing {
namespace {
namespace accessibility_bus_tests {

using namespace accessibility_bus;

// A field's focus event reaches the screen reader before its caret and selection events: a
// reader that hears of a caret or selection in an object it has not moved to yet moves there
// silently and takes the focus event that follows as old news.
TEST(AccessibilityBus, TabOntoATextFieldReportsTheFocusBeforeItsCaretOrSelection) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> field = window.tabTo(
        [&](const Object& object) {
            const std::optional<Role> role = ear.role(object);
            return (role == Role::text || role == Role::entry) &&
                   calledBy(ear, object, "Display name");
        },
        80, trail);
    ASSERT_TRUE(field.has_value()) << "Tab never reached Display name:" << trail;

    // The field's first focus report and its first caret or selection event since the press;
    // Tab selects the field's text, so the second comes, a moment after the focus.
    std::optional<std::size_t> focus;
    std::optional<std::size_t> caretOrSelection;
    const auto read = [&] {
        focus.reset();
        caretOrSelection.reset();
        for (std::size_t index = window.lastPress(); index < ear.events().size(); ++index) {
            const atspi::Event& event = ear.events()[index];
            if (event.source != *field) {
                continue;
            }
            if (!focus && ((event.name == "object:state-changed:focused" && event.detail1 == 1) ||
                           event.name == "focus:")) {
                focus = index;
            }
            if (!caretOrSelection && (event.name == "object:text-caret-moved" ||
                                      event.name == "object:text-selection-changed")) {
                caretOrSelection = index;
            }
        }
        return focus.has_value() && caretOrSelection.has_value();
    };
    window.waitUntil(read);
    ASSERT_TRUE(focus.has_value()) << eventsOf(ear, window.lastPress(), *field);
    ASSERT_TRUE(caretOrSelection.has_value()) << "no caret or selection event from the field:"
                                              << eventsOf(ear, window.lastPress(), *field);
    EXPECT_LT(*focus, *caretOrSelection)
        << "the field's events, in order:" << eventsOf(ear, window.lastPress(), *field);
}

// A closed picker's value, read as Orca reads it, is its current choice, and follows the arrows
// that change it while it stays closed.
TEST(AccessibilityBus, APickerSaysItsValueAsOrcaReadsIt) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> picker = window.tabTo(
        [&](const Object& object) {
            return ear.role(object) == Role::comboBox && calledBy(ear, object, "Appearance");
        },
        40, trail);
    ASSERT_TRUE(picker.has_value()) << "Tab never reached the Appearance picker:" << trail;
    // The window's ground stores the light appearance.
    EXPECT_EQ(ear.comboBoxValue(*picker), "Light");

    // Down on the closed picker chooses the next appearance.
    window.press(kDown);
    EXPECT_TRUE(window.waitUntil([&] { return ear.comboBoxValue(*picker) == "Dark"; }))
        << "heard as \"" << ear.comboBoxValue(*picker) << "\" after Down";
}

// A card around a picker is heard as the picker's context: an ancestor of the focused choice
// carries the card's title or summary as its name or description.
TEST(AccessibilityBus, ACardsPickerHasTheCardAmongItsAncestors) {
    qtTestApplication();
    BusWindow window("statistics");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> choice = window.tabTo(
        [&](const Object& object) {
            const std::string name = ear.name(object);
            return name == "Net words" || name == "Gross words worked" ||
                   (name == "Metric" && ear.name(ear.parent(object)) != "Metric");
        },
        60, trail);
    ASSERT_TRUE(choice.has_value()) << "Tab never reached the daily output's Metric:" << trail;

    std::vector<std::string> heard;
    bool found = false;
    Object ancestor = ear.parent(*choice);
    for (int depth = 0; depth < 40 && ancestor.valid() && !found; ++depth) {
        const std::optional<Role> role = ear.role(ancestor);
        if (role == Role::application) {
            break;
        }
        for (const std::string& text : {ear.name(ancestor), ear.description(ancestor)}) {
            if (!text.empty()) {
                heard.push_back(text);
            }
            found = found || text.find("Daily output distribution") != std::string::npos ||
                    text.find("Daily output histogram") != std::string::npos;
        }
        ancestor = ear.parent(ancestor);
    }
    EXPECT_TRUE(found) << "the ancestors say: " << joined(heard);
}

// Down in the sidebar moves to the next hub's row, which is then the selected one and has the
// focus; the row left is no longer selected.
TEST(AccessibilityBus, TheSidebarsRowReachedByDownIsSelectedAndFocused) {
    qtTestApplication();
    BusWindow window("dashboard");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    const auto isDailyRow = [&](const Object& object) {
        return ear.role(object) == Role::listItem && ear.name(object) == "Daily";
    };
    std::optional<Object> row = ear.focusSince(0);
    std::string trail;
    if (!row || !isDailyRow(*row)) {
        row = window.tabTo(isDailyRow, 80, trail);
    }
    ASSERT_TRUE(row.has_value()) << "the focus never reached the sidebar's Daily row:" << trail;
    EXPECT_TRUE(ear.has(*row, State::selected));

    const std::optional<Object> next = window.pressForFocus(kDown);
    ASSERT_TRUE(next.has_value()) << "Down reported no focus";
    EXPECT_EQ(ear.name(*next), "Statistics");
    EXPECT_TRUE(ear.has(*next, State::selected)) << "the row Down reached is not selected";
    EXPECT_TRUE(ear.has(*next, State::focused));
    EXPECT_FALSE(ear.has(*row, State::selected)) << "the row left is still selected";
}

// The roles and names of an object's ancestors, for a failure to show where it stands.
std::string ancestry(AtspiListener& ear, const Object& object) {
    std::string out;
    Object ancestor = ear.parent(object);
    for (int depth = 0; depth < 40 && ancestor.valid(); ++depth) {
        const std::optional<Role> role = ear.role(ancestor);
        out += "\n  " + (role ? std::to_string(static_cast<int>(*role)) : std::string("?")) +
               " \"" + ear.name(ancestor) + "\"";
        if (role == Role::application) {
            break;
        }
        ancestor = ear.parent(ancestor);
    }
    return out;
}

// Each way into a page by the keys says which page it is, before or with the control the focus
// lands on: Return on the sidebar's row of a hub without tabs names the section, Return on a
// project's card names the project.
TEST(AccessibilityBus, ArrivingInAPageByTheKeysSaysWhichPage) {
    struct Way {
        const char* section;
        const char* start;  // where the writer presses Return, for a failure
        // Whether an object is where Return is pressed; the name the page must be heard by.
        std::function<bool(AtspiListener&, const Object&)> isStart;
        std::function<std::string(AtspiListener&, const Object&)> pageName;
    };
    const Way ways[] = {
        {"statistics", "the sidebar's Statistics row",
         [](AtspiListener& ear, const Object& object) {
             return ear.role(object) == Role::listItem && ear.name(object) == "Statistics";
         },
         [](AtspiListener&, const Object&) { return std::string("Statistics"); }},
        {"projects", "a project's card",
         [](AtspiListener& ear, const Object& object) {
             // A card is a button named by its project, over the title it shows.
             if (ear.role(object) != Role::pushButton) {
                 return false;
             }
             const std::string name = ear.name(object);
             for (int index = 0; index < ear.childCount(object) && index < 4; ++index) {
                 if (ear.name(ear.child(object, index)) == name) {
                     return true;
                 }
             }
             return false;
         },
         [](AtspiListener& ear, const Object& card) { return ear.name(card); }},
    };
    qtTestApplication();
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string("Return on ") + way.start);
        BusWindow window(way.section);
        ASSERT_EQ(window.failure(), "");
        AtspiListener& ear = window.ear();
        const auto isStart = [&](const Object& object) { return way.isStart(ear, object); };
        std::optional<Object> start = ear.focusSince(0);
        std::string trail;
        if (!start || !isStart(*start)) {
            start = window.tabTo(isStart, 80, trail);
        }
        ASSERT_TRUE(start.has_value()) << "Tab never reached it:" << trail;
        const std::string page = way.pageName(ear, *start);
        ASSERT_FALSE(page.empty());

        const std::optional<Object> arrived = window.pressForFocus(kReturn);
        ASSERT_TRUE(arrived.has_value()) << "Return reported no focus";
        const std::vector<std::string> heard = heardOnArrival(ear, *arrived);
        EXPECT_NE(std::find(heard.begin(), heard.end(), page), heard.end())
            << "heard as " << joined(heard) << "; never \"" << page << "\"; its ancestors:"
            << ancestry(ear, *arrived);
    }
}

// The hub's tab a writer reaches by the arrows is shown and heard as the selected one, and the
// tab left is not.
TEST(AccessibilityBus, AHubTabReachedByTheArrowsIsTheSelectedOne) {
    qtTestApplication();
    BusWindow window("settings");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> shown = window.tabTo(
        [&](const Object& object) { return ear.role(object) == Role::pageTab; }, 40, trail);
    ASSERT_TRUE(shown.has_value()) << "Tab never reached the hub's tabs:" << trail;
    EXPECT_EQ(ear.name(*shown), "Settings");
    EXPECT_TRUE(ear.has(*shown, State::selected)) << "the shown tab is not selected";

    const std::optional<Object> reached = window.pressForFocus(kRight);
    ASSERT_TRUE(reached.has_value()) << "Right reported no focus";
    EXPECT_EQ(ear.name(*reached), "Privacy");
    EXPECT_TRUE(window.waitUntil([&] { return ear.has(*reached, State::selected); }))
        << "the tab Right reached is not selected";
    EXPECT_FALSE(ear.has(*shown, State::selected)) << "the tab left is still selected";
}

// The post editor's formatting controls are heard inside a tool bar named "Formatting", which
// Tab passes in one press; Right moves the focus the screen reader follows to the next control.
TEST(AccessibilityBus, ThePostEditorsToolbarIsOneToolBarWalkedByTheArrows) {
    qtTestApplication();
    BusWindow window("profile");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> newPost = window.tabTo(
        [&](const Object& object) {
            return ear.role(object) == Role::pushButton && ear.name(object) == "New post";
        },
        60, trail);
    ASSERT_TRUE(newPost.has_value()) << "Tab never reached New post:" << trail;
    // The sheet opens with the focus in its title.
    const std::optional<Object> title = window.pressForFocus(kSpace);
    ASSERT_TRUE(title.has_value()) << "the post editor did not take the focus";

    const std::optional<Object> font = window.tabTo(
        [&](const Object& object) { return toolBarAround(ear, object).has_value(); }, 3, trail);
    ASSERT_TRUE(font.has_value()) << "Tab never reached the formatting toolbar:" << trail;
    EXPECT_TRUE(calledBy(ear, *font, "Font")) << ear.name(*font);
    EXPECT_EQ(ear.name(*toolBarAround(ear, *font)), "Formatting");

    const std::optional<Object> size = window.pressForFocus(kRight);
    ASSERT_TRUE(size.has_value()) << "Right reported no focus";
    EXPECT_TRUE(calledBy(ear, *size, "Size")) << ear.name(*size);
    const std::optional<Object> bold = window.pressForFocus(kRight);
    ASSERT_TRUE(bold.has_value()) << "Right reported no focus";
    EXPECT_EQ(ear.name(*bold), "Bold");
    EXPECT_EQ(ear.role(*bold), Role::pushButton);
    EXPECT_TRUE(toolBarAround(ear, *bold).has_value());

    // One Tab from the toolbar reaches the body.
    const std::optional<Object> body = window.pressForFocus(kTab);
    ASSERT_TRUE(body.has_value()) << "Tab reported no focus";
    EXPECT_FALSE(toolBarAround(ear, *body).has_value()) << ear.name(*body);
    EXPECT_EQ(ear.name(*body), "Body");
}


}  // namespace accessibility_bus_tests
}  // namespace
}  // namespace lexmoor::testing
