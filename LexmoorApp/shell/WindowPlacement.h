#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace lexmoor::app {

// Where a window goes on a screen. `geometry` is the window's own area (what Qt's geometry()
// and setGeometry() speak of); `decorations` is what the window manager adds around it (title
// bar and borders); `available` is the screen's free area, without its panels. The answer is
// the window's own area again, such that the whole frame lies inside `available`: a window
// too large is shrunk to fit, never below `minimum`, then moved in by the least distance. A
// window that cannot fit even at its minimum keeps its top left edge in view, so its title
// bar can still be grabbed.
QRect fittedWindowGeometry(const QRect& geometry, const QMargins& decorations, const QSize& minimum,
                           const QRect& available);

// What a window manager's title bar and borders most likely take before the window is shown
// and its real frame is known; generous, so a window sized with it rarely needs a second fit.
inline constexpr QMargins kLikelyDecorations{4, 36, 4, 4};

}  // namespace lexmoor::app
