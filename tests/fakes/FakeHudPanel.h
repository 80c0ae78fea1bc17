#pragma once

#include "shell/HudPanel.h"

namespace lexmoor::fakes {

class FakeHudPanel final : public app::HudPanel {
  public:
    void update(bool shown) override { visible = shown; }
    bool isVisible() const override { return visible; }
    void hide() override {
        visible = false;
        ++hides;
    }

    bool visible = false;
    int hides = 0;
};

}  // namespace lexmoor::fakes
