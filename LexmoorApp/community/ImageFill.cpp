#include "community/ImageFill.h"

#include <QPainter>
#include <cmath>

namespace lexmoor::app::community {

QPixmap aspectFilled(const QImage& image, QSize size, qreal devicePixelRatio,
                     const QPainterPath& shape) {
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    const QSize target(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    const QImage scaled =
        image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QPoint offset((scaled.width() - target.width()) / 2,
                        (scaled.height() - target.height()) / 2);

    QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(devicePixelRatio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, Qt::black);
    // The shape's coverage becomes the picture's alpha: an antialiased cut, which a clip path
    // on the raster engine would not give.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), scaled,
                      QRectF(QPointF(offset), QSizeF(target)));
    painter.end();
    return QPixmap::fromImage(std::move(canvas));
}

}  // namespace lexmoor::app::community
