#include "charts/CareerOutputChart.h"

#include <set>
#include <string_view>

#include "charts/ChartStyle.h"
#include "charts/ChartText.h"
#include "model/ProjectType.h"

namespace lexmoor::app::charts {

CareerOutputChart::CareerOutputChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void CareerOutputChart::setData(std::vector<YearTypeWords> points) {
    points_ = std::move(points);
    relayout();
}

std::vector<QString> CareerOutputChart::typeLabels() const {
    // Stored values are ASCII, so byte order is code-point order.
    std::set<std::string_view> present;
    for (const YearTypeWords& point : points_) {
        present.insert(rawValue(point.type));
    }
    std::vector<QString> labels;
    for (const std::string_view raw : present) {
        labels.push_back(ChartText::fromUtf8(displayName(*enumFromRaw<ProjectType>(raw))));
    }
    return labels;
}

std::vector<QString> CareerOutputChart::valueLabels() const {
    return {QStringLiteral("Year"), QStringLiteral("Words")};
}

ChartSpec CareerOutputChart::spec() const {
    ChartSpec spec;
    const std::vector<QString> labels = typeLabels();
    spec.colors = {labels, ChartStyle::paletteRange(labels.size())};
    // A short history keeps bars as wide as a weekday's in the week charts, rather than one
    // year spread across the card.
    spec.xAxis.minimumBands = kMinimumBands;
    for (const YearTypeWords& point : points_) {
        spec.marks.push_back(BarMark{PlotValue::category(ChartText::fromUtf8(point.year)),
                                     PlotValue::number(static_cast<double>(point.words)),
                                     std::nullopt,
                                     MarkColor::keyed(ChartText::fromUtf8(displayName(point.type))),
                                     0,
                                     {}});
    }
    return spec;
}

}  // namespace lexmoor::app::charts
