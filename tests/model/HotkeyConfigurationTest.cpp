#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/HotkeyConfiguration.h"
#include "model/Json.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

HotkeyConfiguration controlShiftK() {
    return HotkeyConfiguration{
        40, HotkeyConfiguration::modifierControl | HotkeyConfiguration::modifierShift,
        "\u2303\u21E7K", true};
}

TEST(HotkeyConfiguration, ModifierBits) {
    EXPECT_EQ(HotkeyConfiguration::modifierCommand, 256u);
    EXPECT_EQ(HotkeyConfiguration::modifierShift, 512u);
    EXPECT_EQ(HotkeyConfiguration::modifierOption, 2048u);
    EXPECT_EQ(HotkeyConfiguration::modifierControl, 4096u);
    EXPECT_EQ(HotkeyConfiguration::modifierCommand | HotkeyConfiguration::modifierOption, 2304u);
}

TEST(HotkeyConfiguration, JsonRoundTrip) {
    const HotkeyConfiguration hotkey = controlShiftK();
    const std::string text = json::encodeText(hotkey);
    // Keys come out sorted, like every object of ours.
    EXPECT_EQ(text,
              "{\"carbonModifiers\":4608,\"display\":\"\u2303\u21E7K\",\"enabled\":true,"
              "\"keyCode\":40}");
    EXPECT_EQ(json::decodeText<HotkeyConfiguration>(text), hotkey);

    HotkeyConfiguration disabled = hotkey;
    disabled.enabled = false;
    const auto readBack = json::decodeText<HotkeyConfiguration>(json::encodeText(disabled));
    EXPECT_FALSE(readBack.enabled);
    EXPECT_EQ(readBack, disabled);

    const auto widest = HotkeyConfiguration{65535, 4294967295u, "", true};
    EXPECT_EQ(json::decodeText<HotkeyConfiguration>(json::encodeText(widest)), widest);
}

TEST(HotkeyConfiguration, RejectsMissingKeysAndValuesThatDoNotFit) {
    const char* const texts[] = {
        R"({"carbonModifiers":4608,"display":"K","enabled":true})",
        R"({"keyCode":40,"display":"K","enabled":true})",
        R"({"keyCode":40,"carbonModifiers":4608,"enabled":true})",
        R"({"keyCode":40,"carbonModifiers":4608,"display":"K"})",
        R"({"keyCode":40,"carbonModifiers":4608,"display":null,"enabled":true})",
        R"({"keyCode":65536,"carbonModifiers":4608,"display":"K","enabled":true})",
        R"({"keyCode":-1,"carbonModifiers":4608,"display":"K","enabled":true})",
        R"({"keyCode":40.5,"carbonModifiers":4608,"display":"K","enabled":true})",
        R"({"keyCode":40,"carbonModifiers":4294967296,"display":"K","enabled":true})",
        R"({"keyCode":40,"carbonModifiers":-256,"display":"K","enabled":true})",
        R"({"keyCode":40,"carbonModifiers":4608,"display":7,"enabled":true})",
        R"({"keyCode":40,"carbonModifiers":4608,"display":"K","enabled":1})",
        R"({"keyCode":true,"carbonModifiers":4608,"display":"K","enabled":true})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(json::decodeText<HotkeyConfiguration>(text), LexmoorError);
    }
}

TEST(HotkeyConfiguration, EqualityAndHashCoverEveryField) {
    const HotkeyConfiguration base = controlShiftK();
    const std::hash<HotkeyConfiguration> hash;
    EXPECT_EQ(base, controlShiftK());
    EXPECT_EQ(hash(base), hash(controlShiftK()));

    HotkeyConfiguration changed[4] = {base, base, base, base};
    changed[0].keyCode = 41;
    changed[1].carbonModifiers |= HotkeyConfiguration::modifierCommand;
    changed[2].display = "\u2303\u21E7L";
    changed[3].enabled = false;
    for (const auto& other : changed) {
        EXPECT_NE(base, other);
        EXPECT_NE(hash(base), hash(other));
    }
}

}  // namespace
}  // namespace lexmoor
