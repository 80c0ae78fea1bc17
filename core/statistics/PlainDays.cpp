#include "statistics/PlainDays.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/tztrans.h>

#include <cstdlib>
#include <memory>

namespace lexmoor::plaindays {
namespace {

constexpr std::int64_t kFirstYear = 1583;
constexpr std::int64_t kLastYear = 9999;
// A zone shift this large could skip or repeat a whole local date.
constexpr std::int32_t kLargeShiftMilliseconds = 12 * 3600 * 1000;

// Howard Hinnant's days_from_civil.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned shifted = month > 2 ? month - 3 : month + 9;
    const unsigned dayOfYear = (153 * shifted + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool hasLargeShift(const icu::TimeZone& zone, Date from, Date through) {
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone);
    if (basic == nullptr) {
        return true;
    }
    // A day's margin either side covers the local days the two instants fall in.
    UDate cursor = (from.secondsSince1970() - 86'400) * 1000;
    const UDate end = (through.secondsSince1970() + 86'400) * 1000;
    icu::TimeZoneTransition transition;
    while (basic->getNextTransition(cursor, false, transition) && transition.getTime() <= end) {
        const icu::TimeZoneRule* before = transition.getFrom();
        const icu::TimeZoneRule* after = transition.getTo();
        if (before == nullptr || after == nullptr) {
            return true;
        }
        const std::int32_t shift = (after->getRawOffset() + after->getDSTSavings()) -
                                   (before->getRawOffset() + before->getDSTSavings());
        if (std::abs(shift) >= kLargeShiftMilliseconds) {
            return true;
        }
        cursor = transition.getTime();
    }
    return false;
}

}  // namespace

std::optional<std::int64_t> fromKey(std::string_view key) {
    if (key.size() != 10 || key[4] != '-' || key[7] != '-') {
        return std::nullopt;
    }
    const auto year = digits(key.substr(0, 4));
    const auto month = digits(key.substr(5, 2));
    const auto day = digits(key.substr(8, 2));
    if (!year || !month || !day || *year < kFirstYear || *year > kLastYear || *month < 1 ||
        *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    const std::int64_t number =
        daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // A day past the month's end would carry into the next month: not a key of that day.
    const std::int64_t nextMonth = *month == 12
                                       ? daysFromCivil(*year + 1, 1, 1)
                                       : daysFromCivil(*year, static_cast<unsigned>(*month) + 1, 1);
    if (number >= nextMonth) {
        return std::nullopt;
    }
    return number;
}

int weekday(std::int64_t day) {
    // 1970-01-01 was a Thursday (5).
    return static_cast<int>(((day % 7) + 7 + 4) % 7) + 1;
}

std::optional<Range> range(const CalendarContext& calendar, Date from, Date through) {
    const std::unique_ptr<icu::Calendar> held = calendar.calendar();
    const auto* gregorian = dynamic_cast<const icu::GregorianCalendar*>(held.get());
    if (gregorian == nullptr ||
        from.secondsSince1970() * 1000 < gregorian->getGregorianChange() + 86'400'000.0) {
        return std::nullopt;
    }
    const auto first = fromKey(calendar.dayKey(from));
    const auto last = fromKey(calendar.dayKey(through));
    if (!first || !last || *last < *first ||
        *last - *first + 1 > static_cast<std::int64_t>(CalendarContext::kMaximumDayCount) ||
        calendar.daysBetween(from, through) != *last - *first ||
        calendar.weekday(from) != weekday(*first) ||
        hasLargeShift(held->getTimeZone(), from, through)) {
        return std::nullopt;
    }
    return Range{.first = *first, .last = *last};
}

}  // namespace lexmoor::plaindays
