#include "design/Format.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/support/ZoneAndLocale.h"

namespace lexmoor::app::design {
namespace {

using testing::ZoneAndLocale;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// What the forms that never take the locale's separators give; called under each locale.
struct Written {
    QString actual;
    const char* expected;
};
std::vector<Written> localeFreeForms() {
    return {
        {Format::percent(0.125), "13%"},
        {Format::percent(-0.125), "-13%"},
        {Format::percent(0.004), "0%"},
        {Format::percent(-0.004), "0%"},  // no "-0%"
        {Format::percent(1.0), "100%"},
        {Format::percent(1.37), "137%"},
        {Format::percent(12'345.678), "1234568%"},
        {Format::percent(9e16), "9000000000000000000%"},
        {Format::percent(1e17), "\u2014"},  // past 64 bits
        {Format::percent(kNaN), "\u2014"},
        {Format::percent(kInfinity), "\u2014"},
        {Format::percent(-kInfinity), "\u2014"},
        {Format::compact(0), "0"},
        {Format::compact(999), "999"},
        {Format::compact(-999), "-999"},
        {Format::compact(1'000), "1.0k"},
        {Format::compact(1'500), "1.5k"},
        {Format::compact(-1'500), "-1.5k"},
        {Format::compact(999'999), "1000.0k"},
        {Format::compact(1'000'000), "1.00M"},
        {Format::compact(2'345'678), "2.35M"},
        {Format::compact(-2'345'678), "-2.35M"},
        {Format::compact(kMin), "-9223372036854.78M"},
        {Format::compact(kMax), "9223372036854.78M"},
        {Format::decimal(3.14159, 2), "3.14"},
        {Format::decimal(3.14159, 0), "3"},
        {Format::decimal(2.5, 0), "2"},  // printf's rounding: the tie goes to even
        {Format::decimal(1234.5, 1), "1234.5"},
        {Format::decimal(3.14159, -1), "3"},
        {Format::decimal(-0.05, 1), "-0.1"},
    };
}

TEST(Format, NumbersWriteAFullStopAndNoGroupingInEveryLocale) {
    for (const char* locale : {"en_US", "de_DE"}) {
        ZoneAndLocale zone("America/New_York", QString::fromLatin1(locale));
        const std::vector<Written> forms = localeFreeForms();
        for (std::size_t index = 0; index < forms.size(); ++index) {
            SCOPED_TRACE(std::string(locale) + ", case " + std::to_string(index) + ": " +
                         forms[index].expected);
            EXPECT_EQ(forms[index].actual, QString::fromUtf8(forms[index].expected));
        }
    }
}

TEST(Format, IntegersTakeTheLocalesGrouping) {
    struct Case {
        const char* locale;
        std::int64_t value;
        const char* expected;
    };
    for (const Case& row : {
             Case{"en_US", 1'234'567, "1,234,567"},
             Case{"en_US", -1'234, "-1,234"},
             Case{"en_US", 999, "999"},
             Case{"de_DE", 1'234'567, "1.234.567"},
             Case{"de_DE", -1'234, "-1.234"},
             Case{"de_DE", kMin, "-9.223.372.036.854.775.808"},
         }) {
        SCOPED_TRACE(std::string(row.locale) + " " + std::to_string(row.value));
        ZoneAndLocale zone("America/New_York", QString::fromLatin1(row.locale));
        EXPECT_EQ(Format::int_(row.value), QString::fromLatin1(row.expected));
    }
}

TEST(Format, MonthAndWeekdayNamesCountFromOneAndSunday) {
    struct Case {
        const char* locale;
        QString (*name)(int);
        int index;
        const char* expected;
    };
    for (const Case& row : {
             Case{"en_US", Format::shortWeekday, 1, "Sun"},
             Case{"en_US", Format::shortWeekday, 2, "Mon"},
             Case{"en_US", Format::shortWeekday, 7, "Sat"},
             Case{"en_US", Format::shortWeekday, 0, "?"},
             Case{"en_US", Format::shortWeekday, 8, "?"},
             Case{"en_US", Format::shortMonth, 1, "Jan"},
             Case{"en_US", Format::shortMonth, 12, "Dec"},
             Case{"en_US", Format::shortMonth, 0, "?"},
             Case{"en_US", Format::shortMonth, 13, "?"},
             Case{"en_US", Format::shortMonth, -1, "?"},
             Case{"de_DE", Format::shortWeekday, 1, "So."},
             Case{"de_DE", Format::shortMonth, 12, "Dez."},
         }) {
        SCOPED_TRACE(std::string(row.locale) + " " + std::to_string(row.index));
        ZoneAndLocale zone("America/New_York", QString::fromLatin1(row.locale));
        EXPECT_EQ(row.name(row.index), QString::fromUtf8(row.expected));
    }
}

Date at(const char* zone, QDate day, QTime time) {
    return Date(static_cast<double>(QDateTime(day, time, QTimeZone(zone)).toSecsSinceEpoch()));
}

TEST(Format, DatesReadInTheLocalZoneAndLocale) {
    // 20:05 in New York is already the 11th in UTC and in Berlin: the day must be the local one.
    const Date evening = at("America/New_York", QDate(2026, 12, 10), QTime(20, 5));
    const Date afternoon = at("America/New_York", QDate(2026, 12, 10), QTime(15, 5));
    {
        ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
        EXPECT_EQ(Format::day(evening), QStringLiteral("Thursday, December 10, 2026"));
        EXPECT_EQ(Format::shortDay(evening), QStringLiteral("Dec 10"));
        EXPECT_EQ(Format::shortDayYear(evening), QStringLiteral("Dec 10, 2026"));
        EXPECT_EQ(Format::monthYear(evening), QStringLiteral("December 2026"));
        EXPECT_EQ(Format::time(afternoon), QStringLiteral("3:05 PM"));
        EXPECT_EQ(Format::timeRange(afternoon, std::nullopt), QStringLiteral("3:05 PM"));
        EXPECT_EQ(Format::timeRange(afternoon, evening), QStringLiteral("3:05 PM \u2013 8:05 PM"));
    }
    {
        ZoneAndLocale zone("Europe/Berlin", QStringLiteral("de_DE"));
        EXPECT_EQ(Format::day(evening), QStringLiteral("Freitag, 11. Dezember 2026"));
        // The fixed patterns keep their order and punctuation; the names are German.
        EXPECT_EQ(Format::shortDayYear(evening), QStringLiteral("Dez. 11, 2026"));
        EXPECT_EQ(Format::monthYear(evening), QStringLiteral("Dezember 2026"));
        EXPECT_EQ(Format::time(afternoon), QStringLiteral("21:05"));
    }
}

// A session's span names its end's day only when that is another local day than its start's,
// in the shared day and time forms of the locale: the next day, a new year, or an end a day
// earlier (an edit refused until mended).
TEST(Format, ASessionSpanNamesTheEndsDayWhenItIsAnotherDay) {
    const struct {
        const char* name;
        // Local wall-clock times; no end: a session still open.
        const char* start;
        const char* end;
        const char* expected;
        // The writer's locale, in New York, or in Berlin for German.
        const char* locale = "en_US";
        QString (*startDay)(Date) = &Format::shortDayYear;
    } cases[] = {
        {"within a day", "2026-02-13T09:05", "2026-02-13T17:55",
         "Feb 13, 2026 \u00B7 9:05 AM \u2013 5:55 PM"},
        // Already the next day in UTC: the local day decides.
        {"the evening, past midnight in UTC", "2026-02-13T18:00", "2026-02-13T20:00",
         "Feb 13, 2026 \u00B7 6:00 PM \u2013 8:00 PM"},
        {"into the next day", "2026-02-13T09:05", "2026-02-14T17:55",
         "Feb 13, 2026 \u00B7 9:05 AM \u2013 Feb 14, 5:55 PM"},
        {"into a new year", "2026-12-31T23:00", "2027-01-01T01:00",
         "Dec 31, 2026 \u00B7 11:00 PM \u2013 Jan 1, 2027, 1:00 AM"},
        {"an end a day earlier", "2026-02-13T14:00", "2026-02-12T14:00",
         "Feb 13, 2026 \u00B7 2:00 PM \u2013 Feb 12, 2:00 PM"},
        {"still open", "2026-02-13T09:05", nullptr, "Feb 13, 2026 \u00B7 9:05 AM"},
        {"a 24-hour locale", "2026-02-13T09:05", "2026-02-14T17:55",
         "Feb. 13, 2026 \u00B7 09:05 \u2013 Feb. 14, 17:55", "de_DE"},
        {"the long day first", "2026-02-13T09:05", "2026-02-14T17:55",
         "Friday, February 13, 2026 \u00B7 9:05 AM \u2013 Feb 14, 5:55 PM", "en_US", &Format::day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* place =
            std::string_view(c.locale) == "de_DE" ? "Europe/Berlin" : "America/New_York";
        ZoneAndLocale zone(place, QString::fromLatin1(c.locale));
        const auto local = [place](const char* text) {
            const QDateTime wall = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
            return at(place, wall.date(), wall.time());
        };
        const std::optional<Date> end = c.end ? std::optional<Date>(local(c.end)) : std::nullopt;
        EXPECT_EQ(Format::sessionSpan(local(c.start), end, c.startDay),
                  QString::fromUtf8(c.expected));
    }
}

// The one rule for a count before its noun: the singular for one, the plural for the rest.
TEST(Format, OneTakesTheSingularEveryOtherCountThePlural) {
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    const struct {
        std::int64_t count;
        const char* expected;
    } cases[] = {{0, "0 days"}, {1, "1 day"}, {2, "2 days"}, {-1, "-1 day"}, {1'000, "1,000 days"}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.count);
        EXPECT_EQ(Format::counted(item.count, QStringLiteral("day"), QStringLiteral("days")),
                  QString::fromLatin1(item.expected));
    }
    EXPECT_EQ(Format::noun(1, QStringLiteral("synced sprint"), QStringLiteral("synced sprints")),
              "synced sprint");
}

// A desktop that chose no locale gets a real one: grouped figures, and one style per length
// of date, month first as in the medium form.
TEST(Format, WithNoLocaleChosenTheInterfaceReadsAsEnglishUnitedStates) {
    EXPECT_EQ(Format::interfaceLocale(QLocale::c()),
              QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Format::interfaceLocale(QLocale(QStringLiteral("de_DE"))),
              QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Format::interfaceLocale(QLocale(QStringLiteral("en_GB"))),
              QLocale(QStringLiteral("en_GB")));

    const Date evening = at("America/New_York", QDate(2026, 12, 13), QTime(20, 5));
    ZoneAndLocale zone("America/New_York", Format::interfaceLocale(QLocale::c()).name());
    EXPECT_EQ(Format::int_(46'868), "46,868");
    EXPECT_EQ(Format::day(evening), "Sunday, December 13, 2026");
    EXPECT_EQ(Format::shortDayYear(evening), "Dec 13, 2026");
    // A date field shows the same medium form as the text beside it.
    const QDateTime local = Format::localDateTime(evening);
    EXPECT_EQ(QLocale().toString(local.date(), Format::dateFieldFormat()), "Dec 13, 2026");
    EXPECT_EQ(QLocale().toString(local, Format::dateTimeFieldFormat()), "Dec 13, 2026 8:05 PM");
}

}  // namespace
}  // namespace lexmoor::app::design
