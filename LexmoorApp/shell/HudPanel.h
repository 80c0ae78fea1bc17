#pragma once

namespace lexmoor::app {

// The floating heads-up panel. The default shows nothing.
class HudPanel {
  public:
    virtual ~HudPanel() = default;

    virtual void update(bool /*visible*/) {}
    virtual bool isVisible() const { return false; }
    virtual void hide() {}
};

}  // namespace lexmoor::app
