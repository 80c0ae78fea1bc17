// What a screen reader hears of a field that refuses its text, over the real accessibility bus:
// the signed-in window runs in a child process with an AT-SPI bus of its own
// (app/support/BusWindow.h), with the form open, and the test types into the field by real keys.

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/BusWindow.h"

namespace lexmoor::testing {
namespace {

using namespace accessibility_bus;

constexpr std::uint32_t kPeriod = 0x2e;
constexpr std::uint32_t kOne = 0x31;
constexpr std::uint32_t kFive = 0x35;
constexpr std::uint32_t kX = 0x78;
constexpr std::uint32_t kUp = 0xff52;

// The first notice shown since event `from` (a notification's showing), if any.
std::optional<std::size_t> noticeSince(AtspiListener& ear, std::size_t from) {
    for (std::size_t index = from; index < ear.events().size(); ++index) {
        const atspi::Event& event = ear.events()[index];
        if (event.name == "object:state-changed:showing" && event.detail1 == 1 &&
            ear.role(event.source) == Role::notification) {
            return index;
        }
    }
    return std::nullopt;
}

// Each refusing form's field says its word as a notice a screen reader speaks: once typing
// pauses on refused text, on Return in the field (whether its form's button is held or not),
// and on Tab away, after the focus report of the control Tab reached. The words are the field's
// own, as its description gives them when the focus comes back.
TEST(RefusalSpeechBus, EachRefusingFieldSaysItsWordOnTheBus) {
    qtTestApplication();
    const struct {
        const char* name;
        const char* section;
        const char* sheet;
        // A picker to set first, and its value then: the field shows only for that choice.
        const char* picker;
        const char* choice;
        const char* field;
        std::vector<std::uint32_t> typed;
        // How the field's word begins (a session's range, a goal's lowest are the form's own).
        std::string words;
    } cases[] = {
        {"Add manual entry's Hours",
         "sessions",
         "manual-entry",
         "",
         "",
         "Hours",
         {kOne, kPeriod, kFive},
         "Enter whole hours, 0 to 24"},
        {"a new goal's target",
         "goals",
         "new-goal",
         "",
         "",
         "Target",
         {kX},
         "Enter a whole number of words"},
        {"the session detail's Active minutes",
         "sessions",
         "session-detail",
         "",
         "",
         "Active minutes",
         {kX},
         "Enter "},
        {"Reports' year",
         "reports",
         "",
         "Report",
         "Yearly",
         "Year",
         {kX},
         "Enter a year, 2000 to 2100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("QUORVANE_BUS_SHEET", c.sheet);
        BusWindow window(c.section);
        qunsetenv("QUORVANE_BUS_SHEET");
        ASSERT_EQ(window.failure(), "");
        AtspiListener& ear = window.ear();
        std::string trail;
        if (*c.picker != '\0') {
            const std::optional<Object> picker = window.tabTo(
                [&](const Object& object) { return calledBy(ear, object, c.picker); }, 30, trail);
            ASSERT_TRUE(picker.has_value()) << "Tab never reached " << c.picker << ":" << trail;
            for (int press = 0; press < 6 && ear.comboBoxValue(*picker) != c.choice; ++press) {
                const std::string before = ear.comboBoxValue(*picker);
                window.press(kDown);
                window.waitUntil([&] { return ear.comboBoxValue(*picker) != before; });
            }
            ASSERT_EQ(ear.comboBoxValue(*picker), c.choice);
        }
        const std::optional<Object> field = window.tabTo(
            [&](const Object& object) { return calledBy(ear, object, c.field); }, 30, trail);
        ASSERT_TRUE(field.has_value()) << "Tab never reached " << c.field << ":" << trail;

        const std::size_t typed = ear.events().size();
        for (const std::uint32_t key : c.typed) {
            window.press(key);
        }
        std::optional<std::size_t> notice;
        ASSERT_TRUE(window.waitUntil([&] {
            return (notice = noticeSince(ear, typed)).has_value();
        })) << "nothing said once typing paused";
        // The words a screen reader hears with the field when the focus comes back.
        const std::string words = ear.description(*field);
        EXPECT_EQ(words.substr(0, c.words.size()), c.words);
        EXPECT_EQ(ear.name(ear.events()[*notice].source), words);

        window.press(kReturn);
        const std::size_t returned = window.lastPress();
        ASSERT_TRUE(window.waitUntil([&] {
            return (notice = noticeSince(ear, returned)).has_value();
        })) << "nothing said on Return";
        EXPECT_EQ(ear.name(ear.events()[*notice].source), words);

        const std::optional<Object> next = window.pressForFocus(kTab);
        ASSERT_TRUE(next.has_value());
        const std::size_t tabbed = window.lastPress();
        ASSERT_TRUE(window.waitUntil([&] {
            return (notice = noticeSince(ear, tabbed)).has_value();
        })) << "nothing said on leaving by Tab";
        EXPECT_EQ(ear.name(ear.events()[*notice].source), words);
        // After the report of where the focus went, which a screen reader says first.
        std::optional<std::size_t> focus;
        for (std::size_t index = tabbed; index < *notice; ++index) {
            const atspi::Event& event = ear.events()[index];
            if (event.source == *next &&
                (event.name == "focus:" ||
                 (event.name == "object:state-changed:focused" && event.detail1 == 1))) {
                focus = index;
            }
        }
        if (!focus) {
            std::string heard;
            for (std::size_t index = tabbed; index < ear.events().size(); ++index) {
                heard += "\n  " + atspi::describe(ear.events()[index]) + " " +
                         ear.name(ear.events()[index].source);
            }
            ADD_FAILURE() << "the notice came before the focus report of " << ear.name(*next) << ":"
                          << heard;
        }
    }
}

// Return in a field of a form held by another field's refusal says that refusal where the writer
// is, and the focus stays: in the detail of the session in progress, the Start moved a month on
// leaves the session no time for its recorded active minutes, so Active minutes refuses them
// and Save is held; Return in the Start says the Active minutes' word, as its description gives
// it.
TEST(RefusalSpeechBus, ReturnHeldByAnotherFieldSaysItsWord) {
    qtTestApplication();
    qputenv("QUORVANE_BUS_SHEET", "session-detail");
    BusWindow window("sessions");
    qunsetenv("QUORVANE_BUS_SHEET");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    std::string trail;
    const std::optional<Object> start = window.tabTo(
        [&](const Object& object) { return calledBy(ear, object, "Start"); }, 30, trail);
    ASSERT_TRUE(start.has_value()) << "Tab never reached Start:" << trail;
    // Its first part, the month, a step on.
    const std::optional<std::string> opened = ear.text(*start);
    window.press(kUp);
    ASSERT_TRUE(window.waitUntil([&] { return ear.text(*start) != opened; }))
        << "the Start stayed at " << opened.value_or("");

    window.press(kReturn);
    const std::size_t returned = window.lastPress();
    std::optional<std::size_t> notice;
    ASSERT_TRUE(window.waitUntil([&] { return (notice = noticeSince(ear, returned)).has_value(); }))
        << "nothing said on Return in the Start";
    const std::string said = ear.name(ear.events()[*notice].source);
    EXPECT_TRUE(said.starts_with("Enter ")) << said;
    window.settle();
    EXPECT_TRUE(ear.has(*start, State::focused)) << "the focus left the Start";
    const std::optional<Object> moved = ear.focusSince(returned);
    EXPECT_TRUE(!moved || *moved == *start) << "the focus went to " << ear.name(*moved);

    const std::optional<Object> minutes = window.tabTo(
        [&](const Object& object) { return calledBy(ear, object, "Active minutes"); }, 30, trail);
    ASSERT_TRUE(minutes.has_value()) << "Tab never reached Active minutes:" << trail;
    EXPECT_EQ(ear.description(*minutes), said);
}

}  // namespace
}  // namespace lexmoor::testing
