#include "charts/WorkBreakdownCharts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analytics/RoundedInteger.h"
#include "charts/ChartContent.h"
#include "charts/ChartStyle.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"
#include "model/EnumTable.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

QString typeLabel(SessionType type) {
    return ChartText::fromUtf8(displayName(type));
}

QString joined(const std::vector<QString>& parts, const QString& separator) {
    QString text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += parts[i];
    }
    return text;
}

}  // namespace

PhaseEffortChart::PhaseEffortChart(QWidget* parent) : AnalyticsCard(parent) {
    setEfforts({});
}

void PhaseEffortChart::setEfforts(std::vector<ProjectPhaseEffort> efforts) {
    efforts_ = std::move(efforts);
    std::vector<ProjectPhaseEffort> nonEmpty;
    for (const auto& effort : efforts_) {
        if (effort.totalActiveSeconds > 0) {
            nonEmpty.push_back(effort);
        }
    }
    std::vector<QString> sentences;
    for (const auto& effort : nonEmpty) {
        std::vector<QString> slices;
        for (const auto& slice : effort.slices) {
            slices.push_back(typeLabel(slice.type) + QLatin1Char(' ') +
                             ChartText::rounded(slice.fraction * 100) + QStringLiteral(" percent"));
        }
        sentences.push_back(ChartText::fromUtf8(effort.projectName) + QStringLiteral(": ") +
                            joined(slices, QStringLiteral(", ")));
    }

    Fields fields;
    fields.title = QStringLiteral("Effort by phase");
    fields.subtitle = QStringLiteral("Share of active time per session type");
    fields.isEmpty = nonEmpty.empty();
    fields.emptyMessage = QStringLiteral("No active time recorded for these projects.");
    fields.accessibilitySummary = joined(sentences, QStringLiteral(". "));
    fields.content = [this, nonEmpty]() -> QWidget* {
        ChartSpec spec;
        for (const auto& effort : nonEmpty) {
            const PlotValue project = PlotValue::category(ChartText::fromUtf8(effort.projectName));
            for (const auto& slice : effort.slices) {
                spec.marks.push_back(BarMark{PlotValue::number(slice.fraction * 100),
                                             project,
                                             std::nullopt,
                                             MarkColor::keyed(typeLabel(slice.type)),
                                             0,
                                             {}});
            }
        }
        spec.colors = ChartStyle::sessionTypeScale();
        spec.xAxis.title = QStringLiteral("% of active time");
        const int rows = static_cast<int>(nonEmpty.size());
        chart_ = makeChartView(std::move(spec), std::max(46 * rows, 80));
        return chart_;
    };
    setFields(std::move(fields));
}

WorkTypeProductivityChart::WorkTypeProductivityChart(QWidget* parent) : AnalyticsCard(parent) {
    setItems({});
}

void WorkTypeProductivityChart::setItems(std::vector<WorkTypeProductivity> items) {
    items_ = std::move(items);
    std::vector<WorkTypeProductivity> sufficient;
    for (const auto& item : items_) {
        if (item.isSufficient && item.medianWordsPerHour) {
            sufficient.push_back(item);
        }
    }
    std::vector<QString> sentences;
    for (const auto& item : sufficient) {
        sentences.push_back(typeLabel(item.type) + QStringLiteral(": median ") +
                            ChartText::rounded(*item.medianWordsPerHour) + QLatin1Char(' ') +
                            design::Format::noun(roundedInteger(*item.medianWordsPerHour),
                                                 QStringLiteral("word"), QStringLiteral("words")) +
                            QStringLiteral(" per hour, ") + ChartText::plain(item.sampleCount) +
                            QLatin1Char(' ') +
                            design::Format::noun(item.sampleCount, QStringLiteral("session"),
                                                 QStringLiteral("sessions")));
    }

    Fields fields;
    fields.title = QStringLiteral("Productivity by work type");
    fields.subtitle =
        QStringLiteral("Median net words per active hour (descriptive, not a ranking of value)");
    fields.isEmpty = sufficient.empty();
    fields.emptyMessage = QStringLiteral("Not enough sessions of any type yet.");
    fields.accessibilitySummary = joined(sentences, QStringLiteral(". "));
    fields.content = [this, sufficient]() -> QWidget* {
        constexpr double kSymbolSize = 60;
        QColor spread = Theme::ember();
        spread.setAlphaF(0.3f);
        ChartSpec spec;
        for (const auto& item : sufficient) {
            const PlotValue type = PlotValue::category(typeLabel(item.type));
            if (item.p25WordsPerHour && item.p75WordsPerHour) {
                spec.marks.push_back(RuleMark{PlotValue::number(*item.p25WordsPerHour),
                                              PlotValue::number(*item.p75WordsPerHour),
                                              type,
                                              std::nullopt,
                                              spread,
                                              6,
                                              {}});
            }
            spec.marks.push_back(PointMark{PlotValue::number(*item.medianWordsPerHour), type,
                                           std::nullopt, MarkColor::fixed(Theme::ember()),
                                           kSymbolSize});
            spec.annotations.push_back(
                Annotation{PlotValue::number(*item.medianWordsPerHour), type, std::nullopt,
                           QStringLiteral("n=") + ChartText::plain(item.sampleCount),
                           // Above the point: beside it, the label would sit on the lying
                           // quartile line.
                           Annotation::Position::top, Annotation::Alignment::center,
                           std::sqrt(kSymbolSize / std::numbers::pi), 4});
        }
        spec.xAxis.title = QStringLiteral("words / hour");
        const int rows = static_cast<int>(sufficient.size());
        chart_ = makeChartView(std::move(spec), std::max(40 * rows, 100));
        return chart_;
    };
    setFields(std::move(fields));
}

}  // namespace lexmoor::app::charts
