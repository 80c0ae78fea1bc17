#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/Date.h"

namespace lexmoor::app::design {

// The interface's number and date text, so a count, a percentage or a day reads the same on
// every screen. Numbers that carry a locale (int, the dates) follow the default QLocale and the
// local time zone as they are when called; decimal and compact always write a full stop, with no
// grouping. Nothing here fails: text comes back for every input.
class Format {
  public:
    Format() = delete;

    // Whole percent of a fraction (1.0 is "100%"), halves away from zero, "%" right after the
    // digits. A fraction that is not a number, infinite, or whose percentage is beyond 64 bits
    // reads "—".
    static QString percent(double fraction);
    // With the locale's grouping: "1,234,567" in English, "1.234.567" in German.
    static QString int_(std::int64_t value);
    // A count before its noun: 1 (or -1) takes the singular, every other count the plural.
    // `noun` gives only the noun; `counted` puts the grouped count in front ("1 day",
    // "0 days", "1,250 words").
    static QString noun(std::int64_t count, const QString& singular, const QString& plural);
    static QString counted(std::int64_t count, const QString& singular, const QString& plural);
    // Fixed-point with `places` decimals (negative counts as 0), a full stop in every locale.
    static QString decimal(double value, int places);
    // Below 1,000 as it is; to 999,999 in thousands with one decimal ("1.5k", "1000.0k"); from
    // 1,000,000 in millions with two ("2.35M"). The sign goes in front.
    static QString compact(std::int64_t value);
    // The start time, or start and end joined by " – " (en dash).
    static QString timeRange(Date start, const std::optional<Date>& end);
    // A session's times as timeRange, except that an end on another local day than the start
    // (the next, or an earlier one while an edit is refused) names its day before its time:
    // "9:05 AM – Feb 14, 5:55 PM", with the year too when that differs ("Jan 1, 2027, 1:00 AM").
    static QString sessionTimes(Date start, const std::optional<Date>& end);
    // The start's day in `startDay`'s form (shortDayYear unless given), " · ", then
    // sessionTimes: "Feb 13, 2026 · 9:05 AM – 5:55 PM", "Feb 13, 2026 · 9:05 AM – Feb 14,
    // 5:55 PM". Every place that names a session by its span says it so.
    static QString sessionSpan(Date start, const std::optional<Date>& end,
                               QString (*startDay)(Date) = &Format::shortDayYear);
    // Short month name, 1 for the first month; "?" outside 1...12.
    static QString shortMonth(int month);
    // Short weekday name, 1 for Sunday; "?" outside 1...7.
    static QString shortWeekday(int weekday);

    // The shared date forms, in local time: "Thursday, December 10, 2026", "Dec 10",
    // "Dec 10, 2026", "3:05 PM", "December 2026" in English (United States). The three with
    // fixed patterns keep their order and punctuation in every locale; only names change.
    static QString day(Date date);
    static QString shortDay(Date date);
    static QString shortDayYear(Date date);
    static QString time(Date date);
    static QString monthYear(Date date);

    // The date fields' display formats, in the medium style of shortDayYear so a date with a
    // year reads the same in a field as in text ("Dec 10, 2026"); with the locale's short time,
    // hour and minute only, after it where the field holds a time too. Every date and
    // date-time field shows one of these two.
    static QString dateFieldFormat();
    static QString dateTimeFieldFormat();

    // The interface's locale for the one the system gives: that one, except that the C and
    // POSIX locales (no locale chosen) read as English (United States), so figures are grouped
    // and every date length has one style.
    static QLocale interfaceLocale(const QLocale& system);

    // A moment as local date and time, as the date forms read it.
    static QDateTime localDateTime(Date date);
};

}  // namespace lexmoor::app::design
