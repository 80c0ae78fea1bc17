#pragma once

class QWidget;

namespace lexmoor::app {

// Qt writes _NET_WM_ICON for a window icon but leaves the last one in place when the icon
// becomes none, so taskbars would keep showing it. This removes it from `window` on X11;
// elsewhere, or before the window exists natively, it does nothing.
void clearX11WindowIcon(QWidget& window);

}  // namespace lexmoor::app
