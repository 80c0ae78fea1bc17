#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <cmath>
#include <functional>

namespace lexmoor::testing {

// `paint` drawn into a transparent premultiplied image of `size` points at `scale` pixels a
// point, as a widget of that size on such a screen: alpha probes read only what it paints.
inline QImage renderAt(QSize size, qreal scale, const std::function<void(QPainter&)>& paint) {
    QImage image(static_cast<int>(std::ceil(size.width() * scale)),
                 static_cast<int>(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The image over an opaque dark ground, as the card shows its effects: for looking at.
inline QImage overDark(const QImage& image) {
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(QColor::fromRgbF(0.10f, 0.09f, 0.09f));
    QPainter painter(&result);
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

// The pixel under a point given in points.
inline QColor pixelAtPoint(const QImage& image, qreal x, qreal y) {
    const qreal scale = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(std::floor(x * scale)),
                            static_cast<int>(std::floor(y * scale)));
}

inline int alphaAtPoint(const QImage& image, qreal x, qreal y) {
    return pixelAtPoint(image, x, y).alpha();
}

}  // namespace lexmoor::testing
