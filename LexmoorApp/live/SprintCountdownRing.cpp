#include "live/SprintCountdownRing.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/Numeric.h"

namespace lexmoor::app {

using design::Theme;

namespace {

// At least two digits, zero-filled; never through the locale.
QString twoDigits(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    QString digits =
        QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
    return digits.size() < 2 ? QStringLiteral("0") + digits : digits;
}

}  // namespace

QString SprintCountdownRing::clock(double seconds) {
    const double floored = seconds >= 0 ? seconds : 0;  // NaN fails the comparison too
    const std::optional<std::int64_t> whole = checkedInteger<std::int64_t>(std::round(floored));
    const std::int64_t total = whole.value_or(0);
    return twoDigits(total / 60) + QStringLiteral(":") + twoDigits(total % 60);
}

double SprintCountdownRing::arcFraction(double progress) {
    if (std::isnan(progress)) {
        return 1.0;
    }
    return std::clamp(progress, 0.001, 1.0);
}

void SprintCountdownRing::paintRing(QPainter& painter, const QRectF& ring, double fraction,
                                    const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen track(Theme::primary(palette, 0.1), kLineWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(track);
    painter.drawEllipse(ring);

    // Ember at the top, gold at the bottom, symmetric, so the direction of the sweep does not
    // matter; the arc starts at 12 o'clock and runs clockwise (negative angles in Qt).
    QConicalGradient paint(ring.center(), 90);
    paint.setColorAt(0, Theme::ember());
    paint.setColorAt(0.5, Theme::gold());
    paint.setColorAt(1, Theme::ember());
    QPainterPath arc;
    arc.arcMoveTo(ring, 90);
    arc.arcTo(ring, 90, -360.0 * fraction);
    painter.setPen(QPen(QBrush(paint), kLineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
    painter.restore();
}

SprintCountdownRing::SprintCountdownRing(QWidget* parent) : QWidget(parent) {
    const int side = static_cast<int>(kDiameter + kLineWidth);
    setFixedSize(side, side);
    ease_.setDuration(kEaseMilliseconds);
    ease_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&ease_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toDouble();
        update();
    });
}

void SprintCountdownRing::setValues(double progress, double remaining) {
    remaining_ = remaining;
    if (progress != target_ && !(std::isnan(progress) && std::isnan(target_))) {
        target_ = progress;
        ease_.stop();
        // The first value is where the sprint already stands (a page opened mid-sprint): it
        // shows at once instead of sweeping up from nothing.
        const bool first = !hasValue_;
        hasValue_ = true;
        if (first || std::isnan(progress) || std::isnan(shown_)) {
            shown_ = progress;
        } else {
            ease_.setStartValue(shown_);
            ease_.setEndValue(progress);
            ease_.start();
        }
    }
    update();
}

QRectF SprintCountdownRing::ringRect() const {
    const qreal inset = kLineWidth / 2;
    return QRectF(inset, inset, kDiameter, kDiameter);
}

QSize SprintCountdownRing::sizeHint() const {
    return size();
}

void SprintCountdownRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF ring = ringRect();
    paintRing(painter, ring, arcFraction(shown_), palette());

    const QFont clockFont = design::systemFont(26, QFont::DemiBold);
    const QFont captionFont = design::font(design::TextStyle::caption2);
    const QFontMetricsF clockMetrics(clockFont);
    const QFontMetricsF captionMetrics(captionFont);
    const qreal height = clockMetrics.height() + 1 + captionMetrics.height();
    QRectF line(ring.left(), ring.center().y() - height / 2, ring.width(), clockMetrics.height());
    painter.setPen(Theme::primaryText(palette()));
    painter.setFont(clockFont);
    painter.drawText(line, Qt::AlignCenter, clock(remaining_));
    line = QRectF(ring.left(), line.bottom() + 1, ring.width(), captionMetrics.height());
    painter.setPen(Theme::secondaryText(palette()));
    painter.setFont(captionFont);
    painter.drawText(line, Qt::AlignCenter, QStringLiteral("remaining"));
}

}  // namespace lexmoor::app
