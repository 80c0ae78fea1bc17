#include "charts/PaceAndEditCharts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "design/Theme.h"
#include "model/Numeric.h"

namespace lexmoor::app::charts {

using design::Theme;

PaceTrendChart::PaceTrendChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void PaceTrendChart::setData(std::vector<PacePoint> points, CalendarContext calendar) {
    points_ = std::move(points);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> PaceTrendChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("WPM")};
}

ChartSpec PaceTrendChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    QColor faint = Theme::ember();
    faint.setAlphaF(0.5f);
    LineMark line;
    line.unit = CalendarUnit::day;
    line.color = Theme::ember();
    line.width = 2;
    for (const PacePoint& point : points_) {
        if (!std::isfinite(point.pace)) {
            continue;
        }
        const PlotValue date = PlotValue::time(point.date);
        spec.marks.push_back(PointMark{date, PlotValue::number(point.pace), CalendarUnit::day,
                                       MarkColor::fixed(faint), 18});
        line.points.push_back({date, PlotValue::number(point.pace)});
    }
    spec.marks.push_back(std::move(line));
    spec.yAxis.title = QStringLiteral("words / minute");
    return spec;
}

PaceHistogramChart::PaceHistogramChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void PaceHistogramChart::setData(std::vector<PacePoint> points) {
    points_ = std::move(points);
    relayout();
}

std::vector<PaceHistogramChart::Bucket> PaceHistogramChart::buckets(
    const std::vector<PacePoint>& points) {
    std::map<std::int64_t, std::int64_t> counts;
    for (const PacePoint& point : points) {
        // Truncates towards zero; NaN, infinities and bands whose bound overflows are dropped.
        const auto band = checkedInteger<std::int64_t>(point.pace / 10);
        constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / 10;
        if (!band || *band > kLargest || *band < -kLargest) {
            continue;
        }
        ++counts[*band * 10];
    }
    std::vector<Bucket> result;
    result.reserve(counts.size());
    for (const auto& [lower, count] : counts) {
        result.push_back({lower, count});
    }
    return result;
}

std::vector<QString> PaceHistogramChart::valueLabels() const {
    return {QStringLiteral("WPM"), QStringLiteral("Sessions")};
}

ChartSpec PaceHistogramChart::spec() const {
    ChartSpec spec;
    const std::vector<Bucket> bands = buckets(points_);
    if (!bands.empty()) {
        // The axis runs to the end of the last band, so its bar stands inside the plot.
        const NiceTicks ticks =
            niceTicks(static_cast<double>(std::min<std::int64_t>(bands.front().lower, 0)),
                      static_cast<double>(bands.back().lower) + 10);
        spec.xAxis.domain = std::pair(ticks.lower, ticks.upper);
        spec.xAxis.tickValues = ticks.values;
    }
    // Each bar fills its band (a hair short of both edges, so neighbours stay apart) rather
    // than standing as a thin bar centred on the band's start.
    constexpr double kInset = 0.3;
    for (const Bucket& bucket : bands) {
        const auto lower = static_cast<double>(bucket.lower);
        spec.marks.push_back(RectMark{PlotValue::number(lower + kInset),
                                      PlotValue::number(lower + 10 - kInset), PlotValue::number(0),
                                      PlotValue::number(static_cast<double>(bucket.count)),
                                      MarkColor::fixed(Theme::ember(), true)});
    }
    spec.xAxis.title = QStringLiteral("words / minute");
    return spec;
}

AddedRemovedChart::AddedRemovedChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void AddedRemovedChart::setData(std::vector<AddedRemovedPoint> points, CalendarContext calendar) {
    points_ = std::move(points);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> AddedRemovedChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Added"), QStringLiteral("Removed")};
}

ChartSpec AddedRemovedChart::spec() const {
    static const QString added = QStringLiteral("Added");
    static const QString removed = QStringLiteral("Removed");
    ChartSpec spec;
    spec.calendar = calendar_;
    for (const AddedRemovedPoint& point : points_) {
        const PlotValue date = PlotValue::time(point.date);
        spec.marks.push_back(BarMark{date,
                                     PlotValue::number(static_cast<double>(point.added)),
                                     CalendarUnit::day,
                                     MarkColor::keyed(added),
                                     0,
                                     {}});
        spec.marks.push_back(BarMark{date,
                                     PlotValue::number(-static_cast<double>(point.removed)),
                                     CalendarUnit::day,
                                     MarkColor::keyed(removed),
                                     0,
                                     {}});
    }
    spec.colors = {{added, removed}, {Theme::ember(), Theme::gold()}};
    return spec;
}

}  // namespace lexmoor::app::charts
