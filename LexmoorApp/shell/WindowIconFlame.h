#pragma once

#include "analytics/FlameState.h"

namespace lexmoor::app {

// The flame drawn into the dashboard window's icon, the taskbar's counterpart of the live
// flame. The default draws nothing.
class WindowIconFlame {
  public:
    virtual ~WindowIconFlame() = default;

    // The current flame; drawn only while `dashboardOpen` (no window, no icon to draw into).
    virtual void update(const FlameState&, bool /*dashboardOpen*/) {}
    // Forgets what was last drawn and restores the default icon, so the next update draws at
    // once.
    virtual void reset() {}
};

}  // namespace lexmoor::app
