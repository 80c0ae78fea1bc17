#pragma once

#include <memory>

class QWidget;

namespace lexmoor::app {

// What the floating panels ask of the desktop beyond Qt's window flags: to stand on every
// desktop and stay out of the taskbar and the pager, and whether a compositor blends their
// translucent corners. The X11 form is linux/X11PanelHints. This base is the stand-in where
// there is no X11: it asks nothing and assumes a compositor, as every Wayland desktop has one.
// Main thread only.
class PanelDesktopHints {
  public:
    virtual ~PanelDesktopHints() = default;

    // Before each show, while `panel` is off screen (a window manager forgets these hints when
    // a window is withdrawn).
    virtual void prepare(QWidget& /*panel*/) {}
    // Whether a compositing manager runs now; asked at each show, as one may start or stop.
    virtual bool compositing() const { return true; }

    // The X11 hints when the application runs on X11, else the stand-in.
    static std::shared_ptr<PanelDesktopHints> forApplication();
};

}  // namespace lexmoor::app
