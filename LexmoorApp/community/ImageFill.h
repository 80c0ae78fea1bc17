#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QSize>

namespace lexmoor::app::community {

// `image` scaled to cover `size` while keeping its aspect ratio, centred, and cut to `shape`
// (in the same logical coordinates) with antialiased edges: a pixmap of `size` at
// `devicePixelRatio`, transparent outside the shape; a null one for a null image. Made once
// per image and size, so painting only copies it.
QPixmap aspectFilled(const QImage& image, QSize size, qreal devicePixelRatio,
                     const QPainterPath& shape);

}  // namespace lexmoor::app::community
