#include "statistics/WallClock.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "statistics/PlainDays.h"

namespace lexmoor {
namespace {

constexpr double kMillisPerSecond = 1000.0;
constexpr double kMillisPerDay = 86'400'000.0;
// About 1800-01-01 and 2300-01-01: the stretch of history worth the arithmetic.
constexpr double kFirstMillis = -5.364e12;
constexpr double kLastMillis = 1.0413e13;
// How far from a change of offset the arithmetic starts, so that how the zone places the
// change itself (to the millisecond, or by its rules' wall times) never matters.
constexpr double kMargin = kMillisPerDay;

}  // namespace

WallClock::WallClock(const CalendarContext& calendar) : calendar_(calendar) {
    const std::unique_ptr<icu::Calendar> held = calendar.calendar();
    // Another calendar system may compute its fields its own way.
    if (typeid(*held) != typeid(icu::GregorianCalendar)) {
        return;
    }
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&held->getTimeZone());
    if (basic != nullptr) {
        zone_.reset(basic->clone());
    }
}

WallClock::~WallClock() = default;

std::optional<std::int32_t> WallClock::offsetAt(double millis) const {
    if (!zone_ || !(millis >= kFirstMillis && millis < kLastMillis)) {
        return std::nullopt;
    }
    const auto holds = [millis](const Span& span) {
        return span.from <= millis && millis < span.to;
    };
    if (lastSpan_ < spans_.size() && holds(spans_[lastSpan_])) {
        return spans_[lastSpan_].offset;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto after =
            std::upper_bound(spans_.begin(), spans_.end(), millis,
                             [](double value, const Span& span) { return value < span.from; });
        if (after != spans_.begin() && holds(*(after - 1))) {
            lastSpan_ = static_cast<std::size_t>(after - spans_.begin()) - 1;
            return spans_[lastSpan_].offset;
        }
        if (attempt == 0) {
            addSpans(millis);
        }
    }
    return std::nullopt;
}

// Reads the stretch between the changes of offset around `millis`: its middle, a day away
// from both changes, gets the offset when the zone and the calendar agree on it at its ends
// and middle; its edges are left to the calendar.
void WallClock::addSpans(double millis) const {
    double from = kFirstMillis;
    double to = kLastMillis;
    icu::TimeZoneTransition transition;
    if (zone_->getPreviousTransition(millis, true, transition)) {
        from = std::max(from, transition.getTime());
    }
    if (zone_->getNextTransition(millis, false, transition)) {
        to = std::min(to, transition.getTime());
    }
    if (!(from <= millis && millis < to)) {
        return;
    }
    std::vector<Span> added;
    const double fastFrom = from + kMargin;
    const double fastTo = to - kMargin;
    std::optional<std::int32_t> offset;
    if (fastFrom < fastTo) {
        const double middle = std::floor(fastFrom + (fastTo - fastFrom) / 2) + 0.5;
        const double probes[] = {fastFrom, middle, fastTo - 1};
        for (const double probe : probes) {
            std::int32_t raw = 0;
            std::int32_t dst = 0;
            UErrorCode status = U_ZERO_ERROR;
            zone_->getOffset(probe, false, raw, dst, status);
            if (U_FAILURE(status) || (offset && *offset != raw + dst)) {
                offset.reset();
                break;
            }
            offset = raw + dst;
        }
    }
    if (offset) {
        added = {Span{.from = from, .to = fastFrom, .offset = std::nullopt},
                 Span{.from = fastFrom, .to = fastTo, .offset = offset},
                 Span{.from = fastTo, .to = to, .offset = std::nullopt}};
    } else {
        added = {Span{.from = from, .to = to, .offset = std::nullopt}};
    }
    // Stretches come from the zone's own changes, so they never overlap; should they, the
    // calendar answers for this one.
    const auto at =
        std::lower_bound(spans_.begin(), spans_.end(), from,
                         [](const Span& span, double value) { return span.from < value; });
    if ((at != spans_.end() && at->from < to) || (at != spans_.begin() && (at - 1)->to > from)) {
        return;
    }
    spans_.insert(at, added.begin(), added.end());
    lastSpan_ = spans_.size();
    if (offset) {
        // The arithmetic below must give the calendar's answers; where it would not (another
        // version of the calendar's arithmetic), the calendar keeps answering.
        for (const double probe : {fastFrom + 0.25, std::floor((fastFrom + fastTo) / 2) - 0.75}) {
            const Date date(probe / kMillisPerSecond);
            const Hour fast = hourAt(date);
            const auto interval = calendar_.dateInterval(CalendarUnit::hour, date);
            if (fast.hour != calendar_.hour(date) || weekday(date) != calendar_.weekday(date) ||
                fast.end != (interval ? std::optional<Date>(interval->end) : std::nullopt)) {
                for (Span& span : spans_) {
                    if (span.from == fastFrom) {
                        span.offset.reset();
                    }
                }
                return;
            }
        }
    }
}

std::optional<WallClock::Fields> WallClock::fields(double millis) const {
    const auto offset = offsetAt(millis);
    if (!offset) {
        return std::nullopt;
    }
    // The calendar's own steps: the offset added to the instant, the day by a floored
    // division, the rest of the day truncated to whole milliseconds.
    const double local = millis + static_cast<double>(*offset);
    const auto days = static_cast<std::int32_t>(std::floor(local / kMillisPerDay));
    return Fields{.days = days,
                  .millisInDay = static_cast<std::int32_t>(local - days * kMillisPerDay)};
}

int WallClock::hour(Date date) const {
    if (const auto local = fields(date.secondsSince1970() * kMillisPerSecond)) {
        return local->millisInDay / 1000 / 60 / 60;
    }
    return calendar_.hour(date);
}

int WallClock::weekday(Date date) const {
    if (const auto local = fields(date.secondsSince1970() * kMillisPerSecond)) {
        return plaindays::weekday(local->days);
    }
    return calendar_.weekday(date);
}

WallClock::Hour WallClock::hourAt(Date date) const {
    const double millis = date.secondsSince1970() * kMillisPerSecond;
    if (const auto local = fields(millis)) {
        std::int32_t rest = local->millisInDay;
        const std::int32_t millisecond = rest % 1000;
        rest /= 1000;
        const std::int32_t second = rest % 60;
        rest /= 60;
        const std::int32_t minute = rest % 60;
        rest /= 60;
        // The hour's start as the calendar finds it: the instant less the minutes, seconds and
        // milliseconds past the hour.
        const Date start(
            (std::floor(millis) - (minute * 60'000.0 + second * 1'000.0 + millisecond)) /
            kMillisPerSecond);
        const Date end = start.addingSeconds(3'600.0);
        return Hour{.hour = rest, .end = end > start ? std::optional<Date>(end) : std::nullopt};
    }
    const auto interval = calendar_.dateInterval(CalendarUnit::hour, date);
    return Hour{.hour = calendar_.hour(date),
                .end = interval ? std::optional<Date>(interval->end) : std::nullopt};
}

}  // namespace lexmoor
