#include "screens/daily/CalendarMonthBars.h"

#include "design/Theme.h"

namespace lexmoor::app::screens {

using charts::BarMark;
using charts::MarkColor;
using charts::PlotValue;

CalendarMonthBars::CalendarMonthBars(QWidget* parent) : BareChart(parent) {
    setObjectName(QStringLiteral("calendarMonthBars"));
    setHeight(140);
    relayout();
}

void CalendarMonthBars::setDays(std::vector<DailyStatistics> days, CalendarContext calendar) {
    days_ = std::move(days);
    calendar_ = std::move(calendar);
    relayout();
}

charts::ChartSpec CalendarMonthBars::spec() const {
    charts::ChartSpec spec;
    spec.calendar = calendar_;
    for (const DailyStatistics& day : days_) {
        spec.marks.push_back(BarMark{
            .x = PlotValue::time(day.date),
            .y = PlotValue::number(static_cast<double>(day.netWords)),
            .unit = CalendarUnit::day,
            .color = MarkColor::fixed(design::Theme::ember(), true),
            .cornerRadius = 2,
            .group = {},
        });
    }
    return spec;
}

std::vector<QString> CalendarMonthBars::valueLabels() const {
    return {QStringLiteral("Day"), QStringLiteral("Words")};
}

}  // namespace lexmoor::app::screens
