#include "charts/HeatmapAndClock.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "design/Format.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

HourWeekdayHeatmap::HourWeekdayHeatmap(QWidget* parent) : BareChart(parent) {
    setHeight(kHeight);
    relayout();
}

void HourWeekdayHeatmap::setData(std::vector<HourWeekdayCell> cells, MatrixMetric metric) {
    cells_ = std::move(cells);
    metric_ = metric;
    relayout();
}

double HourWeekdayHeatmap::value(const HourWeekdayCell& cell, MatrixMetric metric) {
    return metric == MatrixMetric::activeMinutes ? cell.activeSeconds / 60
                                                 : static_cast<double>(cell.words);
}

double HourWeekdayHeatmap::maxValue(const std::vector<HourWeekdayCell>& cells,
                                    MatrixMetric metric) {
    double largest = 0;
    for (const HourWeekdayCell& cell : cells) {
        const double v = value(cell, metric);
        // NaN compares false and leaves the maximum alone.
        if (v > largest) {
            largest = v;
        }
    }
    return std::max(largest, 1.0);
}

QString HourWeekdayHeatmap::hourLabel(double hour) {
    if (!std::isfinite(hour) || hour != std::floor(hour) || std::abs(hour) > 1e9) {
        return {};
    }
    const auto whole = static_cast<long long>(hour);
    const long long twelve = ((whole % 12) + 12) % 12;
    return QString::number(twelve == 0 ? 12 : twelve) +
           (whole < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::vector<QString> HourWeekdayHeatmap::valueLabels() const {
    return {QStringLiteral("Hour"), QStringLiteral("Weekday")};
}

ChartSpec HourWeekdayHeatmap::spec() const {
    ChartSpec spec;
    const double maximum = maxValue(cells_, metric_);
    spec.marks.reserve(cells_.size());
    for (const HourWeekdayCell& cell : cells_) {
        const double hour = static_cast<double>(cell.hour);
        const PlotValue weekday = PlotValue::category(design::Format::shortWeekday(
            static_cast<int>(std::clamp<std::int64_t>(cell.weekday, -1, 8))));
        spec.marks.push_back(RectMark{
            PlotValue::number(hour - 0.5), PlotValue::number(hour + 0.5), weekday, weekday,
            MarkColor::fixed(Theme::heatmapColor(value(cell, metric_) / maximum, palette()))});
    }
    spec.xAxis.grid = false;
    spec.xAxis.domain = std::pair(-0.5, 23.5);
    spec.xAxis.tickValues = std::vector<double>{0, 6, 12, 18, 23};
    spec.xAxis.format = &HourWeekdayHeatmap::hourLabel;
    spec.yAxis.grid = false;
    return spec;
}

WritingClock::WritingClock(QWidget* parent) : QWidget(parent) {
    setData({}, 0);
}

void WritingClock::setData(std::vector<double> values, double size) {
    values_ = std::move(values);
    size_ = std::isfinite(size) ? std::max(size, 0.0) : 0;
    const int side = static_cast<int>(std::ceil(size_ * 1.18));
    setFixedSize(side, side);
    layoutSpokes();
    update();
}

double WritingClock::clockMaximum(const std::vector<double>& values) {
    double largest = 0;
    for (const double value : values) {
        // One NaN would otherwise make every spoke NaN.
        if (std::isfinite(value) && value > largest) {
            largest = value;
        }
    }
    return std::max(largest, 1.0);
}

void WritingClock::layoutSpokes() {
    const double s = size_;
    const double maximum = clockMaximum(values_);
    for (int hour = 0; hour < 24; ++hour) {
        double v = static_cast<std::size_t>(hour) < values_.size() ? values_[hour] : 0;
        if (!(v > 0) || !std::isfinite(v)) {
            v = 0;
        }
        const double r = std::min(v / maximum, 1.0);
        const double length = 0.1 * s + 0.34 * s * r;
        const double lift = 0.2 * s + 0.17 * s * r;
        const double width = 0.035 * s;
        spokes_[hour] = Spoke{QRectF(-width / 2, -lift - length / 2, width, length), hour * 15.0,
                              Theme::heatmapColor(r, palette())};
    }
}

QSize WritingClock::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_ * 1.18));
    return {side, side};
}

void WritingClock::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        layoutSpokes();
        update();
    }
}

void WritingClock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double s = size_;
    painter.setPen(Qt::NoPen);
    for (const Spoke& spoke : spokes_) {
        painter.save();
        painter.translate(centre);
        painter.rotate(spoke.degrees);
        painter.setBrush(spoke.color);
        const double radius = spoke.capsule.width() / 2;
        painter.drawRoundedRect(spoke.capsule, radius, radius);
        painter.restore();
    }
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(centre, 0.17 * s, 0.17 * s);

    const QFont caption = design::font(design::TextStyle::caption2);
    const QFontMetricsF metrics(caption);
    const double symbol = design::SymbolCatalogue::boxForFont(caption.pixelSize());
    const double stack = symbol + metrics.height();
    const double top = centre.y() - stack / 2;
    design::SymbolCatalogue::paint(
        painter, "clock", QRectF(centre.x() - symbol / 2, top, symbol, symbol), Theme::accent());
    painter.setFont(caption);
    painter.setPen(Theme::secondaryText(palette()));
    painter.drawText(QRectF(centre.x() - s, top + symbol, 2 * s, metrics.height()),
                     Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("24h"));
}

}  // namespace lexmoor::app::charts
