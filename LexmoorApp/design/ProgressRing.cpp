#include "design/ProgressRing.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "design/ControlPainting.h"
#include "design/Format.h"

namespace lexmoor::app::design {

namespace {

// The arc never vanishes: anything at or below a thousandth (NaN too) is the dot at the top.
qreal heldArc(double fraction) {
    if (!(fraction > 0.001)) {
        return 0.001;
    }
    return fraction > 1 ? 1.0 : fraction;
}

}  // namespace

ProgressRing::ProgressRing(double fraction, qreal lineWidth, const QColor& /*tint*/,
                           QWidget* parent)
    : QWidget(parent),
      fraction_(fraction),
      lineWidth_(std::isfinite(lineWidth) && lineWidth > 0 ? lineWidth : 0) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    arc_.setDuration(400);
    arc_.setEasingCurve(controls::easeInOut());
    arc_.setStartValue(heldArc(fraction));
    arc_.setEndValue(heldArc(fraction));
    connect(&arc_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

qreal ProgressRing::arc() const {
    return arc_.state() == QAbstractAnimation::Running ? arc_.currentValue().toReal()
                                                       : arc_.endValue().toReal();
}

QString ProgressRing::text() const {
    return Format::percent(fraction_);
}

void ProgressRing::setFraction(double fraction) {
    const qreal from = arc();
    fraction_ = fraction;
    arc_.stop();
    arc_.setStartValue(from);
    arc_.setEndValue(heldArc(fraction));
    // Only a ring on screen moves; a hidden one takes the new value at once.
    if (isVisible()) {
        arc_.start();
    }
    update();
}

QRectF ProgressRing::ringRect() const {
    // Centred: the margin of half the stroke is what the widget adds around the circle.
    return {(width() - kDiameter) / 2.0, (height() - kDiameter) / 2.0, kDiameter, kDiameter};
}

QSize ProgressRing::sizeHint() const {
    const int side = qCeil(kDiameter + lineWidth_);
    return {side, side};
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = ringRect();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(controls::primary(palette(), 0.1), lineWidth_, Qt::SolidLine, Qt::FlatCap,
                        Qt::MiterJoin));
    painter.drawEllipse(ring);

    // Qt's angles run anticlockwise from 3 o'clock; the arc runs clockwise from 12, so it
    // starts at 90° with a negative span. The conical gradient turns anticlockwise too: its
    // stops are mirrored (position p is 1 - p clockwise), which leaves ember-gold-ember as is.
    QConicalGradient gradient(ring.center(), 90);
    gradient.setColorAt(0, Theme::ember());
    gradient.setColorAt(0.5, Theme::gold());
    gradient.setColorAt(1, Theme::ember());
    QPainterPath arcPath;
    arcPath.arcMoveTo(ring, 90);
    arcPath.arcTo(ring, 90, -360 * arc());
    painter.setPen(QPen(QBrush(gradient), lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawPath(arcPath);

    painter.setPen(Theme::primaryText(palette()));
    painter.setFont(systemFont(pixelSize(TextStyle::title3), QFont::DemiBold));
    painter.drawText(ring, Qt::AlignCenter, text());
}

}  // namespace lexmoor::app::design
