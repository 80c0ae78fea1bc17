#include "charts/kit/Ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "design/Format.h"

namespace lexmoor::app::charts {
namespace {

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Decimal places of 1, 2, 2.5 or 5 times 10^exponent.
int decimalsOf(double mantissa, int exponent) {
    const int fraction = mantissa == 2.5 ? 1 : 0;
    return std::max(0, fraction - exponent);
}

}  // namespace

NiceTicks niceTicks(double lower, double upper, int target, bool wholeSteps) {
    lower = finiteOrZero(lower);
    upper = finiteOrZero(upper);
    if (lower > upper) {
        std::swap(lower, upper);
    }
    if (lower == upper) {
        upper = lower + (lower == 0 ? 1.0 : std::abs(lower));
    }
    target = std::max(target, 2);
    const double span = upper - lower;
    // A span beyond the double range (from ±max) cannot be divided into steps.
    if (!std::isfinite(span)) {
        return NiceTicks{lower, upper, span, {lower, upper}, 0};
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(span / target)));
    constexpr std::array mantissas{1.0, 2.0, 2.5, 5.0};

    NiceTicks best;
    long bestMiss = std::numeric_limits<long>::max();
    // Candidates from a tenth to ten times the rough step, finest first, so a tie keeps the
    // finer step.
    const int finest = wholeSteps ? std::max(magnitude - 1, 0) : magnitude - 1;
    const int coarsest = wholeSteps ? std::max(magnitude + 1, 0) : magnitude + 1;
    for (int exponent = finest; exponent <= coarsest; ++exponent) {
        for (const double mantissa : mantissas) {
            const double step = mantissa * std::pow(10.0, exponent);
            if (wholeSteps && step != std::floor(step)) {
                continue;
            }
            // A sum of fractions that should make 100 can land a hair above it: that is not
            // worth a whole extra step.
            constexpr double kSlack = 1e-9;
            const double first = std::floor(lower / step + kSlack);
            const double last = std::ceil(upper / step - kSlack);
            const double count = last - first + 1;
            const long miss = std::lround(std::abs(count - target));
            if (miss < bestMiss) {
                bestMiss = miss;
                best.step = step;
                best.lower = first * step;
                best.upper = last * step;
                best.decimals = decimalsOf(mantissa, exponent);
                best.values.clear();
                for (double k = first; k <= last; k += 1) {
                    // k times the step, never a running sum: no drift across ticks.
                    best.values.push_back(k * step);
                }
            }
        }
    }
    return best;
}

namespace {

struct DateCandidate {
    DateTickUnit unit;
    int step;
    double nominalSeconds;
};

constexpr double kDay = 86'400;
constexpr std::array kDateCandidates{
    DateCandidate{DateTickUnit::day, 1, kDay},
    DateCandidate{DateTickUnit::day, 2, 2 * kDay},
    DateCandidate{DateTickUnit::week, 1, 7 * kDay},
    DateCandidate{DateTickUnit::week, 2, 14 * kDay},
    DateCandidate{DateTickUnit::month, 1, 30.4 * kDay},
    DateCandidate{DateTickUnit::month, 3, 91.3 * kDay},
    DateCandidate{DateTickUnit::month, 6, 182.6 * kDay},
    DateCandidate{DateTickUnit::year, 1, 365.2 * kDay},
    DateCandidate{DateTickUnit::year, 2, 730.5 * kDay},
    DateCandidate{DateTickUnit::year, 5, 1826 * kDay},
    DateCandidate{DateTickUnit::year, 10, 3652 * kDay},
    DateCandidate{DateTickUnit::year, 25, 9131 * kDay},
    DateCandidate{DateTickUnit::year, 50, 18262 * kDay},
    DateCandidate{DateTickUnit::year, 100, 36524 * kDay},
};

CalendarUnit calendarUnit(DateTickUnit unit) {
    switch (unit) {
        case DateTickUnit::day:
            return CalendarUnit::day;
        case DateTickUnit::week:
            return CalendarUnit::weekOfYear;
        case DateTickUnit::month:
            return CalendarUnit::month;
        case DateTickUnit::year:
            return CalendarUnit::year;
    }
    return CalendarUnit::day;
}

// Whether a month or year start sits on the candidate's grid: months 1, 4, 7, 10 for
// quarters, years divisible by the step.
bool onGrid(const CalendarContext& calendar, Date date, const DateCandidate& candidate) {
    if (candidate.step == 1) {
        return true;
    }
    const auto components = calendar.dateComponents(date);
    if (!components) {
        return false;
    }
    if (candidate.unit == DateTickUnit::month) {
        return (components->month - 1) % candidate.step == 0;
    }
    return components->year % candidate.step == 0;
}

std::optional<std::vector<Date>> ticksFor(const CalendarContext& calendar, Date lower, Date upper,
                                          const DateCandidate& candidate, int maximum) {
    const CalendarUnit unit = calendarUnit(candidate.unit);
    const auto interval = calendar.dateInterval(unit, lower);
    if (!interval) {
        return std::nullopt;
    }
    // Days and weeks of a multiple step take every step-th start from the first in range;
    // months and years take the starts on their grid.
    const bool counted =
        candidate.unit == DateTickUnit::day || candidate.unit == DateTickUnit::week;
    std::vector<Date> values;
    int seen = 0;
    Date current = interval->start;
    const int limit = 2 * (maximum + 2) * candidate.step;
    for (int guard = 0; guard < limit && current <= upper; ++guard) {
        if (current >= lower) {
            const bool take =
                counted ? seen % candidate.step == 0 : onGrid(calendar, current, candidate);
            ++seen;
            if (take) {
                values.push_back(current);
                if (static_cast<int>(values.size()) > maximum) {
                    return std::nullopt;
                }
            }
        }
        // Adding keeps the time of day, so each next start is taken from its own interval:
        // a day that begins after a skipped midnight begins when it begins.
        const auto next = calendar.dateByAdding(unit, 1, current);
        const auto nextInterval = next ? calendar.dateInterval(unit, *next) : std::nullopt;
        if (!nextInterval || !(nextInterval->start > current)) {
            break;
        }
        current = nextInterval->start;
    }
    return values;
}

}  // namespace

DateTicks dateTicks(const CalendarContext& calendar, Date lower, Date upper, int maximum) {
    if (lower > upper) {
        std::swap(lower, upper);
    }
    maximum = std::max(maximum, 1);
    const double span = upper - lower;
    for (const DateCandidate& candidate : kDateCandidates) {
        if (!(span / candidate.nominalSeconds <= 2.0 * maximum)) {
            continue;
        }
        if (auto values = ticksFor(calendar, lower, upper, candidate, maximum)) {
            return DateTicks{candidate.unit, candidate.step, std::move(*values)};
        }
    }
    return DateTicks{DateTickUnit::year, 100, {}};
}

QString dateTickLabel(const CalendarContext& calendar, Date date, DateTickUnit unit) {
    if (unit == DateTickUnit::day || unit == DateTickUnit::week) {
        return design::Format::shortDay(date);
    }
    // Months and years are read in the data's calendar, where their starts were found.
    const auto components = calendar.dateComponents(date);
    if (!components) {
        return {};
    }
    if (unit == DateTickUnit::month && components->month != 1) {
        return design::Format::shortMonth(components->month);
    }
    return QString::number(components->year);
}

std::vector<std::size_t> thinnedLabels(const std::vector<LabelExtent>& labels, double gap) {
    const std::size_t count = labels.size();
    for (std::size_t every = 1; every <= count; ++every) {
        // Only the labels kept need room between them.
        bool fits = true;
        for (std::size_t i = every; i < count && fits; i += every) {
            fits = labels[i].start - labels[i - every].end >= gap;
        }
        if (fits) {
            std::vector<std::size_t> kept;
            for (std::size_t i = 0; i < count; i += every) {
                kept.push_back(i);
            }
            return kept;
        }
    }
    return {};
}

}  // namespace lexmoor::app::charts
