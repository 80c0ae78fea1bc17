#include "live/FlameMark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "live/FlameTicker.h"

namespace lexmoor::app {

using design::SymbolCatalogue;
using design::Theme;

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the pulse's reference date.
constexpr double kReferenceOffset = 978'307'200;
constexpr double kLargestAmplitude = 0.045;

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

design::ShadowStyle glow(double intensity, qreal size) {
    return {withAlpha(Theme::ember(), 0.15 + 0.6 * intensity),
            std::max<qreal>(0, size * (0.04 + 0.2 * intensity)), QPointF(0, 0)};
}

// The flame's outline at `fraction` of the box, centred in it.
QPainterPath flamePath(const QRectF& box, qreal fraction) {
    const qreal side = box.width() * fraction;
    const QPainterPath path = SymbolCatalogue::path(SymbolCatalogue::flameFill, side);
    return path.translated(box.center() - QPointF(side / 2, side / 2));
}

void paintFlame(QPainter& painter, const QPainterPath& flame, double intensity, qreal size,
                bool withGlow) {
    if (withGlow) {
        design::paintShadow(painter, flame, glow(intensity, size));
    }
    const QRectF bounds = flame.boundingRect();
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, withAlpha(Theme::gold(), 0.75 + 0.25 * intensity));
    fill.setColorAt(1, Theme::ember());
    painter.fillPath(flame, fill);
}

}  // namespace

FlameMark::PulseBand FlameMark::pulseBand(double intensity) {
    return {intensity > 0.5 ? 0.045 : 0.02, intensity > 0.7 ? 3.4 : 2.2};
}

double FlameMark::pulse(double intensity, bool animated, double referenceSeconds) {
    if (!animated) {
        return 1.0;
    }
    const PulseBand band = pulseBand(intensity);
    const double wave = std::sin(band.speed * referenceSeconds);
    // A clock beyond any sensible range gives NaN; the mark then stands still.
    return std::isfinite(wave) ? 1.0 + band.amplitude * wave : 1.0;
}

double FlameMark::referenceSeconds(double secondsSince1970) {
    return secondsSince1970 - kReferenceOffset;
}

QMargins FlameMark::margins(double intensity, qreal size) {
    const QMargins glowMargins = design::shadowMargins(glow(intensity, size));
    const int swell = static_cast<int>(std::ceil(size * kLargestAmplitude / 2));
    return glowMargins + QMargins(swell, swell, swell, swell);
}

void FlameMark::paint(QPainter& painter, const QRectF& box, double intensity, Style style,
                      double scale) {
    const qreal size = box.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale != 1.0) {
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
    }
    if (style == Style::tile) {
        const QPainterPath tile = design::continuousRoundedRect(box, size * 0.26);
        painter.fillPath(tile, Theme::charcoal());
        painter.setOpacity(std::clamp(0.25 + 0.5 * intensity, 0.0, 1.0));
        painter.fillPath(tile, Theme::brandGradient());
        painter.setOpacity(1.0);
    }
    paintFlame(painter, flamePath(box, style == Style::tile ? 0.52 : 0.92), intensity, size, true);
    painter.restore();
}

QPixmap FlameMark::iconPixmap(double intensity, int side, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, side, side), intensity, Style::glyph);
    return pixmap;
}

// --- FlameMarkView ---

FlameMarkView::FlameMarkView(FlameTicker& ticker, qreal size, FlameMark::Style style,
                             QWidget* parent)
    : QWidget(parent), ticker_(&ticker), size_(size), style_(style) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&ticker, &FlameTicker::frame, this, [this] {
        if (subscribed_) {
            update();
        }
    });
    resize();
}

FlameMarkView::~FlameMarkView() {
    if (subscribed_ && !ticker_.isNull()) {
        ticker_->unsubscribe(this);
    }
}

void FlameMarkView::setIntensity(double intensity) {
    if (intensity == intensity_) {
        return;
    }
    intensity_ = intensity;
    resize();
    update();
}

void FlameMarkView::setAnimated(bool animated) {
    if (animated == animated_) {
        return;
    }
    animated_ = animated;
    updateSubscription();
    update();
}

double FlameMarkView::currentScale() const {
    if (!animated_ || ticker_.isNull()) {
        return 1.0;
    }
    return FlameMark::pulse(intensity_, true, FlameMark::referenceSeconds(ticker_->now()));
}

QRectF FlameMarkView::boxRect() const {
    // The widget keeps the margin of the brightest flame, so it never changes size.
    const QMargins around = FlameMark::margins(1.0, size_);
    return QRectF(around.left(), around.top(), size_, size_);
}

void FlameMarkView::resize() {
    const QMargins around = FlameMark::margins(1.0, size_);
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side + around.left() + around.right(), side + around.top() + around.bottom());
}

void FlameMarkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FlameMark::paint(painter, boxRect(), intensity_, style_, currentScale());
}

void FlameMarkView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateSubscription();
}

void FlameMarkView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateSubscription();
}

void FlameMarkView::updateSubscription() {
    const bool wanted = animated_ && isVisible();
    if (wanted == subscribed_ || ticker_.isNull()) {
        return;
    }
    subscribed_ = wanted;
    if (wanted) {
        ticker_->subscribe(this);
    } else {
        ticker_->unsubscribe(this);
    }
}

}  // namespace lexmoor::app
