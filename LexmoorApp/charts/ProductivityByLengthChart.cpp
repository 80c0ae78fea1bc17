#include "charts/ProductivityByLengthChart.h"

#include <cmath>
#include <numbers>

#include "analytics/RoundedInteger.h"
#include "charts/ChartContent.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

QColor withOpacity(QColor color, float opacity) {
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

ProductivityByLengthChart::ProductivityByLengthChart(QWidget* parent) : AnalyticsCard(parent) {
    setData({});
}

void ProductivityByLengthChart::setData(SessionLengthProductivity data) {
    data_ = std::move(data);
    std::vector<SessionLengthProductivityBin> sufficient;
    for (const auto& bin : data_.bins) {
        if (bin.isSufficient) {
            sufficient.push_back(bin);
        }
    }
    QString summary = QStringLiteral("Productivity by session length. ");
    for (std::size_t i = 0; i < sufficient.size(); ++i) {
        if (i > 0) {
            summary += QStringLiteral(". ");
        }
        summary += ChartText::fromUtf8(sufficient[i].label) + QStringLiteral(": ") +
                   ChartText::rounded(sufficient[i].medianWordsPerHour) + QLatin1Char(' ') +
                   design::Format::noun(roundedInteger(sufficient[i].medianWordsPerHour),
                                        QStringLiteral("word"), QStringLiteral("words")) +
                   QStringLiteral(" per hour, ") + ChartText::plain(sufficient[i].sampleCount) +
                   QLatin1Char(' ') +
                   design::Format::noun(sufficient[i].sampleCount, QStringLiteral("session"),
                                        QStringLiteral("sessions"));
    }

    Fields fields;
    fields.title = QStringLiteral("Productivity by session length");
    fields.subtitle =
        QStringLiteral("Median net words per active hour for each duration (minimum ") +
        ChartText::plain(data_.minimumSampleSize) + QLatin1Char(' ') +
        design::Format::noun(data_.minimumSampleSize, QStringLiteral("session"),
                             QStringLiteral("sessions")) +
        QLatin1Char(')');
    fields.isEmpty = sufficient.empty();
    fields.emptyMessage = QStringLiteral("Not enough sessions in any duration band yet.");
    fields.accessibilitySummary = summary;
    fields.content = [this, sufficient]() -> QWidget* {
        constexpr double kSymbolSize = 60;
        ChartSpec spec;
        for (const auto& bin : sufficient) {
            const PlotValue band = PlotValue::category(ChartText::fromUtf8(bin.label));
            spec.marks.push_back(RuleMark{band,
                                          std::nullopt,
                                          PlotValue::number(bin.p25WordsPerHour),
                                          PlotValue::number(bin.p75WordsPerHour),
                                          withOpacity(Theme::ember(), 0.3f),
                                          6,
                                          {}});
            spec.marks.push_back(PointMark{band, PlotValue::number(bin.medianWordsPerHour),
                                           std::nullopt, MarkColor::fixed(Theme::ember()),
                                           kSymbolSize});
            // Beside the point: above it, the label would sit on the upright quartile line.
            spec.annotations.push_back(
                Annotation{band, PlotValue::number(bin.medianWordsPerHour), std::nullopt,
                           QStringLiteral("n=") + ChartText::plain(bin.sampleCount),
                           Annotation::Position::trailing, Annotation::Alignment::center,
                           std::sqrt(kSymbolSize / std::numbers::pi), 4});
        }
        spec.yAxis.title = QStringLiteral("words / hour");
        spec.xAxis.grid = false;
        chart_ = makeChartView(std::move(spec), 200);
        return chart_;
    };
    setFields(std::move(fields));
}

}  // namespace lexmoor::app::charts
