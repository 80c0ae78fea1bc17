// What a screen reader hears of controls whose face alone would not say what they act on, over
// the real accessibility bus (app/support/BusWindow.h): a list's row buttons name their row, a
// Copy names what it copies, and a card's fields are heard inside the card.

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
namespace item_names_bus {

using namespace accessibility_bus;

// The goals page's first two Delete buttons, reached by Tab, each name their own goal.
TEST(ItemNamesBus, TwoGoalsDeletesNameTheirGoals) {
    qtTestApplication();
    BusWindow window("goals");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    const auto isDelete = [&](const Object& object) {
        return ear.role(object) == Role::pushButton && ear.name(object).starts_with("Delete");
    };
    std::string trail;
    const std::optional<Object> first = window.tabTo(isDelete, 40, trail);
    ASSERT_TRUE(first.has_value()) << "Tab never reached a goal's Delete:" << trail;
    const std::string firstName = ear.name(*first);
    const std::optional<Object> second = window.tabTo(isDelete, 10, trail);
    ASSERT_TRUE(second.has_value()) << "Tab never reached a second Delete:" << trail;
    EXPECT_EQ(firstName, "Delete Daily words goal of 500 words");
    EXPECT_EQ(ear.name(*second), "Delete Weekly words goal of 3,000 words");
    // The tooltip that says the same is not a second thing to hear.
    for (const Object& button : {*first, *second}) {
        const std::string description = ear.description(button);
        EXPECT_TRUE(description.empty() || description == ear.name(button)) << description;
    }
}

// Reached by Tab, a control is heard by the name and description given, inside the named
// group given (nothing: no group of that name is required).
TEST(ItemNamesBus, ControlsSayWhatTheyActOnAndWhereTheyAre) {
    struct Case {
        const char* section;
        Role role;
        const char* name;
        const char* description;  // null: not checked
        const char* group;        // null: not checked
    };
    const Case cases[] = {
        {"profile", Role::pushButton, "Copy writer card",
         "Puts the card on the clipboard as a picture", nullptr},
        {"sprints", Role::text, "Friend's username", nullptr, "Sprint with a friend"},
        {"sprints", Role::spinButton, "Friend sprint length", nullptr, "Sprint with a friend"},
        {"community", Role::text, "Friend's username", nullptr, "Accountability duo"},
        {"community", Role::pushButton, "Join challenge Weekly 10K", nullptr, "Challenges"},
        {"profile", Role::pushButton, "Write a post", nullptr, "Posts"},
        {"profile", Role::pushButton, "Delete post Harbour", "Delete post Harbour", "Posts"},
    };
    qtTestApplication();
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.section) + ": " + row.name);
        BusWindow window(row.section);
        ASSERT_EQ(window.failure(), "");
        AtspiListener& ear = window.ear();
        const auto wanted = [&](const Object& object) {
            std::optional<Role> role = ear.role(object);
            // A one-line field is a text or an entry, by the toolkit's version.
            if (role == Role::entry) {
                role = Role::text;
            }
            return role == row.role && calledBy(ear, object, row.name);
        };
        std::string trail;
        const std::optional<Object> reached = window.tabTo(wanted, 80, trail);
        ASSERT_TRUE(reached.has_value()) << "Tab never reached it:" << trail;
        if (row.description != nullptr) {
            EXPECT_EQ(ear.description(*reached), row.description);
        }
        if (row.group != nullptr) {
            const std::vector<std::string> heard = heardOnArrival(ear, *reached);
            EXPECT_NE(std::find(heard.begin(), heard.end(), row.group), heard.end())
                << "heard as " << joined(heard);
        }
    }
}

}  // namespace item_names_bus
}  // namespace
}  // namespace lexmoor::testing
