#include "charts/DocumentWordCountChart.h"

#include "charts/ChartStyle.h"
#include "charts/ChartText.h"

namespace lexmoor::app::charts {

DocumentWordCountChart::DocumentWordCountChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void DocumentWordCountChart::setData(std::vector<DocumentWordSeries> series,
                                     CalendarContext calendar) {
    series_ = std::move(series);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> DocumentWordCountChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words"), QStringLiteral("Document")};
}

ChartSpec DocumentWordCountChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    const std::vector<QColor> colors = ChartStyle::paletteRange(series_.size());
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const DocumentWordSeries& document = series_[i];
        // The colour is the series' own, by position: a keyed colour would look the name up
        // and give a second document of that name the first one's colour.
        LineMark line;
        line.color = colors[i];
        line.points.reserve(document.points.size());
        for (const CumulativePoint& point : document.points) {
            line.points.push_back(
                {PlotValue::time(point.date), PlotValue::number(static_cast<double>(point.words))});
        }
        spec.marks.push_back(std::move(line));
        spec.colors.domain.push_back(ChartText::fromUtf8(document.displayName));
    }
    spec.colors.range = colors;
    return spec;
}

}  // namespace lexmoor::app::charts
