#include "tracking/linux/GlobalHotkey.h"

#include <gtest/gtest.h>

#include <memory>

#include "fakes/RecordingExecutor.h"
#include "model/HotkeyConfiguration.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"

namespace lexmoor {
namespace {

using testing::Reports;
using testing::TestXClient;

constexpr std::uint32_t kKeysymK = 0x6b;
constexpr std::uint32_t kKeysymJ = 0x6a;
constexpr std::uint32_t kKeysymF5 = 0xffc2;
constexpr std::uint32_t kKeysymControlL = 0xffe3;
constexpr std::uint32_t kKeysymShiftL = 0xffe1;
constexpr std::uint32_t kKeysymNumLock = 0xff7f;
constexpr std::uint32_t kControlShift =
    HotkeyConfiguration::modifierControl | HotkeyConfiguration::modifierShift;
constexpr std::uint16_t kXControlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

// Keeps what the hotkey posts, like the application's event loop, and lets the test wait for
// the posts that come from the event thread.
class WaitingExecutor final : public MainThreadExecutor {
  public:
    void post(Callback callback) override {
        recorded.post(std::move(callback));
        posts.add(0);
    }
    fakes::RecordingExecutor recorded;
    Reports<int> posts;
};

class ConcurrencyGlobalHotkey : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        const auto found = testing::PlatformHarness::instance().display(reason);
        if (!found) {
            FAIL() << reason;
        }
        x_ = std::make_unique<TestXClient>(*found);
        ASSERT_TRUE(x_->connected());
        hotkey_ = std::make_unique<GlobalHotkey>(executor_, *found);
        hotkey_->setOnTrigger([this] { ++triggered_; });
    }

    // Both variants of every keycode of the combination, as another client would try them.
    bool anotherClientCanGrab(std::uint32_t keysym, std::uint16_t modifiers) {
        const auto keycode = x_->keycodeFor(keysym);
        if (!x_->grabKey(keycode, modifiers)) {
            return false;
        }
        x_->ungrabKey(keycode, modifiers);
        return true;
    }

    void typeControlShift(std::uint32_t keysym) {
        const auto control = x_->keycodeFor(kKeysymControlL);
        const auto shift = x_->keycodeFor(kKeysymShiftL);
        const auto key = x_->keycodeFor(keysym);
        x_->press(control);
        x_->press(shift);
        x_->tap(key);
        x_->release(shift);
        x_->release(control);
    }

    const std::shared_ptr<WaitingExecutor> executor_ = std::make_shared<WaitingExecutor>();
    std::unique_ptr<TestXClient> x_;
    std::unique_ptr<GlobalHotkey> hotkey_;
    int triggered_ = 0;
};

TEST_F(ConcurrencyGlobalHotkey, PressCallsOnTriggerOnceOnTheMainExecutorWhateverNumLock) {
    ASSERT_TRUE(hotkey_->register_(kKeysymK, kControlShift));
    EXPECT_TRUE(hotkey_->isRegistered());
    const std::uint16_t numLock = x_->numLockMask();
    ASSERT_NE(numLock, 0);

    std::size_t expected = 0;
    for (const bool numLockOn : {false, true}) {
        SCOPED_TRACE(numLockOn ? "NumLock on" : "NumLock off");
        if (((x_->modifierState() & numLock) != 0) != numLockOn) {
            x_->tap(x_->keycodeFor(kKeysymNumLock));
        }
        ASSERT_EQ((x_->modifierState() & numLock) != 0, numLockOn);

        typeControlShift(kKeysymK);
        ++expected;
        ASSERT_TRUE(executor_->posts.waitFor(expected));
        x_->sync();
        EXPECT_EQ(executor_->posts.size(), expected);
        EXPECT_EQ(triggered_, static_cast<int>(expected) - 1) << "called only on the main thread";
        executor_->recorded.runAll();
        EXPECT_EQ(triggered_, static_cast<int>(expected));
    }
    if ((x_->modifierState() & numLock) != 0) {
        x_->tap(x_->keycodeFor(kKeysymNumLock));
    }
}

TEST_F(ConcurrencyGlobalHotkey, CombinationHeldElsewhereFailsAndLeavesNothingGrabbed) {
    const std::uint16_t numLock = x_->numLockMask();
    ASSERT_NE(numLock, 0);
    const auto key = x_->keycodeFor(kKeysymJ);
    // Another client holds only the NumLock variant: the others must not stay grabbed.
    ASSERT_TRUE(x_->grabKey(key, kXControlShift | numLock));

    EXPECT_FALSE(hotkey_->register_(kKeysymJ, kControlShift));
    EXPECT_FALSE(hotkey_->isRegistered());
    for (const std::uint16_t variant : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK},
                                        static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK)}) {
        SCOPED_TRACE(variant);
        EXPECT_TRUE(anotherClientCanGrab(kKeysymJ, kXControlShift | variant));
    }

    x_->ungrabKey(key, kXControlShift | numLock);
    EXPECT_TRUE(hotkey_->register_(kKeysymJ, kControlShift));
    EXPECT_FALSE(anotherClientCanGrab(kKeysymJ, kXControlShift));
}

TEST_F(ConcurrencyGlobalHotkey, RegisteringAgainReplacesTheCombination) {
    ASSERT_TRUE(hotkey_->register_(kKeysymK, kControlShift));
    ASSERT_TRUE(hotkey_->register_(kKeysymF5, HotkeyConfiguration::modifierControl));
    EXPECT_TRUE(anotherClientCanGrab(kKeysymK, kXControlShift));
    EXPECT_FALSE(anotherClientCanGrab(kKeysymF5, XCB_MOD_MASK_CONTROL));

    hotkey_->unregister();
    hotkey_->unregister();
    EXPECT_FALSE(hotkey_->isRegistered());
    EXPECT_TRUE(anotherClientCanGrab(kKeysymF5, XCB_MOD_MASK_CONTROL));
}

TEST_F(ConcurrencyGlobalHotkey, OnlyUnknownModifierBitsFail) {
    struct Case {
        std::uint32_t modifiers;
        bool registers;
    };
    const Case cases[] = {
        {HotkeyConfiguration::modifierCommand, true},
        {HotkeyConfiguration::modifierOption | HotkeyConfiguration::modifierShift, true},
        {0, true},
        {1024, false},  // Carbon's caps-lock bit is not a hotkey modifier here
        {kControlShift | 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        EXPECT_EQ(hotkey_->register_(kKeysymF5, c.modifiers), c.registers);
        EXPECT_EQ(hotkey_->isRegistered(), c.registers);
    }
}

}  // namespace
}  // namespace lexmoor
