#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/Session.h"
#include "statistics/DailyStatistics.h"

namespace lexmoor::app::screens {

// What colours the heatmap's cells, in the picker's order.
enum class HeatmapMetric { words, activeMinutes, sessions };

inline constexpr HeatmapMetric kHeatmapMetrics[] = {
    HeatmapMetric::words, HeatmapMetric::activeMinutes, HeatmapMetric::sessions};

const char* metricTitle(HeatmapMetric metric);
// The day's value in the metric, counted from 0: a negative or non-finite value is 0.
double metricValue(const DailyStatistics& day, HeatmapMetric metric);

// One day of the grid. Days before the 371 loaded ones (the week's leading days) have no
// figures.
struct HeatmapCell {
    std::string id;
    Date date{};
    std::optional<DailyStatistics> stat;
    // The metric's value over the range's largest (at least 1): 0 to 1, continuous.
    double intensity = 0;
};

using HeatmapWeek = std::vector<HeatmapCell>;

// How many days back from today the grid's figures reach.
inline constexpr int kHeatmapDaysBack = 370;

// The first of the loaded days: today moved back 370 calendar days (today when the calendar
// cannot).
Date heatmapStart(Date today, const CalendarContext& calendar);

// The weeks of the grid: from the start of the week holding the first day through the last
// day, seven cells a week in day order, the last week ending with the last day. The walk goes
// through the calendar's days, so a 23- or 25-hour day is one cell and the week start follows
// the calendar's first weekday.
std::vector<HeatmapWeek> buildHeatmap(const std::vector<DailyStatistics>& days,
                                      HeatmapMetric metric, const CalendarContext& calendar);

// The weekday number (1 Sunday to 7 Saturday) of a grid row 0 to 6, rows starting at the
// calendar's first weekday, and its short name in the calendar's locale.
int weekdayNumber(int row, int firstWeekday);
std::string weekdayLabel(int row, const CalendarContext& calendar);

// The first and last day (both included) of the month holding `reference`.
std::pair<Date, Date> monthDays(Date reference, const CalendarContext& calendar);

// What a click on the cell selects: its figures, or for a day before the loaded range an
// all-zero day.
DailyStatistics selectionFor(const HeatmapCell& cell);

// One session of the selected day with its project's title (none: "Unassigned").
struct CalendarSessionRow {
    Session session;
    std::optional<std::string> projectTitle;
};

}  // namespace lexmoor::app::screens
