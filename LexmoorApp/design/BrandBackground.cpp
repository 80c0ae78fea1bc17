#include "design/BrandBackground.h"

#include <QPainter>
#include <QRadialGradient>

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
    QPainter painter(this);
    paintBrandBackground(painter, QRectF(rect()), palette());
}

}  // namespace lexmoor::app::design
