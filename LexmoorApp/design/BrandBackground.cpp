#include "design/BrandBackground.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

void glow(QPainter& painter, const QRectF& rect, QPointF centre, QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    QRadialGradient gradient(centre, 700);
    gradient.setColorAt(0, colour);
    QColor clear = colour;
    clear.setAlpha(0);
    gradient.setColorAt(1, clear);
    painter.fillRect(rect, gradient);
}

}  // namespace

void paintBrandBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    painter.fillRect(rect, palette.color(QPalette::Window));
    glow(painter, rect, rect.topRight(), Theme::ember(), 0.10);
    glow(painter, rect, rect.bottomLeft(), Theme::gold(), 0.06);
}

BrandBackground::BrandBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrandBackground::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                       static_cast<int>(std::ceil(height() * ratio)));
    const QRgb window = palette().color(QPalette::Window).rgba();
    if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio ||
        pictureWindow_ != window) {
        // Opaque pixels: copied into the window without blending.
        picture_ = QImage(pixels, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        pictureWindow_ = window;
        if (!picture_.isNull()) {
            QPainter layer(&picture_);
            paintBrandBackground(layer, QRectF(rect()), palette());
        }
    }
    QPainter painter(this);
    if (picture_.isNull()) {
        paintBrandBackground(painter, QRectF(rect()), palette());
        return;
    }
    // The painter is clipped to the region being repainted, so only that much is copied.
    painter.drawImage(QPointF(0, 0), picture_);
}

}  // namespace lexmoor::app::design
