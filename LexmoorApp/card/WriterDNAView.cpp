#include "card/WriterDNAView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::card {

using design::Theme;

namespace {

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

double finiteOr0(double value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

WriterDNAView::WriterDNAView(WriterDNA dna, bool animated, bool showsBackground,
                             std::shared_ptr<const DateProviding> clock, QWidget* parent)
    : QWidget(parent),
      dna_(std::move(dna)),
      showsBackground_(showsBackground),
      clock_(std::move(clock)),
      timer_(new EffectTimer(*this, kFrameInterval)) {
    timer_->setAnimated(animated);
}

const std::array<QColor, 4>& WriterDNAView::strandColours() {
    static const std::array<QColor, 4> colours{Theme::ember(), Theme::gold(),
                                               QColor::fromRgbF(0.55f, 0.40f, 0.78f),
                                               QColor::fromRgbF(0.20f, 0.60f, 0.72f)};
    return colours;
}

double WriterDNAView::wrappedHue(double hue) {
    if (!std::isfinite(hue)) {
        return 0;
    }
    const double wrapped = hue - std::floor(hue);
    // A tiny negative hue can round up to exactly 1.
    return wrapped < 1 ? wrapped : 0;
}

int WriterDNAView::colourIndex(int k, double hue) {
    const int shift = static_cast<int>(std::round(wrappedHue(hue) * 4));
    const int index = (k % 4 + shift % 4) % 4;
    return index < 0 ? index + 4 : index;
}

QColor WriterDNAView::color(int k, double hue) {
    return strandColours()[static_cast<std::size_t>(colourIndex(k, hue))];
}

QPolygonF WriterDNAView::strand(const WriterDNA::Wave& wave, QSizeF size, double time,
                                bool animated) {
    time = finiteOr0(time);
    const double mid = size.height() / 2;
    const double pulse = animated ? 0.9 + 0.06 * std::sin(0.6 * time + wave.phase) : 0.9;
    QPolygonF points;
    points.reserve(kStrandPoints);
    for (int j = 0; j < kStrandPoints; ++j) {
        const double along = j / 64.0;
        const double y = mid + std::sin(wave.frequency * along * 2 * std::numbers::pi + wave.phase +
                                        0.4 * time) *
                                   wave.amplitude * mid * pulse;
        points.append(QPointF(along * size.width(), y));
    }
    return points;
}

void WriterDNAView::drawBackground(QPainter& painter, QSizeF size) {
    const QPointF centre(size.width() / 2, size.height() / 2);
    QRadialGradient gradient(centre, 0.7 * std::max(size.width(), size.height()));
    gradient.setColorAt(0, withOpacity(Theme::emberDeep(), 0.45));
    gradient.setColorAt(1, Theme::charcoal());
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

void WriterDNAView::drawStrands(QPainter& painter, QSizeF size, const WriterDNA& dna, bool animated,
                                double time) {
    if (dna.waves.empty() || !(size.width() > 0) || !(size.height() > 0)) {
        return;
    }
    const double mid = size.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t k = 0; k < dna.waves.size(); ++k) {
        const WriterDNA::Wave& wave = dna.waves[k];
        const QColor colour = color(static_cast<int>(k % 4), dna.hue);
        const QPolygonF points = strand(wave, size, time, animated);
        const qreal thickness = std::isfinite(wave.thickness) ? std::max(0.0, wave.thickness) : 0;

        QPen glow(withOpacity(colour, 0.22), thickness + 7, Qt::SolidLine, Qt::RoundCap,
                  Qt::MiterJoin);
        glow.setMiterLimit(10);
        painter.setPen(glow);
        painter.drawPolyline(points);

        QLinearGradient core(QPointF(0, 0), QPointF(size.width(), 0));
        core.setColorAt(0, Theme::gold());
        core.setColorAt(1, colour);
        QPen corePen(QBrush(core), thickness, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        corePen.setMiterLimit(10);
        painter.setPen(corePen);
        painter.drawPolyline(points);

        if (dna.isSymmetric) {
            QPolygonF mirror = points;
            for (QPointF& point : mirror) {
                point.setY(mid - (point.y() - mid));
            }
            QPen mirrorPen(withOpacity(colour, 0.4), std::max(0.6 * thickness, 1.0), Qt::SolidLine,
                           Qt::RoundCap, Qt::MiterJoin);
            mirrorPen.setMiterLimit(10);
            painter.setPen(mirrorPen);
            painter.drawPolyline(mirror);
        }
    }
    painter.restore();
}

void WriterDNAView::paint(QPainter& painter, const QRectF& rect, const WriterDNA& dna,
                          bool animated, bool showsBackground, double time) {
    if (!rect.isValid()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = design::continuousRoundedRect(rect, kCornerRadius);
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    if (showsBackground) {
        painter.fillPath(outline.translated(-rect.topLeft()), Theme::charcoal());
        drawBackground(painter, rect.size());
    }
    drawStrands(painter, rect.size(), dna, animated, time);
    painter.restore();

    // Stroked inside its edge: the outline inset by half the line.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(Theme::ember(), 0.2), 1));
    painter.drawPath(
        design::continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));
    painter.restore();
}

void WriterDNAView::setDNA(WriterDNA dna) {
    dna_ = std::move(dna);
    update();
}

void WriterDNAView::setAnimated(bool animated) {
    timer_->setAnimated(animated);
    update();
}

void WriterDNAView::setShowsBackground(bool showsBackground) {
    showsBackground_ = showsBackground;
    update();
}

double WriterDNAView::time() const {
    return timer_->isAnimated() ? secondsSinceReferenceDate(clock_.get()) : 0.0;
}

void WriterDNAView::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    paint(painter, QRectF(rect()), dna_, timer_->isAnimated(), showsBackground_, time());
}

}  // namespace lexmoor::app::card
