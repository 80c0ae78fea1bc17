#include "design/QuorvaneMark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "design/Theme.h"

namespace lexmoor::app::design {

QuorvaneMark::QuorvaneMark(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

void QuorvaneMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, Theme::ember());
    gradient.setColorAt(1, Theme::gold());
    QPainterPath path;
    path.addRoundedRect(tile, tile.width() * 0.24, tile.height() * 0.24);
    painter.fillPath(path, gradient);
    // A plain flame stand-in until the symbol font draws one: a white drop.
    const QPointF centre = tile.center();
    const double unit = tile.width() / 8;
    QPainterPath flame;
    flame.moveTo(centre.x(), centre.y() - 2.4 * unit);
    flame.cubicTo(centre.x() + 2.2 * unit, centre.y() - 0.4 * unit, centre.x() + 1.6 * unit,
                  centre.y() + 2.2 * unit, centre.x(), centre.y() + 2.2 * unit);
    flame.cubicTo(centre.x() - 1.6 * unit, centre.y() + 2.2 * unit, centre.x() - 2.2 * unit,
                  centre.y() - 0.4 * unit, centre.x(), centre.y() - 2.4 * unit);
    painter.fillPath(flame, Qt::white);
}

}  // namespace lexmoor::app::design
