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

// About 1800-01-01 and 2300-01-01: the stretch of history worth the arithmetic.
constexpr double kFirstMillis = -5.364e12;
constexpr double kLastMillis = 1.0413e13;
// How far from a change of offset the arithmetic starts, so that how the zone places the
// change itself (to the millisecond, or by its rules' wall times) never matters.
constexpr double kMargin = 86'400'000.0;

double middle(double from, double to) {
    return from + (to - from) / 2;
}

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
    const auto find = [this, millis]() -> const Span* {
        const auto after =
            std::upper_bound(spans_.begin(), spans_.end(), millis,
                             [](double value, const Span& span) { return value < span.from; });
        if (after == spans_.begin() || !(millis < (after - 1)->to)) {
            return nullptr;
        }
        return &*(after - 1);
    };
    const Span* span = find();
    if (span == nullptr) {
        addSpans(millis);
        span = find();
    }
    if (span == nullptr || !span->offset) {
        return std::nullopt;
    }
    current_ = *span;
    return span->offset;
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
    const double fastFrom = from + kMargin;
    const double fastTo = to - kMargin;
    std::optional<std::int32_t> offset;
    if (fastFrom < fastTo) {
        const double probes[] = {fastFrom, std::floor(middle(fastFrom, fastTo)) + 0.5, fastTo - 1};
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
        // The arithmetic must give the calendar's answers; where it would not (another version
        // of the calendar's arithmetic), the calendar keeps answering.
        for (const double probe : {fastFrom + 0.25, std::floor(middle(fastFrom, fastTo)) - 0.75}) {
            const Date date(probe / kMillisPerSecond);
            const Fields local = fieldsAt(probe, *offset);
            const Hour fast = hourOf(probe, local);
            if (fast.hour != calendar_.hour(date) ||
                plaindays::weekday(local.days) != calendar_.weekday(date) ||
                fast.end != calendarHour(date).end) {
                offset.reset();
                break;
            }
        }
    }
    std::vector<Span> added;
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
}

WallClock::Hour WallClock::calendarHour(Date date) const {
    const auto interval = calendar_.dateInterval(CalendarUnit::hour, date);
    return Hour{.hour = calendar_.hour(date),
                .end = interval ? std::optional<Date>(interval->end) : std::nullopt};
}

}  // namespace lexmoor
