#pragma once

#include <optional>
#include <vector>

#include "live/ScreenProviding.h"

namespace lexmoor::fakes {

// Screens plugged in and out by the test; each change signals, as the desktop's would.
class FakeScreenProvider final : public app::ScreenProviding {
  public:
    explicit FakeScreenProvider(std::optional<app::ScreenArea> primary = std::nullopt) {
        setScreens(primary ? std::vector<app::ScreenArea>{*primary}
                           : std::vector<app::ScreenArea>{});
    }

    // The first screen is the primary one.
    void setScreens(std::vector<app::ScreenArea> screens) {
        screens_ = std::move(screens);
        Q_EMIT screensChanged();
    }

    std::optional<app::ScreenArea> primaryScreen() const override {
        if (screens_.empty()) {
            return std::nullopt;
        }
        return screens_.front();
    }
    std::vector<QRect> availableAreas() const override {
        std::vector<QRect> areas;
        for (const app::ScreenArea& screen : screens_) {
            areas.push_back(screen.available);
        }
        return areas;
    }

  private:
    std::vector<app::ScreenArea> screens_;
};

}  // namespace lexmoor::fakes
