#pragma once

#include <functional>

namespace lexmoor::app {

// The writing island at the top centre of the primary screen. The default shows nothing.
class WritingIsland {
  public:
    virtual ~WritingIsland() = default;

    virtual void setSprintActive(bool /*active*/) {}
    virtual void show() {}
    // When visible: orders the panel out, marks it hidden and forgets its last frame.
    virtual void hide() {}
    virtual bool isVisible() const { return false; }
    // Run, on the main thread, when the island is clicked.
    virtual void setOnOpenDashboard(std::function<void()>) {}
};

}  // namespace lexmoor::app
