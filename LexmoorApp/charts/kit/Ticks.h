#pragma once

#include <QString>

#include <cstddef>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor::app::charts {

// Tick values of a numeric axis: steps of 1, 2, 2.5 or 5 times a power of ten, about `target`
// of them, and the bounds widened to whole steps.
struct NiceTicks {
    double lower = 0;
    double upper = 1;
    double step = 1;
    std::vector<double> values;
    // Decimal places a label needs to show the step exactly (0 for whole steps).
    int decimals = 0;
};

// The ticks over [lower, upper] (either order). A range without width widens to one unit
// above it; values that are not finite count as 0. With `wholeSteps` the step is a whole
// number (1, 2, 5, 10, 20, 25, ...), as counts need.
NiceTicks niceTicks(double lower, double upper, int target = 5, bool wholeSteps = false);

enum class DateTickUnit { day, week, month, year };

// Tick dates of a time axis: starts of calendar days, weeks, months or years within
// [lower, upper], the finest unit (and a whole multiple of it) that gives at most `maximum`.
struct DateTicks {
    DateTickUnit unit = DateTickUnit::day;
    int step = 1;
    std::vector<Date> values;
};

DateTicks dateTicks(const CalendarContext& calendar, Date lower, Date upper, int maximum = 6);

// A tick date's label: "Mar 4" for days and weeks, "Mar" for months (the year for January),
// "2025" for years.
QString dateTickLabel(const CalendarContext& calendar, Date date, DateTickUnit unit);

// Labels laid along an axis in order, each as its extent [start, end] along it: the indices of
// those to draw, every k-th from the first with the smallest k that leaves at least `gap`
// between neighbours, so thinning stays even.
struct LabelExtent {
    double start = 0;
    double end = 0;
};
std::vector<std::size_t> thinnedLabels(const std::vector<LabelExtent>& labels, double gap);

}  // namespace lexmoor::app::charts
