#include "charts/ProjectionCharts.h"

#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"
#include "model/Numeric.h"

namespace lexmoor::app::charts {

using design::Theme;

ProjectionConeChart::ProjectionConeChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void ProjectionConeChart::setData(std::vector<CumulativePoint> cumulative,
                                  std::optional<std::int64_t> target,
                                  std::vector<CompletionProjection> projections,
                                  CalendarContext calendar) {
    cumulative_ = std::move(cumulative);
    target_ = target;
    projections_ = std::move(projections);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<CompletionProjection> ProjectionConeChart::drawnProjections() const {
    std::vector<CompletionProjection> drawn;
    if (!target_ || cumulative_.empty()) {
        return drawn;
    }
    for (const CompletionProjection& projection : projections_) {
        if (projection.isSufficient && projection.projectedDate) {
            drawn.push_back(projection);
        }
    }
    return drawn;
}

std::vector<QString> ProjectionConeChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words"), QStringLiteral("Target"),
            QStringLiteral("Projection")};
}

ChartSpec ProjectionConeChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    QColor faint = Theme::ember();
    faint.setAlphaF(0.12f);
    AreaMark area;
    area.color = MarkColor::fixed(faint, true);
    LineMark line;
    line.color = Theme::ember();
    for (const CumulativePoint& point : cumulative_) {
        const SeriesPoint at{PlotValue::time(point.date),
                             PlotValue::number(static_cast<double>(point.words))};
        area.points.push_back(at);
        line.points.push_back(at);
    }
    spec.marks.push_back(std::move(area));
    spec.marks.push_back(std::move(line));
    if (target_ && !cumulative_.empty()) {
        const PlotValue target = PlotValue::number(static_cast<double>(*target_));
        spec.marks.push_back(
            RuleMark{std::nullopt, std::nullopt, target, std::nullopt, secondary(), 1, {4, 3}});
        Annotation label;
        label.y = target;
        label.text = QStringLiteral("Target ") + design::Format::int_(*target_);
        label.alignment = Annotation::Alignment::leading;
        spec.annotations.push_back(std::move(label));
        const CumulativePoint& last = cumulative_.back();
        for (const CompletionProjection& projection : drawnProjections()) {
            LineMark projected;
            projected.color = secondary();
            projected.width = 1.5;
            projected.dashes = {3, 3};
            projected.points = {
                {PlotValue::time(last.date), PlotValue::number(static_cast<double>(last.words))},
                {PlotValue::time(*projection.projectedDate), target}};
            spec.marks.push_back(std::move(projected));
        }
    }
    return spec;
}

BurnDownChart::BurnDownChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void BurnDownChart::setData(std::vector<CumulativePoint> cumulative, std::int64_t target,
                            std::vector<CumulativePoint> required, CalendarContext calendar) {
    cumulative_ = std::move(cumulative);
    target_ = target;
    required_ = std::move(required);
    calendar_ = std::move(calendar);
    relayout();
}

std::int64_t BurnDownChart::remaining(std::int64_t target, std::int64_t words) {
    return std::max<std::int64_t>(saturatingSubtract(target, words), 0);
}

std::vector<QString> BurnDownChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Remaining"), QStringLiteral("Series")};
}

ChartSpec BurnDownChart::spec() const {
    static const QString actual = QStringLiteral("Actual");
    static const QString required = QStringLiteral("Required");
    ChartSpec spec;
    spec.calendar = calendar_;
    auto series = [&](const std::vector<CumulativePoint>& points) {
        LineMark line;
        for (const CumulativePoint& point : points) {
            line.points.push_back(
                {PlotValue::time(point.date),
                 PlotValue::number(static_cast<double>(remaining(target_, point.words)))});
        }
        return line;
    };
    LineMark actualLine = series(cumulative_);
    actualLine.color = Theme::ember();
    LineMark requiredLine = series(required_);
    requiredLine.color = Theme::gold();
    requiredLine.width = 1.5;
    requiredLine.dashes = {4, 3};
    spec.marks.push_back(std::move(actualLine));
    spec.marks.push_back(std::move(requiredLine));
    spec.colors = {{actual, required}, {Theme::ember(), Theme::gold()}};
    spec.yAxis.title = QStringLiteral("words remaining");
    return spec;
}

}  // namespace lexmoor::app::charts
