#include "design/GlassPanel.h"

#include <QPainter>
#include <QPainterPath>

#include "design/Theme.h"

namespace lexmoor::app::design {

GlassPanel::GlassPanel(int cornerRadius, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {}

void GlassPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(area, cornerRadius_, cornerRadius_);
    QColor fill = Qt::white;
    fill.setAlphaF(0.6f);
    painter.fillPath(path, fill);
    QColor border = Theme::charcoal();
    border.setAlphaF(0.08f);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

}  // namespace lexmoor::app::design
