#pragma once

#include <optional>

#include "shell/WindowIconFlame.h"

namespace lexmoor::fakes {

class FakeWindowIconFlame final : public app::WindowIconFlame {
  public:
    void update(const FlameState& state, bool dashboardOpen) override {
        ++updates;
        last = state;
        lastDashboardOpen = dashboardOpen;
    }
    void reset() override { ++resets; }

    int updates = 0;
    int resets = 0;
    std::optional<FlameState> last;
    bool lastDashboardOpen = false;
};

}  // namespace lexmoor::fakes
