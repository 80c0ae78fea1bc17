#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "tracking/GlobalHotkeyRegistering.h"

namespace lexmoor::fakes {

// A hotkey that grabs nothing: it counts the grabs asked for and fires when the test says.
class FakeGlobalHotkey final : public GlobalHotkeyRegistering {
  public:
    struct Combination {
        std::uint16_t keyCode = 0;
        std::uint32_t carbonModifiers = 0;
        friend bool operator==(const Combination&, const Combination&) = default;
    };

    void setOnTrigger(Callback callback) override { onTrigger_ = std::move(callback); }
    bool isRegistered() const override { return registered.has_value(); }
    bool register_(std::uint16_t keyCode, std::uint32_t carbonModifiers) override {
        ++registerCalls;
        registered.reset();
        if (refuseGrabs) {
            return false;
        }
        registered = Combination{keyCode, carbonModifiers};
        return true;
    }
    void unregister() override { registered.reset(); }

    // A press, as the event thread would report it.
    void press() const {
        if (onTrigger_) {
            onTrigger_();
        }
    }

    bool refuseGrabs = false;
    int registerCalls = 0;
    std::optional<Combination> registered;

  private:
    Callback onTrigger_;
};

}  // namespace lexmoor::fakes
