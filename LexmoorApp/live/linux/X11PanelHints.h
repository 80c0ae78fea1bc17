#pragma once

#include <cstdint>

#include "live/PanelDesktopHints.h"

struct xcb_connection_t;

namespace lexmoor::app {

// The panels' hints through xcb on the application's own connection: _NET_WM_DESKTOP
// 0xFFFFFFFF and the STICKY, SKIP_TASKBAR, SKIP_PAGER and ABOVE states, written on the
// withdrawn window so the window manager reads them when it maps it (Qt keeps states it finds
// there); a compositor is one that owns the _NET_WM_CM_S0 selection.
class X11PanelHints final : public PanelDesktopHints {
  public:
    explicit X11PanelHints(xcb_connection_t* connection) : connection_(connection) {}

    void prepare(QWidget& panel) override;
    bool compositing() const override;

  private:
    std::uint32_t atom(const char* name) const;

    xcb_connection_t* connection_;
};

}  // namespace lexmoor::app
