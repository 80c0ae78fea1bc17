#include "design/BrandBackground.h"

#include <QPainter>
#include <QRadialGradient>

#include "design/Theme.h"

namespace lexmoor::app::design {

BrandBackground::BrandBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrandBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cream());
    // One faint warm glow at the top left.
    QColor glow = Theme::ember();
    glow.setAlphaF(0.10f);
    QRadialGradient gradient(QPointF(width() * 0.15, height() * 0.1), width() * 0.6);
    gradient.setColorAt(0, glow);
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), gradient);
}

}  // namespace lexmoor::app::design
