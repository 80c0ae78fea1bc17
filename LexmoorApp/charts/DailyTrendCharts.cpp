#include "charts/DailyTrendCharts.h"

#include <algorithm>

#include "design/Format.h"
#include "design/Theme.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

QColor withOpacity(QColor color, float opacity) {
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

RollingAverageChart::RollingAverageChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void RollingAverageChart::setData(std::vector<DailyStatistics> days, CalendarContext calendar,
                                  std::optional<Date> today) {
    days_ = std::move(days);
    calendar_ = std::move(calendar);
    today_ = today;
    relayout();
}

std::vector<QString> RollingAverageChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words"), QStringLiteral("7-day average"),
            QStringLiteral("30-day average")};
}

ChartSpec RollingAverageChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    std::vector<double> values;
    values.reserve(days_.size());
    for (const DailyStatistics& day : days_) {
        values.push_back(static_cast<double>(day.netWords));
    }
    const auto week = StatisticsMath::movingAverage(values, 7);
    const auto month = StatisticsMath::movingAverage(values, 30);
    LineMark weekLine;
    weekLine.unit = CalendarUnit::day;
    weekLine.color = Theme::ember();
    weekLine.width = 2;
    LineMark monthLine = weekLine;
    monthLine.color = Theme::gold();
    const QColor bar = withOpacity(Theme::ember(), 0.35f);
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const PlotValue date = PlotValue::time(days_[i].date);
        spec.marks.push_back(BarMark{
            date, PlotValue::number(values[i]), CalendarUnit::day, MarkColor::fixed(bar), 0, {}});
        if (today_ && *today_ < days_[i].date) {
            continue;
        }
        if (week[i]) {
            weekLine.points.push_back({date, PlotValue::number(*week[i])});
        }
        if (month[i]) {
            monthLine.points.push_back({date, PlotValue::number(*month[i])});
        }
    }
    spec.marks.push_back(std::move(weekLine));
    spec.marks.push_back(std::move(monthLine));
    spec.colors = {{QStringLiteral("7-day"), QStringLiteral("30-day")},
                   {Theme::ember(), Theme::gold()}};
    return spec;
}

MomentumChart::MomentumChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void MomentumChart::setData(std::vector<WeekdayMomentum> points, const CalendarContext& calendar) {
    points_ = std::move(points);
    firstWeekday_ = calendar.firstWeekday();
    relayout();
}

QString MomentumChart::weekdayLabel(std::int64_t position, int firstWeekday) {
    if (position < 0 || position > 6) {
        return design::Format::shortWeekday(0);
    }
    const auto weekday = (firstWeekday - 1 + position) % 7 + 1;
    return design::Format::shortWeekday(static_cast<int>(weekday));
}

std::vector<QString> MomentumChart::valueLabels() const {
    return {QStringLiteral("Weekday"), QStringLiteral("Last week"), QStringLiteral("This week")};
}

ChartSpec MomentumChart::spec() const {
    ChartSpec spec;
    const QColor last = withOpacity(Theme::gold(), 0.45f);
    for (const WeekdayMomentum& point : points_) {
        const PlotValue weekday = PlotValue::category(weekdayLabel(point.weekday, firstWeekday_));
        spec.marks.push_back(
            BarMark{weekday, PlotValue::number(static_cast<double>(point.lastWeek)), std::nullopt,
                    MarkColor::fixed(last), 0, QStringLiteral("Last week")});
        spec.marks.push_back(
            BarMark{weekday, PlotValue::number(static_cast<double>(point.thisWeek)), std::nullopt,
                    MarkColor::fixed(Theme::ember()), 0, QStringLiteral("This week")});
    }
    spec.colors = {{QStringLiteral("This week"), QStringLiteral("Last week")},
                   {Theme::ember(), last}};
    return spec;
}

FocusActiveStackChart::FocusActiveStackChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void FocusActiveStackChart::setData(std::vector<DailyStatistics> days, CalendarContext calendar) {
    days_ = std::move(days);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> FocusActiveStackChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Minutes")};
}

ChartSpec FocusActiveStackChart::spec() const {
    static const QString active = QStringLiteral("Active");
    static const QString thinking = QStringLiteral("Reading / thinking");
    ChartSpec spec;
    spec.calendar = calendar_;
    for (const DailyStatistics& day : days_) {
        const PlotValue date = PlotValue::time(day.date);
        // Focus without input; a day with more input than focus has none.
        const double reading = std::max(day.focusSeconds - day.activeSeconds, 0.0);
        spec.marks.push_back(BarMark{date,
                                     PlotValue::number(day.activeSeconds / 60),
                                     CalendarUnit::day,
                                     MarkColor::keyed(active),
                                     0,
                                     {}});
        spec.marks.push_back(BarMark{date,
                                     PlotValue::number(reading / 60),
                                     CalendarUnit::day,
                                     MarkColor::keyed(thinking),
                                     0,
                                     {}});
    }
    spec.colors = {{active, thinking}, {Theme::ember(), withOpacity(Theme::gold(), 0.6f)}};
    return spec;
}

}  // namespace lexmoor::app::charts
