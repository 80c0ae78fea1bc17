#include "community/RecentActivityBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::community {
namespace {

constexpr qreal kRadius = 2;
constexpr qreal kOpacity = 0.7;

// The system's orange, as the permission badges draw it.
QColor orange() {
    return QColor(0xFF, 0x95, 0x00);
}

QColor withOpacity(QColor colour) {
    colour.setAlphaF(static_cast<float>(kOpacity));
    return colour;
}

}  // namespace

RecentActivityBars::RecentActivityBars(std::vector<RecentActivity::Day> series, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSeries(std::move(series));
}

void RecentActivityBars::setSeries(std::vector<RecentActivity::Day> series) {
    bars_ = layout(series);
    const qreal width = bars_.empty() ? 0 : bars_.back().rect.right();
    setFixedSize(static_cast<int>(std::ceil(width)), static_cast<int>(kHeight));
    update();
}

std::vector<RecentActivityBars::Bar> RecentActivityBars::layout(
    const std::vector<RecentActivity::Day>& series) {
    // The busiest day fills the height; with no day of at least 1 the peak is 1.
    std::int64_t peak = 1;
    for (const auto& day : series) {
        peak = std::max(peak, day.value);
    }
    std::vector<Bar> bars;
    bars.reserve(series.size());
    qreal left = 0;
    for (const auto& day : series) {
        const double ratio =
            std::max(0.0, static_cast<double>(day.value) / static_cast<double>(peak));
        const qreal height = std::max(ratio * kHeight, kMinimumBar);
        bars.push_back({QRectF(left, kHeight - height, kBarWidth, height), day.value < 0});
        left += kBarWidth + kGap;
    }
    return bars;
}

void RecentActivityBars::paintEvent(QPaintEvent*) {
    if (bars_.empty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor positive = withOpacity(design::Theme::accent());
    const QColor negative = withOpacity(orange());
    for (const Bar& bar : bars_) {
        painter.fillPath(design::continuousRoundedRect(bar.rect, kRadius),
                         bar.negative ? negative : positive);
    }
}

}  // namespace lexmoor::app::community
