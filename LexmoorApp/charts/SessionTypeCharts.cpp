#include "charts/SessionTypeCharts.h"

#include "charts/ChartStyle.h"
#include "charts/ChartText.h"
#include "model/SessionType.h"

namespace lexmoor::app::charts {

SessionScatterChart::SessionScatterChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void SessionScatterChart::setData(std::vector<SessionPoint> points) {
    points_ = std::move(points);
    relayout();
}

std::vector<QString> SessionScatterChart::valueLabels() const {
    return {QStringLiteral("Active minutes"), QStringLiteral("Net words"), QStringLiteral("Type")};
}

ChartSpec SessionScatterChart::spec() const {
    ChartSpec spec;
    spec.marks.reserve(points_.size());
    for (const SessionPoint& point : points_) {
        spec.marks.push_back(
            PointMark{PlotValue::number(point.activeMinutes),
                      PlotValue::number(static_cast<double>(point.netWords)), std::nullopt,
                      MarkColor::keyed(ChartText::fromUtf8(displayName(point.sessionType))), 38});
    }
    spec.colors = ChartStyle::sessionTypeScale();
    spec.xAxis.title = QStringLiteral("Active minutes");
    spec.yAxis.title = QStringLiteral("Net words");
    return spec;
}

SessionTypeStackChart::SessionTypeStackChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void SessionTypeStackChart::setData(std::vector<SessionTypeDay> days, CalendarContext calendar) {
    days_ = std::move(days);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> SessionTypeStackChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words"), QStringLiteral("Type")};
}

ChartSpec SessionTypeStackChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    spec.marks.reserve(days_.size());
    for (const SessionTypeDay& day : days_) {
        spec.marks.push_back(BarMark{PlotValue::time(day.date),
                                     PlotValue::number(static_cast<double>(day.words)),
                                     CalendarUnit::day,
                                     MarkColor::keyed(ChartText::fromUtf8(displayName(day.type))),
                                     0,
                                     {}});
    }
    spec.colors = ChartStyle::sessionTypeScale();
    return spec;
}

}  // namespace lexmoor::app::charts
