#include "charts/VariabilityChart.h"

#include "charts/ChartContent.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

VariabilityChart::VariabilityChart(CalendarContext calendar, QWidget* parent)
    : AnalyticsCard(parent), calendar_(std::move(calendar)) {
    setSeries({});
}

bool VariabilityChart::coefficientMode() const {
    for (const VariabilityPoint& point : series_.points) {
        if (point.coefficientOfVariation) {
            return true;
        }
    }
    return false;
}

void VariabilityChart::setSeries(OutputVariability series) {
    series_ = std::move(series);
    const bool coefficients = coefficientMode();
    std::vector<std::pair<Date, double>> plotted;
    for (const VariabilityPoint& point : series_.points) {
        if (!coefficients) {
            plotted.emplace_back(point.date, point.standardDeviation);
        } else if (point.coefficientOfVariation) {
            plotted.emplace_back(point.date, *point.coefficientOfVariation);
        }
    }
    const QString window = ChartText::plain(series_.window);

    Fields fields;
    fields.title = QStringLiteral("Output variability");
    fields.subtitle =
        QStringLiteral("Rolling ") + window +
        (coefficients ? QStringLiteral("-writing-day coefficient of variation (lower is steadier)")
                      : QStringLiteral("-writing-day standard deviation"));
    fields.isEmpty = plotted.empty();
    fields.emptyMessage = QStringLiteral("Need at least ") + window +
                          QStringLiteral(" writing days for this window.");
    fields.accessibilitySummary =
        plotted.empty() ? QStringLiteral("Output variability. Not enough data.")
                        : QStringLiteral("Output variability. Latest ") +
                              (coefficients ? QStringLiteral("coefficient of variation")
                                            : QStringLiteral("standard deviation")) +
                              QLatin1Char(' ') + design::Format::decimal(plotted.back().second, 2) +
                              QLatin1Char('.');
    fields.content = [this, plotted, coefficients]() -> QWidget* {
        LineMark line;
        line.color = Theme::ember();
        AreaMark area;
        QColor faint = Theme::ember();
        faint.setAlphaF(0.12f);
        area.color = MarkColor::fixed(faint, true);
        for (const auto& [date, value] : plotted) {
            line.points.push_back({PlotValue::time(date), PlotValue::number(value)});
            area.points.push_back({PlotValue::time(date), PlotValue::number(value)});
        }
        ChartSpec spec;
        spec.calendar = calendar_;
        spec.marks.push_back(std::move(line));
        spec.marks.push_back(std::move(area));
        spec.yAxis.title = coefficients ? QStringLiteral("coefficient of variation")
                                        : QStringLiteral("std. deviation (words)");
        chart_ = makeChartView(std::move(spec), 200);
        return chart_;
    };
    setFields(std::move(fields));
}

}  // namespace lexmoor::app::charts
