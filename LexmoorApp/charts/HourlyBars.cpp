#include "charts/HourlyBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app {

HourlyBars::HourlyBars(std::vector<double> values, QColor tint, int height, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), tint_(std::move(tint)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void HourlyBars::setValues(std::vector<double> values) {
    values_ = std::move(values);
    update();
}

std::vector<QRectF> HourlyBars::barRects(const std::vector<double>& values, const QRectF& area) {
    std::vector<QRectF> bars;
    if (values.empty() || area.isEmpty()) {
        return bars;
    }
    // The value scale always includes zero; values that are not finite draw nothing.
    double low = 0;
    double high = 0;
    for (const double value : values) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (high == low) {
        return bars;
    }
    const auto y = [&](double value) {
        return area.bottom() - (value - low) / (high - low) * area.height();
    };
    const qreal baseline = y(0);
    const qreal slot = area.width() / static_cast<qreal>(values.size());
    const qreal width = std::max<qreal>(1, slot * 0.6);
    for (std::size_t index = 0; index < values.size(); ++index) {
        const double value = values[index];
        if (!std::isfinite(value) || value == 0) {
            continue;
        }
        const qreal centre = area.left() + slot * (static_cast<qreal>(index) + 0.5);
        const qreal top = y(value);
        bars.push_back(QRectF(QPointF(centre - width / 2, std::min(top, baseline)),
                              QPointF(centre + width / 2, std::max(top, baseline))));
    }
    return bars;
}

void HourlyBars::paint(QPainter& painter, const QRectF& area, const std::vector<double>& values,
                       const QColor& tint) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QLinearGradient fill = design::Theme::standardGradient(tint);
    for (const QRectF& bar : barRects(values, area)) {
        painter.fillPath(design::continuousRoundedRect(bar, kCornerRadius), fill);
    }
    painter.restore();
}

void HourlyBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), values_, tint_);
}

}  // namespace lexmoor::app
