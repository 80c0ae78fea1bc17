#include "design/QuorvaneMark.h"

#include <QPainter>
#include <QPixmap>

#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

ShadowStyle markShadow(qreal side) {
    QColor colour = Theme::ember();
    colour.setAlphaF(0.35f);
    return {colour, side * 0.18, QPointF(0, side * 0.06)};
}

}  // namespace

QuorvaneMark::QuorvaneMark(int side, QWidget* parent) : QWidget(parent), side_(side) {
    const QMargins around = margins(side);
    setFixedSize(side + around.left() + around.right(), side + around.top() + around.bottom());
    setAttribute(Qt::WA_TranslucentBackground);
}

QMargins QuorvaneMark::margins(int side) {
    return shadowMargins(markShadow(side));
}

QRect QuorvaneMark::tileRect() const {
    const QMargins around = margins(side_);
    return QRect(around.left(), around.top(), side_, side_);
}

void QuorvaneMark::paint(QPainter& painter, const QRectF& tile, bool withShadow) {
    const qreal side = std::min(tile.width(), tile.height());
    const qreal radius = side * 0.26;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (withShadow) {
        paintShadow(painter, tile, radius, markShadow(side));
    }
    painter.fillPath(continuousRoundedRect(tile, radius), Theme::brandGradient());
    const qreal box = SymbolCatalogue::boxForFont(side * 0.46);
    SymbolCatalogue::paint(painter, SymbolCatalogue::flameFill,
                           QRectF(tile.center() - QPointF(box / 2, box / 2), QSizeF(box, box)),
                           Qt::white);
    painter.restore();
}

QPixmap QuorvaneMark::picture(int side, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, side, side), false);
    return pixmap;
}

void QuorvaneMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(tileRect()), true);
}

}  // namespace lexmoor::app::design
