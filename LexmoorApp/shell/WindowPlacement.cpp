#include "shell/WindowPlacement.h"

#include <algorithm>

namespace lexmoor::app {

namespace {

// The frame's start along one axis: inside [roomStart, roomStart + roomLength) when it fits,
// else at roomStart.
int within(int start, int length, int roomStart, int roomLength) {
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

QRect fittedWindowGeometry(const QRect& geometry, const QMargins& decorations, const QSize& minimum,
                           const QRect& available) {
    if (!available.isValid()) {
        return geometry;
    }
    const int aroundX = decorations.left() + decorations.right();
    const int aroundY = decorations.top() + decorations.bottom();
    const int width =
        std::max(std::min(geometry.width(), available.width() - aroundX), minimum.width());
    const int height =
        std::max(std::min(geometry.height(), available.height() - aroundY), minimum.height());
    const int frameX = within(geometry.x() - decorations.left(), width + aroundX, available.x(),
                              available.width());
    const int frameY = within(geometry.y() - decorations.top(), height + aroundY, available.y(),
                              available.height());
    return {frameX + decorations.left(), frameY + decorations.top(), width, height};
}

}  // namespace lexmoor::app
