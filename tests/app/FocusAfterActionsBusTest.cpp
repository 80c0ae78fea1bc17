// Where the focus goes, and what a screen reader hears, after an action that rebuilds or hides
// the control it was on, over the real accessibility bus (app/support/BusWindow.h): Start Sprint,
// and the project page's Add milestone.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/QtTestApplication.h"
#include "app/support/BusWindow.h"

namespace lexmoor::testing {
namespace {
namespace focus_after_actions {

using namespace accessibility_bus;

// AT-SPI's notification role (atspi-constants.h), which Orca speaks as it shows.
constexpr auto kNotification = static_cast<Role>(101);

bool isFocusReport(const atspi::Event& event) {
    return (event.name == "object:state-changed:focused" && event.detail1 == 1) ||
           event.name == "focus:";
}

// Start Sprint, pressed on the keys, hides the setup card: the focus goes to the running
// sprint's Finish, heard inside the running sprint, and never to the buddy sprints' username
// field further down, which the screen reader would say and the keys would type into.
TEST(FocusAfterActionsBus, StartSprintTakesTheFocusToTheRunningSprint) {
    qtTestApplication();
    BusWindow window("sprints");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> start = window.tabTo(
        [&](const Object& object) {
            return ear.role(object) == Role::pushButton && ear.name(object) == "Start Sprint";
        },
        40, trail);
    ASSERT_TRUE(start.has_value()) << "Tab never reached Start Sprint:" << trail;

    const std::optional<Object> focused = window.pressForFocus(kSpace);
    ASSERT_TRUE(focused.has_value()) << "no focus report after Start Sprint";
    EXPECT_EQ(ear.role(*focused), Role::pushButton);
    EXPECT_EQ(ear.name(*focused), "Finish");
    std::vector<std::string> around;
    bool inSprint = false;
    Object ancestor = ear.parent(*focused);
    for (int depth = 0; depth < 12 && ancestor.valid() && !inSprint; ++depth) {
        const std::string name = ear.name(ancestor);
        around.push_back(name);
        inSprint = name == "Focus sprint";
        ancestor = ear.parent(ancestor);
    }
    EXPECT_TRUE(inSprint) << "Finish's ancestors: " << joined(around);
    for (std::size_t index = window.lastPress(); index < ear.events().size(); ++index) {
        const atspi::Event& event = ear.events()[index];
        if (isFocusReport(event)) {
            EXPECT_NE(ear.name(event.source), "Friend's username")
                << "the focus went by the username field";
        }
    }
}

// Add milestone, pressed on the keys, keeps the focus in the emptied field for the next one,
// and the screen reader hears what was added.
TEST(FocusAfterActionsBus, AddMilestoneSaysWhatItAdded) {
    qtTestApplication();
    BusWindow window("projects");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> card =
        window.tabTo([&](const Object& object) { return ear.name(object) == "Alpha"; }, 20, trail);
    ASSERT_TRUE(card.has_value()) << "Tab never reached Alpha's card:" << trail;
    ASSERT_TRUE(window.pressForFocus(kSpace).has_value()) << "Alpha's page did not open";
    trail.clear();
    const std::optional<Object> field = window.tabTo(
        [&](const Object& object) {
            const std::optional<Role> role = ear.role(object);
            return (role == Role::text || role == Role::entry) &&
                   calledBy(ear, object, "Add milestone");
        },
        80, trail);
    ASSERT_TRUE(field.has_value()) << "Tab never reached the milestone field:" << trail;
    for (const char letter : std::string("draft")) {
        window.press(static_cast<std::uint32_t>(letter));
    }
    ASSERT_TRUE(window.waitUntil([&] { return ear.text(*field) == "draft"; }))
        << "typed \"" << ear.text(*field).value_or("?") << "\"";
    const std::optional<Object> add = window.pressForFocus(kTab);
    ASSERT_TRUE(add.has_value());
    ASSERT_EQ(ear.name(*add), "Add milestone");

    window.press(kSpace);
    const std::size_t from = window.lastPress();
    std::optional<std::size_t> focusAt;
    std::optional<std::size_t> noticeAt;
    EXPECT_TRUE(window.waitUntil([&] {
        for (std::size_t index = from; index < ear.events().size(); ++index) {
            const atspi::Event& event = ear.events()[index];
            if (!focusAt && isFocusReport(event) && calledBy(ear, event.source, "Add milestone") &&
                ear.role(event.source) != Role::pushButton) {
                focusAt = index;
            }
            if (!noticeAt && event.name == "object:state-changed:showing" && event.detail1 == 1 &&
                ear.role(event.source) == kNotification &&
                ear.name(event.source) == "Milestone draft added") {
                noticeAt = index;
            }
        }
        return focusAt.has_value() && noticeAt.has_value();
    })) << "the emptied field's focus heard: "
        << focusAt.has_value() << ", the notice heard: " << noticeAt.has_value();
    if (focusAt && noticeAt) {
        // The notice follows the focus report, which would cut it short.
        EXPECT_LT(*focusAt, *noticeAt);
    }
}

}  // namespace focus_after_actions
}  // namespace
}  // namespace lexmoor::testing
