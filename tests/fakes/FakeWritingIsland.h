#pragma once

#include <functional>
#include <utility>

#include "shell/WritingIsland.h"

namespace lexmoor::fakes {

class FakeWritingIsland final : public app::WritingIsland {
  public:
    void setSprintActive(bool active) override { sprintActive = active; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
    void setOnOpenDashboard(std::function<void()> action) override {
        onOpenDashboard = std::move(action);
    }

    bool sprintActive = false;
    bool visible = false;
    std::function<void()> onOpenDashboard;
};

}  // namespace lexmoor::fakes
