#include "charts/OutputOverTimeCharts.h"

#include "charts/ChartContent.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

QColor ember(float opacity) {
    QColor color = Theme::ember();
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

CumulativeOutputChart::CumulativeOutputChart(CalendarContext calendar, QWidget* parent)
    : AnalyticsCard(parent), calendar_(std::move(calendar)) {
    setPoints({}, CumulativeOutputMetric::netWords);
}

void CumulativeOutputChart::setPoints(std::vector<CumulativeOutputPoint> points,
                                      CumulativeOutputMetric metric, QWidget* accessory) {
    points_ = std::move(points);
    metric_ = metric;
    Fields fields;
    fields.title = QStringLiteral("Cumulative lifetime output");
    fields.subtitle = metric_ == CumulativeOutputMetric::grossWorked
                          ? QStringLiteral("Gross words worked (estimated), cumulated")
                          : QStringLiteral("Net manuscript words, cumulated");
    fields.isEmpty = points_.size() < 2;
    fields.emptyMessage = QStringLiteral("No writing history yet.");
    fields.accessibilitySummary =
        points_.empty() ? QStringLiteral("Cumulative output. No data.")
                        : QStringLiteral("Cumulative output. Total ") +
                              ChartText::plain(points_.back().value) + QLatin1Char(' ') +
                              design::Format::noun(points_.back().value, QStringLiteral("word"),
                                                   QStringLiteral("words")) +
                              QStringLiteral(" by ") +
                              design::Format::shortDayYear(points_.back().date) + QLatin1Char('.');
    fields.accessory = accessory;
    fields.content = [this]() -> QWidget* {
        AreaMark area;
        area.color = MarkColor::fixed(ember(0.15f), true);
        LineMark line;
        line.color = Theme::ember();
        for (const CumulativeOutputPoint& point : points_) {
            const SeriesPoint at{PlotValue::time(point.date),
                                 PlotValue::number(static_cast<double>(point.value))};
            area.points.push_back(at);
            line.points.push_back(at);
        }
        ChartSpec spec;
        spec.calendar = calendar_;
        spec.marks.push_back(std::move(area));
        spec.marks.push_back(std::move(line));
        spec.yAxis.title = QStringLiteral("cumulative words");
        chart_ = makeChartView(std::move(spec), 220);
        return chart_;
    };
    setFields(std::move(fields));
}

ProjectVelocityChart::ProjectVelocityChart(CalendarContext calendar, QWidget* parent)
    : AnalyticsCard(parent), calendar_(std::move(calendar)) {
    setVelocity({});
}

CalendarUnit ProjectVelocityChart::unit() const {
    return velocity_.granularity == VelocityGranularity::weekly ? CalendarUnit::weekOfYear
                                                                : CalendarUnit::day;
}

void ProjectVelocityChart::setVelocity(ProjectVelocity velocity, QWidget* accessory) {
    velocity_ = std::move(velocity);
    const QString periodUnit = velocity_.granularity == VelocityGranularity::weekly
                                   ? QStringLiteral("week")
                                   : QStringLiteral("day");
    Fields fields;
    fields.title = QStringLiteral("Project velocity");
    fields.subtitle =
        QStringLiteral("Words per ") + periodUnit +
        (velocity_.hasRollingSeries() ? QStringLiteral(" with a rolling average") : QString());
    fields.isEmpty = !velocity_.hasSufficientData();
    fields.emptyMessage = QStringLiteral("Not enough project activity in this range.");
    fields.accessibilitySummary =
        velocity_.points.empty()
            ? QStringLiteral("Project velocity. No data.")
            : QStringLiteral("Project velocity. Latest period ") +
                  ChartText::plain(velocity_.points.back().words) + QLatin1Char(' ') +
                  design::Format::noun(velocity_.points.back().words, QStringLiteral("word"),
                                       QStringLiteral("words")) +
                  QLatin1Char('.');
    fields.accessory = accessory;
    fields.content = [this]() -> QWidget* {
        ChartSpec spec;
        spec.calendar = calendar_;
        for (const VelocityPoint& point : velocity_.points) {
            spec.marks.push_back(BarMark{PlotValue::time(point.date),
                                         PlotValue::number(static_cast<double>(point.words)),
                                         unit(),
                                         MarkColor::fixed(ember(0.35f)),
                                         0,
                                         {}});
        }
        if (velocity_.hasRollingSeries()) {
            LineMark rolling;
            rolling.unit = unit();
            rolling.color = Theme::ember();
            rolling.width = 2;
            for (const VelocityPoint& point : velocity_.points) {
                if (point.rollingAverage) {
                    rolling.points.push_back(
                        {PlotValue::time(point.date), PlotValue::number(*point.rollingAverage)});
                }
            }
            spec.marks.push_back(std::move(rolling));
        }
        spec.yAxis.title = QStringLiteral("words");
        chart_ = makeChartView(std::move(spec), 200);
        return chart_;
    };
    setFields(std::move(fields));
}

}  // namespace lexmoor::app::charts
