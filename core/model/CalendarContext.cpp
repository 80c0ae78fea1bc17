#include "model/CalendarContext.h"

#include <unicode/basictz.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

// ICU keeps Julian day numbers in 32 bits and leniently clamps instants beyond about
// ±5.8 million years. Instants and dates are held well inside that (about ±3.1 million
// years) so the calendar's own arithmetic can never overflow or clamp; anything further
// out is a date the calendar cannot form.
constexpr double kLimitSeconds = 1.0e14;
constexpr std::int64_t kLimitYears = 3'100'000;
constexpr double kLimitDays = kLimitSeconds / 86'400.0;
constexpr double kDaysPerYear = 365.2425;

constexpr double kMillisPerSecond = 1000.0;

bool placeable(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= kLimitSeconds;
}

// How wall times that do not exist or occur twice resolve: a skipped midnight starts the day
// at the first valid moment after the gap, a repeated one at its first occurrence, so a
// start of day never lies after a moment of that day. Leniency lets out-of-range fields
// carry (day 30 of February is in March).
void applyResolutionRules(icu::Calendar& calendar) {
    calendar.setLenient(true);
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
}

bool setInstant(icu::Calendar& calendar, Date date) {
    if (!placeable(date.secondsSince1970())) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(date.secondsSince1970() * kMillisPerSecond, status);
    return U_SUCCESS(status);
}

// ICU calendars compute on reads, so none of these take a const calendar.
std::optional<Date> instant(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const double seconds = millis / kMillisPerSecond;
    if (!placeable(seconds)) {
        return std::nullopt;
    }
    return Date(seconds);
}

std::optional<std::int32_t> field(icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t value = calendar.get(which, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> fieldOf(icu::Calendar& calendar, Date date, UCalendarDateFields which) {
    if (!setInstant(calendar, date)) {
        return std::nullopt;
    }
    return field(calendar, which);
}

int firstDayOfWeek(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UCalendarDaysOfWeek day = calendar.getFirstDayOfWeek(status);
    return U_SUCCESS(status) ? static_cast<int>(day) : static_cast<int>(UCAL_SUNDAY);
}

// The start of a day given by its (local) Julian day number, in milliseconds since 1970.
std::optional<UDate> startMillisOfJulianDay(icu::Calendar& calendar, std::int64_t julianDay) {
    if (!std::in_range<std::int32_t>(julianDay)) {
        return std::nullopt;
    }
    calendar.clear();
    calendar.set(UCAL_JULIAN_DAY, static_cast<std::int32_t>(julianDay));
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status) || !placeable(millis / kMillisPerSecond)) {
        return std::nullopt;
    }
    return millis;
}

// The start of a day given by its (local) Julian day number.
std::optional<Date> startOfJulianDay(icu::Calendar& calendar, std::int64_t julianDay) {
    const auto millis = startMillisOfJulianDay(calendar, julianDay);
    if (!millis) {
        return std::nullopt;
    }
    return Date(*millis / kMillisPerSecond);
}

// `resolve` with a repeated wall time read as its later occurrence. The calendar's own rule
// (the first) comes back before returning.
template <class Resolve>
std::optional<Date> laterOccurrence(icu::Calendar& calendar, Resolve&& resolve) {
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_LAST);
    std::optional<Date> result = resolve();
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return result;
}

// A boundary that must lie after `date`: the first occurrence of its wall time, or the later
// one where the clocks went back over it and `date` falls between the two. Where a midnight
// is repeated because the clocks went back at a minute past it (St. John's until 2011), the
// date reads the day before again for an hour, and that hour's day ends at the second
// midnight, not at the first.
template <class Resolve>
std::optional<Date> boundaryAfter(icu::Calendar& calendar, Date date, Resolve&& resolve) {
    std::optional<Date> boundary = resolve();
    if (boundary && !(*boundary > date)) {
        boundary = laterOccurrence(calendar, resolve);
    }
    return boundary;
}

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The start of the day with the given year field, zero-based month and day, carrying
// out-of-range months and days. Values the calendar cannot hold give none rather than a
// wrapped date.
std::optional<Date> startOfFieldDay(icu::Calendar& calendar, UCalendarDateFields yearField,
                                    std::int64_t year, std::int64_t monthIndex, std::int64_t day) {
    if (!std::in_range<std::int32_t>(year) || !std::in_range<std::int32_t>(monthIndex) ||
        !std::in_range<std::int32_t>(day)) {
        return std::nullopt;
    }
    const std::int64_t carriedYear = year + floorDivide(monthIndex, 12);
    if (carriedYear > kLimitYears || carriedYear < -kLimitYears) {
        return std::nullopt;
    }
    const double approximateDays =
        static_cast<double>(carriedYear - 1970) * kDaysPerYear + static_cast<double>(day);
    if (std::fabs(approximateDays) > kLimitDays + 400.0) {
        return std::nullopt;
    }
    calendar.clear();
    calendar.set(yearField, static_cast<std::int32_t>(year));
    calendar.set(UCAL_MONTH, static_cast<std::int32_t>(monthIndex));
    calendar.set(UCAL_DATE, static_cast<std::int32_t>(day));
    return instant(calendar);
}

struct UnitInfo {
    UCalendarDateFields field;
    double approximateSeconds;
};

UnitInfo unitInfo(CalendarUnit unit) {
    switch (unit) {
        case CalendarUnit::year:
            return {UCAL_YEAR, kDaysPerYear * 86'400.0};
        case CalendarUnit::month:
            return {UCAL_MONTH, kDaysPerYear / 12.0 * 86'400.0};
        case CalendarUnit::weekOfYear:
            return {UCAL_WEEK_OF_YEAR, 7 * 86'400.0};
        case CalendarUnit::day:
            return {UCAL_DATE, 86'400.0};
        case CalendarUnit::hour:
            return {UCAL_HOUR_OF_DAY, 3'600.0};
    }
    return {UCAL_DATE, 86'400.0};
}

std::optional<Date> adding(icu::Calendar& calendar, CalendarUnit unit, std::int64_t value,
                           Date date) {
    if (!std::in_range<std::int32_t>(value) || !placeable(date.secondsSince1970())) {
        return std::nullopt;
    }
    const UnitInfo info = unitInfo(unit);
    // Refuse sums far outside the calendar's range before ICU's 32-bit arithmetic sees them;
    // the week's margin covers the difference between calendar and average unit lengths.
    const double approximate =
        date.secondsSince1970() + static_cast<double>(value) * info.approximateSeconds;
    if (!(std::fabs(approximate) <= kLimitSeconds + 7 * 86'400.0)) {
        return std::nullopt;
    }
    if (!setInstant(calendar, date)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar.add(info.field, static_cast<std::int32_t>(value), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return instant(calendar);
}

std::optional<Date> startOfDayIn(icu::Calendar& calendar, Date date) {
    const auto julianDay = fieldOf(calendar, date, UCAL_JULIAN_DAY);
    if (!julianDay) {
        return std::nullopt;
    }
    return startOfJulianDay(calendar, *julianDay);
}

// The interval of a unit that holds the date. Every boundary is the start of a day found
// from its own date, never "a start plus one unit": adding to a start that fell at 01:00
// (a day whose midnight was skipped) would keep 01:00 and overshoot the next midnight.
std::optional<DateInterval> unitInterval(icu::Calendar& calendar, CalendarUnit unit, Date date) {
    if (!setInstant(calendar, date)) {
        return std::nullopt;
    }
    std::optional<Date> start;
    std::optional<Date> end;
    switch (unit) {
        case CalendarUnit::hour: {
            const auto minute = field(calendar, UCAL_MINUTE);
            const auto second = field(calendar, UCAL_SECOND);
            const auto millisecond = field(calendar, UCAL_MILLISECOND);
            if (!minute || !second || !millisecond) {
                return std::nullopt;
            }
            // Subtracted rather than set: setting the fields would resolve a repeated hour to
            // one of its two occurrences, not necessarily the one that holds the date.
            const double millis = std::floor(date.secondsSince1970() * kMillisPerSecond) -
                                  (*minute * 60'000.0 + *second * 1'000.0 + *millisecond);
            start = Date(millis / kMillisPerSecond);
            end = start->addingSeconds(3'600.0);
            break;
        }
        case CalendarUnit::day:
        case CalendarUnit::weekOfYear: {
            const auto julianDay = field(calendar, UCAL_JULIAN_DAY);
            const auto weekday = field(calendar, UCAL_DAY_OF_WEEK);
            if (!julianDay || !weekday) {
                return std::nullopt;
            }
            std::int64_t first = *julianDay;
            std::int64_t length = 1;
            if (unit == CalendarUnit::weekOfYear) {
                first -= (*weekday - firstDayOfWeek(calendar) + 7) % 7;
                length = 7;
            }
            start = startOfJulianDay(calendar, first);
            end = boundaryAfter(calendar, date,
                                [&] { return startOfJulianDay(calendar, first + length); });
            break;
        }
        case CalendarUnit::month:
        case CalendarUnit::year: {
            const auto year = field(calendar, UCAL_EXTENDED_YEAR);
            const auto month = field(calendar, UCAL_MONTH);
            if (!year || !month) {
                return std::nullopt;
            }
            const std::int64_t monthIndex = unit == CalendarUnit::month ? *month : 0;
            const std::int64_t months = unit == CalendarUnit::month ? 1 : 12;
            start = startOfFieldDay(calendar, UCAL_EXTENDED_YEAR, *year, monthIndex, 1);
            end = boundaryAfter(calendar, date, [&] {
                return startOfFieldDay(calendar, UCAL_EXTENDED_YEAR, *year, monthIndex + months, 1);
            });
            break;
        }
    }
    if (!start || !end || !(*start <= date) || !(*end > date)) {
        return std::nullopt;
    }
    return DateInterval{*start, *end};
}

constexpr double kMillisPerDay = 86'400'000.0;
// Wider than any two offsets can differ (tzdata keeps offsets within -25 and +26 hours): with
// no change of offset this near a day's midnights, no other instant reads either midnight's
// wall time.
constexpr double kSteadyMargin = 3 * kMillisPerDay;

// Whether the calendar's zone keeps one offset from `from` through `to` (milliseconds since
// 1970). A zone that cannot list its changes is taken to change.
bool steadyOffset(const icu::Calendar& calendar, UDate from, UDate to) {
    const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar.getTimeZone());
    if (zone == nullptr) {
        return false;
    }
    icu::TimeZoneTransition next;
    return !zone->getNextTransition(from, true, next) || next.getTime() > to;
}

// The first whole millisecond in (from, to) whose local day is not `julianDay`, where the
// instants from `from` on read that day up to some moment and another day after it; none when
// the millisecond before `to` still reads that day.
std::optional<Date> firstInstantOffDay(icu::Calendar& calendar, Date from, Date to,
                                       std::int32_t julianDay) {
    double inside = std::floor(from.secondsSince1970() * kMillisPerSecond);
    double outside = std::ceil(to.secondsSince1970() * kMillisPerSecond) - 1.0;
    const auto dayAt = [&](double millis) {
        return fieldOf(calendar, Date(millis / kMillisPerSecond), UCAL_JULIAN_DAY);
    };
    if (!(outside > inside) || dayAt(outside).value_or(julianDay) == julianDay) {
        return std::nullopt;
    }
    // Changes of offset fall on whole milliseconds, so halving whole milliseconds finds the
    // exact instant.
    while (outside - inside > 1.0) {
        const double middle = inside + std::floor((outside - inside) / 2.0);
        if (dayAt(middle).value_or(julianDay) == julianDay) {
            inside = middle;
        } else {
            outside = middle;
        }
    }
    return Date(outside / kMillisPerSecond);
}

// The stretches of time that read the date's day. Where neither that day's midnight nor the
// next is repeated, one: the day's interval. Where one is, the day may lose the time after a
// jump back over its own midnight (the date reads the day before until that midnight comes
// again) and gain the time after a jump back over the next (it reads this day again until the
// next midnight's second occurrence).
std::vector<DateInterval> dayIntervalsIn(icu::Calendar& calendar, Date date) {
    const auto julianDay = fieldOf(calendar, date, UCAL_JULIAN_DAY);
    if (!julianDay || *julianDay == std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    const std::int32_t day = *julianDay;
    // Almost every day lies far from any change of offset: then both midnights occur once and
    // the next comes exactly a day of local time later, which is what the search below finds
    // too, with three more resolutions of a wall time.
    if (const auto startMillis = startMillisOfJulianDay(calendar, day)) {
        const UDate endMillis = *startMillis + kMillisPerDay;
        if (placeable(endMillis / kMillisPerSecond) &&
            steadyOffset(calendar, *startMillis - kSteadyMargin, endMillis + kSteadyMargin)) {
            return {DateInterval{Date(*startMillis / kMillisPerSecond),
                                 Date(endMillis / kMillisPerSecond)}};
        }
    }
    const auto start = startOfJulianDay(calendar, day);
    const auto end = startOfJulianDay(calendar, day + 1);
    const auto lastStart =
        laterOccurrence(calendar, [&] { return startOfJulianDay(calendar, day); });
    const auto lastEnd =
        laterOccurrence(calendar, [&] { return startOfJulianDay(calendar, day + 1); });
    if (!start || !end || !lastStart || !lastEnd || !(*end > *start)) {
        return {};
    }
    if (*lastStart == *start && *lastEnd == *end) {
        return {DateInterval{*start, *end}};
    }
    // The day can only change at these instants; between two of them it reads what it reads
    // at the first.
    std::vector<Date> changes{*start, *lastStart, *end, *lastEnd};
    if (*lastStart > *start) {
        if (auto away = firstInstantOffDay(calendar, *start, *lastStart, day)) {
            changes.push_back(*away);
        }
    }
    if (*lastEnd > *end) {
        if (auto back = firstInstantOffDay(calendar, *end, *lastEnd, day + 1)) {
            changes.push_back(*back);
        }
    }
    std::sort(changes.begin(), changes.end());
    changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
    std::vector<DateInterval> intervals;
    for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
        if (fieldOf(calendar, changes[i], UCAL_JULIAN_DAY) != day) {
            continue;
        }
        if (!intervals.empty() && intervals.back().end == changes[i]) {
            intervals.back().end = changes[i + 1];
        } else {
            intervals.push_back(DateInterval{changes[i], changes[i + 1]});
        }
    }
    return intervals;
}

// "%0*d": at least `width` characters, the sign counting toward them.
void appendPadded(std::string& out, std::int64_t value, int width) {
    char digits[24];
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto length = static_cast<int>(result.ptr - digits);
    if (value < 0) {
        out.push_back('-');
        --width;
    }
    if (length < width) {
        out.append(static_cast<std::size_t>(width - length), '0');
    }
    out.append(digits, result.ptr);
}

// A piece of a day key that reads whole as a decimal integer: an optional "+" and digits
// only, within 64 bits.
std::optional<std::int64_t> keyInteger(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (result.ec != std::errc() || result.ptr != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return value;
}

std::unique_ptr<icu::Calendar> cloneCalendar(const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    if (!copy) {
        throw LexmoorError::unsupported("The calendar could not be copied.");
    }
    return copy;
}

icu::Locale calendarLocale(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = calendar.getLocale(ULOC_VALID_LOCALE, status);
    return U_SUCCESS(status) ? locale : icu::Locale(CalendarContext::kLocaleID);
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// ICU's host-zone detection keeps its answer in unguarded process-wide buffers.
std::mutex hostZoneLock;

}  // namespace

CalendarContext::CalendarContext(const icu::TimeZone& timeZone, int firstWeekday,
                                 const icu::Locale& locale)
    : locale_(locale) {
    if (firstWeekday < UCAL_SUNDAY || firstWeekday > UCAL_SATURDAY) {
        throw LexmoorError::invalidData("A first weekday must be 1 (Sunday) to 7 (Saturday).");
    }
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(timeZone, locale, status);
    if (U_FAILURE(status)) {
        throw LexmoorError::unsupported("The Gregorian calendar is unavailable.");
    }
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    calendar->setMinimalDaysInFirstWeek(1);
    applyResolutionRules(*calendar);
    calendar_ = std::move(calendar);
}

CalendarContext::CalendarContext(const icu::Calendar& calendar)
    : calendar_(cloneCalendar(calendar)), locale_(calendarLocale(calendar)) {
    applyResolutionRules(*calendar_);
}

CalendarContext CalendarContext::current(int firstWeekday) {
    return CalendarContext(*currentTimeZone(), firstWeekday);
}

std::unique_ptr<icu::TimeZone> CalendarContext::currentTimeZone() {
    std::lock_guard guard(hostZoneLock);
    // tzset makes the C library reread TZ and /etc/localtime; ICU's detection then looks at
    // the same sources instead of the answer it cached at first use.
    tzset();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone) {
        zone.reset(icu::TimeZone::getUnknown().clone());
    }
    icu::TimeZone::setDefault(*zone);
    return zone;
}

CalendarContext::CalendarContext(const CalendarContext& other) {
    std::lock_guard guard(other.lock_);
    calendar_ = cloneCalendar(*other.calendar_);
    locale_ = other.locale_;
}

CalendarContext& CalendarContext::operator=(const CalendarContext& other) {
    if (this != &other) {
        std::scoped_lock guard(lock_, other.lock_);
        calendar_ = cloneCalendar(*other.calendar_);
        locale_ = other.locale_;
    }
    return *this;
}

CalendarContext::~CalendarContext() = default;

std::unique_ptr<icu::Calendar> CalendarContext::calendar() const {
    std::lock_guard guard(lock_);
    return cloneCalendar(*calendar_);
}

void CalendarContext::setCalendar(const icu::Calendar& calendar) {
    auto copy = cloneCalendar(calendar);
    applyResolutionRules(*copy);
    icu::Locale locale = calendarLocale(calendar);
    std::lock_guard guard(lock_);
    calendar_ = std::move(copy);
    locale_ = std::move(locale);
}

std::unique_ptr<icu::TimeZone> CalendarContext::timeZone() const {
    std::lock_guard guard(lock_);
    return std::unique_ptr<icu::TimeZone>(calendar_->getTimeZone().clone());
}

std::string CalendarContext::timeZoneID() const {
    std::lock_guard guard(lock_);
    icu::UnicodeString id;
    calendar_->getTimeZone().getID(id);
    return toUTF8(id);
}

int CalendarContext::firstWeekday() const {
    std::lock_guard guard(lock_);
    return firstDayOfWeek(*calendar_);
}

int CalendarContext::minimumDaysInFirstWeek() const {
    std::lock_guard guard(lock_);
    return calendar_->getMinimalDaysInFirstWeek();
}

Date CalendarContext::startOfDay(Date date) const {
    std::lock_guard guard(lock_);
    return startOfDayIn(*calendar_, date).value_or(date);
}

Date CalendarContext::endOfDay(Date date) const {
    std::lock_guard guard(lock_);
    if (auto interval = unitInterval(*calendar_, CalendarUnit::day, date)) {
        return interval->end;
    }
    return startOfDayIn(*calendar_, date).value_or(date).addingSeconds(86'400.0);
}

Date CalendarContext::startOfWeek(Date date) const {
    std::lock_guard guard(lock_);
    if (auto interval = unitInterval(*calendar_, CalendarUnit::weekOfYear, date)) {
        return interval->start;
    }
    return startOfDayIn(*calendar_, date).value_or(date);
}

Date CalendarContext::startOfMonth(Date date) const {
    std::lock_guard guard(lock_);
    if (auto interval = unitInterval(*calendar_, CalendarUnit::month, date)) {
        return interval->start;
    }
    return startOfDayIn(*calendar_, date).value_or(date);
}

Date CalendarContext::startOfYear(Date date) const {
    std::lock_guard guard(lock_);
    if (auto interval = unitInterval(*calendar_, CalendarUnit::year, date)) {
        return interval->start;
    }
    return startOfDayIn(*calendar_, date).value_or(date);
}

Date CalendarContext::addingDays(std::int64_t days, Date date) const {
    std::lock_guard guard(lock_);
    return adding(*calendar_, CalendarUnit::day, days, date).value_or(date);
}

std::int64_t CalendarContext::daysBetween(Date first, Date second) const {
    std::lock_guard guard(lock_);
    // The local Julian day numbers differ by exactly the calendar days between the two
    // starts of day, whatever daylight saving does to the hours in between.
    const auto from = fieldOf(*calendar_, first, UCAL_JULIAN_DAY);
    const auto to = fieldOf(*calendar_, second, UCAL_JULIAN_DAY);
    if (!from || !to) {
        return 0;
    }
    return std::int64_t{*to} - std::int64_t{*from};
}

std::vector<Date> CalendarContext::days(Date from, Date through) const {
    std::lock_guard guard(lock_);
    std::vector<Date> result;
    const auto firstDay = fieldOf(*calendar_, from, UCAL_JULIAN_DAY);
    const auto lastDay = fieldOf(*calendar_, through, UCAL_JULIAN_DAY);
    if (!firstDay || !lastDay || *firstDay > *lastDay) {
        return result;
    }
    const std::int64_t count = std::int64_t{*lastDay} - *firstDay + 1;
    result.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(count, static_cast<std::int64_t>(kMaximumDayCount))));
    for (std::int64_t day = *firstDay; day <= *lastDay; ++day) {
        const auto start = startOfJulianDay(*calendar_, day);
        if (!start || (!result.empty() && !(*start > result.back()))) {
            break;
        }
        result.push_back(*start);
        if (result.size() >= kMaximumDayCount) {
            break;
        }
    }
    return result;
}

std::vector<Date> CalendarContext::daysInMonth(Date date) const {
    std::lock_guard guard(lock_);
    std::vector<Date> result;
    const auto month = unitInterval(*calendar_, CalendarUnit::month, date);
    if (!month || !setInstant(*calendar_, month->start)) {
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t dayCount = calendar_->getActualMaximum(UCAL_DATE, status);
    const auto firstDay = field(*calendar_, UCAL_JULIAN_DAY);
    if (U_FAILURE(status) || !firstDay) {
        return result;
    }
    for (std::int32_t day = 0; day < dayCount; ++day) {
        if (auto start = startOfJulianDay(*calendar_, std::int64_t{*firstDay} + day)) {
            result.push_back(*start);
        }
    }
    return result;
}

std::string CalendarContext::formatKey(Date date, std::initializer_list<KeyPart> parts) const {
    std::lock_guard guard(lock_);
    const bool placed = setInstant(*calendar_, date);
    std::string key;
    for (const KeyPart& part : parts) {
        key.append(part.before);
        const auto value =
            placed ? field(*calendar_, static_cast<UCalendarDateFields>(part.field)) : std::nullopt;
        // An instant the calendar cannot place reads as zeros, as before.
        appendPadded(key, value ? *value + part.offset : 0, part.width);
    }
    return key;
}

std::string CalendarContext::dayKey(Date date) const {
    return formatKey(date,
                     {{"", UCAL_YEAR, 0, 4}, {"-", UCAL_MONTH, 1, 2}, {"-", UCAL_DATE, 0, 2}});
}

std::string CalendarContext::weekKey(Date date) const {
    return formatKey(date, {{"", UCAL_YEAR_WOY, 0, 4}, {"-W", UCAL_WEEK_OF_YEAR, 0, 2}});
}

std::string CalendarContext::monthKey(Date date) const {
    return formatKey(date, {{"", UCAL_YEAR, 0, 4}, {"-", UCAL_MONTH, 1, 2}});
}

std::string CalendarContext::yearKey(Date date) const {
    return formatKey(date, {{"", UCAL_YEAR, 0, 4}});
}

std::optional<Date> CalendarContext::dateFromDayKey(std::string_view key) const {
    std::vector<std::int64_t> numbers;
    while (true) {
        const std::size_t hyphen = key.find('-');
        const std::string_view piece = key.substr(0, hyphen);
        if (auto number = keyInteger(piece)) {
            numbers.push_back(*number);
            if (numbers.size() > 3) {
                return std::nullopt;
            }
        }
        if (hyphen == std::string_view::npos) {
            break;
        }
        key.remove_prefix(hyphen + 1);
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    return dateFromComponents(numbers[0], numbers[1], numbers[2]);
}

int CalendarContext::weekday(Date date) const {
    std::lock_guard guard(lock_);
    return fieldOf(*calendar_, date, UCAL_DAY_OF_WEEK).value_or(0);
}

int CalendarContext::hour(Date date) const {
    std::lock_guard guard(lock_);
    return fieldOf(*calendar_, date, UCAL_HOUR_OF_DAY).value_or(0);
}

std::optional<Date> CalendarContext::dateByAdding(CalendarUnit unit, std::int64_t value,
                                                  Date date) const {
    std::lock_guard guard(lock_);
    return adding(*calendar_, unit, value, date);
}

std::optional<DateInterval> CalendarContext::dateInterval(CalendarUnit unit, Date date) const {
    std::lock_guard guard(lock_);
    return unitInterval(*calendar_, unit, date);
}

std::vector<DateInterval> CalendarContext::dayIntervals(Date date) const {
    std::lock_guard guard(lock_);
    return dayIntervalsIn(*calendar_, date);
}

std::optional<DateComponents> CalendarContext::dateComponents(Date date) const {
    std::lock_guard guard(lock_);
    if (!setInstant(*calendar_, date)) {
        return std::nullopt;
    }
    icu::Calendar& calendar = *calendar_;
    const auto year = field(calendar, UCAL_YEAR);
    const auto month = field(calendar, UCAL_MONTH);
    const auto day = field(calendar, UCAL_DATE);
    const auto hour = field(calendar, UCAL_HOUR_OF_DAY);
    const auto minute = field(calendar, UCAL_MINUTE);
    const auto second = field(calendar, UCAL_SECOND);
    const auto weekday = field(calendar, UCAL_DAY_OF_WEEK);
    const auto weekOfYear = field(calendar, UCAL_WEEK_OF_YEAR);
    const auto yearForWeekOfYear = field(calendar, UCAL_YEAR_WOY);
    if (!year || !month || !day || !hour || !minute || !second || !weekday || !weekOfYear ||
        !yearForWeekOfYear) {
        return std::nullopt;
    }
    return DateComponents{.year = *year,
                          .month = *month + 1,
                          .day = *day,
                          .hour = *hour,
                          .minute = *minute,
                          .second = *second,
                          .weekday = *weekday,
                          .weekOfYear = *weekOfYear,
                          .yearForWeekOfYear = *yearForWeekOfYear};
}

std::optional<Date> CalendarContext::dateFromComponents(std::int64_t year, std::int64_t month,
                                                        std::int64_t day) const {
    if (month == std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    return startOfFieldDay(*calendar_, UCAL_YEAR, year, month - 1, day);
}

std::vector<std::string> CalendarContext::weekdaySymbols() const {
    return symbols(false);
}

std::vector<std::string> CalendarContext::shortWeekdaySymbols() const {
    return symbols(true);
}

std::vector<std::string> CalendarContext::symbols(bool shortForm) const {
    std::lock_guard guard(lock_);
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols formatSymbols(locale_, calendar_->getType(), status);
    std::vector<std::string> result;
    if (U_FAILURE(status)) {
        return result;
    }
    std::int32_t count = 0;
    const icu::UnicodeString* names =
        shortForm ? formatSymbols.getShortWeekdays(count) : formatSymbols.getWeekdays(count);
    // ICU leaves index 0 empty and puts Sunday at UCAL_SUNDAY.
    for (std::int32_t index = UCAL_SUNDAY; index < count && index <= UCAL_SATURDAY; ++index) {
        result.push_back(toUTF8(names[index]));
    }
    return result;
}

bool operator==(const CalendarContext& a, const CalendarContext& b) {
    if (&a == &b) {
        return true;
    }
    std::scoped_lock guard(a.lock_, b.lock_);
    return a.calendar_->isEquivalentTo(*b.calendar_) && a.locale_ == b.locale_;
}

std::size_t CalendarContext::hashValue() const {
    std::lock_guard guard(lock_);
    icu::UnicodeString zoneID;
    calendar_->getTimeZone().getID(zoneID);
    std::size_t hash = static_cast<std::size_t>(zoneID.hashCode());
    const auto combine = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    combine(std::hash<std::string_view>{}(calendar_->getType()));
    combine(static_cast<std::size_t>(firstDayOfWeek(*calendar_)));
    combine(static_cast<std::size_t>(calendar_->getMinimalDaysInFirstWeek()));
    combine(static_cast<std::size_t>(locale_.hashCode()));
    return hash;
}

}  // namespace lexmoor
