#include "screens/daily/CalendarData.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/DailyAggregate.h"

namespace lexmoor::app::screens {

const char* metricTitle(HeatmapMetric metric) {
    switch (metric) {
        case HeatmapMetric::words:
            return "Words";
        case HeatmapMetric::activeMinutes:
            return "Active Minutes";
        case HeatmapMetric::sessions:
            return "Sessions";
    }
    return "Words";
}

double metricValue(const DailyStatistics& day, HeatmapMetric metric) {
    double value = 0;
    switch (metric) {
        case HeatmapMetric::words:
            value = static_cast<double>(day.netWords);
            break;
        case HeatmapMetric::activeMinutes:
            value = day.activeSeconds / 60;
            break;
        case HeatmapMetric::sessions:
            value = static_cast<double>(day.sessionCount);
            break;
    }
    // A taken-back day draws empty; a broken figure would poison the maximum.
    return std::isfinite(value) && value > 0 ? value : 0;
}

Date heatmapStart(Date today, const CalendarContext& calendar) {
    return calendar.dateByAdding(CalendarUnit::day, -kHeatmapDaysBack, today).value_or(today);
}

std::vector<HeatmapWeek> buildHeatmap(const std::vector<DailyStatistics>& days,
                                      HeatmapMetric metric, const CalendarContext& calendar) {
    std::vector<HeatmapWeek> weeks;
    if (days.empty()) {
        return weeks;
    }
    std::unordered_map<std::string, const DailyStatistics*> byKey;
    byKey.reserve(days.size());
    double maximum = 1;
    for (const DailyStatistics& day : days) {
        byKey.emplace(day.dayKey, &day);
        maximum = std::max(maximum, metricValue(day, metric));
    }
    const Date gridStart = calendar.startOfWeek(days.front().date);
    HeatmapWeek week;
    week.reserve(7);
    for (const Date date : calendar.days(gridStart, days.back().date)) {
        HeatmapCell cell;
        cell.id = calendar.dayKey(date);
        cell.date = date;
        if (const auto found = byKey.find(cell.id); found != byKey.end()) {
            cell.stat = *found->second;
            cell.intensity = metricValue(*found->second, metric) / maximum;
        }
        week.push_back(std::move(cell));
        if (week.size() == 7) {
            weeks.push_back(std::move(week));
            week = {};
            week.reserve(7);
        }
    }
    if (!week.empty()) {
        weeks.push_back(std::move(week));
    }
    return weeks;
}

int weekdayNumber(int row, int firstWeekday) {
    const int first = std::clamp(firstWeekday, 1, 7);
    return (first - 1 + ((row % 7) + 7) % 7) % 7 + 1;
}

std::string weekdayLabel(int row, const CalendarContext& calendar) {
    const std::vector<std::string> symbols = calendar.shortWeekdaySymbols();
    const auto index = static_cast<std::size_t>(weekdayNumber(row, calendar.firstWeekday()) - 1);
    return index < symbols.size() ? symbols[index] : std::string();
}

std::pair<Date, Date> monthDays(Date reference, const CalendarContext& calendar) {
    const Date start = calendar.startOfMonth(reference);
    Date next = start;
    if (const auto month = calendar.dateByAdding(CalendarUnit::month, 1, start)) {
        next = *month;
    } else if (const auto days = calendar.dateByAdding(CalendarUnit::day, 31, start)) {
        next = *days;
    }
    const Date last = calendar.dateByAdding(CalendarUnit::day, -1, next).value_or(next);
    return {start, last};
}

DailyStatistics selectionFor(const HeatmapCell& cell) {
    if (cell.stat) {
        return *cell.stat;
    }
    DailyAggregate zero;
    zero.dayKey = cell.id;
    zero.date = cell.date;
    return DailyStatistics::fromAggregate(zero);
}

}  // namespace lexmoor::app::screens
