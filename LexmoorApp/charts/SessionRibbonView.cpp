#include "charts/SessionRibbonView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// A glow: the shape blurred by `radius` in `color`, composited under the sharp drawing.
void glow(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius) {
    design::paintShadow(painter, shape, design::ShadowStyle{color, radius, QPointF()});
}

void emberTrail(QPainter& painter, const SessionRibbon& ribbon, double w, double h) {
    const std::vector<double>& curve = ribbon.wordCurve;
    const std::size_t n = curve.size();
    if (n < 2) {
        return;
    }
    const double pad = std::min(0.2 * h, 6.0);
    const double span = h - 2 * pad;
    const double base = 0.16 * h;
    const double k = 0.6 + 0.9 * ribbon.intensity;
    std::vector<QPointF> upper;
    std::vector<QPointF> lower;
    upper.reserve(n);
    lower.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        const double x = t * w;
        // Below 0 (and NaN) counts 0, above 1 counts 1.
        const double v = curve[i] > 0 ? std::min(curve[i], 1.0) : 0.0;
        const double centre = pad + (1 - v) * span;
        const double half = (0.25 + 0.75 * ribbon.activity(t)) * base * k;
        upper.emplace_back(x, centre - half);
        lower.emplace_back(x, centre + half);
    }
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(upper.front());
    for (std::size_t i = 1; i < n; ++i) {
        outline.lineTo(upper[i]);
    }
    for (std::size_t i = n; i-- > 0;) {
        outline.lineTo(lower[i]);
    }
    outline.closeSubpath();
    glow(painter, outline, withOpacity(Theme::ember(), 0.35 + 0.4 * ribbon.intensity), 0.22 * h);
    QLinearGradient gradient(QPointF(0, h), QPointF(w, 0));
    gradient.setColorAt(0, Theme::gold());
    gradient.setColorAt(1, Theme::ember());
    painter.fillPath(outline, gradient);
    const QPointF head(upper.back().x(), (upper.back().y() + lower.back().y()) / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::gold());
    painter.drawEllipse(head, 4, 4);
}

void fireRidge(QPainter& painter, const SessionRibbon& ribbon, double w, double h) {
    const double phase = static_cast<double>(ribbon.seed % 360) * std::numbers::pi / 180;
    const double k = 0.55 + 0.65 * ribbon.intensity;
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(0, h);
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        const double f =
            (0.18 + 0.82 * ribbon.activity(t)) * (0.85 + 0.15 * std::sin(11 * t + phase)) * k;
        // Capped, so at full intensity the ridge touches the top edge and stays inside.
        outline.lineTo(t * w, (1 - std::min(f, 1.0)) * h);
    }
    outline.lineTo(w, h);
    outline.closeSubpath();
    glow(painter, outline, withOpacity(Theme::ember(), 0.4 + 0.4 * ribbon.intensity), 0.25 * h);
    QLinearGradient gradient(QPointF(0, h), QPointF(0, 0));
    gradient.setColorAt(0, Theme::ember());
    gradient.setColorAt(1, Theme::gold());
    painter.fillPath(outline, gradient);
}

void woven(QPainter& painter, const SessionRibbon& ribbon, double w, double h) {
    const double centre = 0.5 * h;
    const double amp = 0.3 * h;
    const double phase0 = static_cast<double>(ribbon.seed % 628) / 100;
    const double k = 0.6 + 0.6 * ribbon.intensity;
    const std::pair<QColor, double> strands[] = {{Theme::ember(), 0.0},
                                                 {Theme::gold(), std::numbers::pi}};
    for (const auto& [color, offset] : strands) {
        QPainterPath strand;
        for (int i = 0; i <= 140; ++i) {
            const double t = i / 140.0;
            const double y =
                centre + (0.45 + 0.55 * ribbon.activity(t)) *
                             std::sin(2 * std::numbers::pi * 3.4 * t + offset + phase0) * amp * k;
            if (i == 0) {
                strand.moveTo(t * w, y);
            } else {
                strand.lineTo(t * w, y);
            }
        }
        QPainterPathStroker glowStroke;
        glowStroke.setWidth(0.28 * h);
        glowStroke.setCapStyle(Qt::RoundCap);
        glowStroke.setJoinStyle(Qt::MiterJoin);
        glowStroke.setMiterLimit(10);
        glow(painter, glowStroke.createStroke(strand).simplified(), withOpacity(color, 0.5),
             0.16 * h);
        QPen pen(color, 0.16 * h, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(strand, pen);
    }
}

}  // namespace

std::optional<RibbonStyle> RibbonStyle::fromRawValue(std::string_view raw) {
    for (const RibbonStyle style : allCases()) {
        if (style.rawValue() == raw) {
            return style;
        }
    }
    return std::nullopt;
}

RibbonStyle RibbonStyle::fromStoredValue(std::string_view stored) {
    return fromRawValue(stored).value_or(emberTrail);
}

std::string_view RibbonStyle::rawValue() const {
    switch (value_) {
        case fireRidge:
            return "fireRidge";
        case woven:
            return "woven";
        case emberTrail:
            break;
    }
    return "emberTrail";
}

QString RibbonStyle::label() const {
    switch (value_) {
        case fireRidge:
            return QStringLiteral("Fire ridge");
        case woven:
            return QStringLiteral("Woven");
        case emberTrail:
            break;
    }
    return QStringLiteral("Ember trail");
}

SessionRibbonView::SessionRibbonView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setData({}, RibbonStyle::emberTrail, 44);
}

void SessionRibbonView::setData(SessionRibbon ribbon, RibbonStyle style, int height) {
    if (!(ribbon == ribbon_) || style != style_) {
        cacheValid_ = false;
    }
    ribbon_ = std::move(ribbon);
    style_ = style;
    setFixedHeight(std::max(0, height));
    update();
}

QImage SessionRibbonView::render(const SessionRibbon& ribbon, RibbonStyle style, QSizeF size,
                                 qreal pixelRatio) {
    const QSize pixels(static_cast<int>(std::ceil(std::max(0.0, size.width()) * pixelRatio)),
                       static_cast<int>(std::ceil(std::max(0.0, size.height()) * pixelRatio)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    const double w = size.width();
    const double h = size.height();
    if (!(w > 1) || !(h > 1)) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (style.value()) {
        case RibbonStyle::emberTrail:
            emberTrail(painter, ribbon, w, h);
            break;
        case RibbonStyle::fireRidge:
            fireRidge(painter, ribbon, w, h);
            break;
        case RibbonStyle::woven:
            woven(painter, ribbon, w, h);
            break;
    }
    return image;
}

void SessionRibbonView::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (!cacheValid_ || cached_.deviceIndependentSize() != QSizeF(size()) ||
        cached_.devicePixelRatio() != ratio) {
        cached_ = render(ribbon_, style_, QSizeF(size()), ratio);
        cacheValid_ = true;
        ++renders_;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), cached_);
}

}  // namespace lexmoor::app::charts
