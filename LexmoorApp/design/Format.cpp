#include "design/Format.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <string>

#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor::app::design {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The medium style: month name, day, year, in this order in every locale.
const QString kMediumDatePattern = QStringLiteral("MMM d, yyyy");

// What a figure that has no meaningful value reads.
const QString kNoValue = QStringLiteral("\u2014");

}  // namespace

QString Format::percent(double fraction) {
    // std::round takes halves away from zero; checkedInteger refuses NaN, infinities and
    // anything past 64 bits.
    const std::optional<std::int64_t> whole =
        checkedInteger<std::int64_t>(std::round(fraction * 100));
    if (!whole) {
        return kNoValue;
    }
    return fromStd(text::fromInteger(*whole)) + QLatin1Char('%');
}

QString Format::int_(std::int64_t value) {
    return QLocale().toString(qlonglong{value});
}

QString Format::noun(std::int64_t count, const QString& singular, const QString& plural) {
    return text::takesSingular(count) ? singular : plural;
}

QString Format::counted(std::int64_t count, const QString& singular, const QString& plural) {
    return int_(count) + QLatin1Char(' ') + noun(count, singular, plural);
}

QString Format::decimal(double value, int places) {
    return fromStd(text::fromDouble(value, places < 0 ? 0 : places));
}

QString Format::compact(std::int64_t value) {
    // The magnitude in double: the most negative count has no positive counterpart in 64 bits.
    const double number = static_cast<double>(value);
    const double magnitude = std::fabs(number);
    if (magnitude < 1'000) {
        return fromStd(text::fromInteger(value));
    }
    if (magnitude < 1'000'000) {
        return fromStd(text::fromDouble(number / 1'000, 1)) + QLatin1Char('k');
    }
    return fromStd(text::fromDouble(number / 1'000'000, 2)) + QLatin1Char('M');
}

QString Format::timeRange(Date start, const std::optional<Date>& end) {
    if (!end) {
        return time(start);
    }
    return time(start) + QStringLiteral(" \u2013 ") + time(*end);
}

QString Format::sessionTimes(Date start, const std::optional<Date>& end) {
    if (!end) {
        return time(start);
    }
    const QDate first = localDateTime(start).date();
    const QDate last = localDateTime(*end).date();
    if (first == last) {
        return timeRange(start, end);
    }
    // The shared day forms, so the end's day reads as every other day of the interface does.
    const QString endDay = first.year() == last.year() ? shortDay(*end) : shortDayYear(*end);
    return time(start) + QStringLiteral(" \u2013 ") + endDay + QStringLiteral(", ") + time(*end);
}

QString Format::sessionSpan(Date start, const std::optional<Date>& end, QString (*startDay)(Date)) {
    return (startDay != nullptr ? startDay : &Format::shortDayYear)(start) +
           QStringLiteral(" \u00B7 ") + sessionTimes(start, end);
}

QString Format::shortMonth(int month) {
    if (month < 1 || month > 12) {
        return QStringLiteral("?");
    }
    return QLocale().monthName(month, QLocale::ShortFormat);
}

QString Format::shortWeekday(int weekday) {
    if (weekday < 1 || weekday > 7) {
        return QStringLiteral("?");
    }
    // QLocale numbers the days from Monday (1) to Sunday (7); here the week opens on Sunday.
    return QLocale().dayName(weekday == 1 ? 7 : weekday - 1, QLocale::ShortFormat);
}

QDateTime Format::localDateTime(Date date) {
    // Whole milliseconds: far beyond any date a screen shows, the clamp keeps the cast defined.
    const auto milliseconds = clampedInteger<qint64>(std::round(date.secondsSince1970() * 1'000));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

QString Format::day(Date date) {
    return QLocale().toString(localDateTime(date).date(), QLocale::LongFormat);
}

QString Format::shortDay(Date date) {
    return QLocale().toString(localDateTime(date).date(), QStringLiteral("MMM d"));
}

QString Format::shortDayYear(Date date) {
    return QLocale().toString(localDateTime(date).date(), kMediumDatePattern);
}

QString Format::dateFieldFormat() {
    return kMediumDatePattern;
}

QString Format::dateTimeFieldFormat() {
    // The hour and the minute: a field whose seconds no one sets would only show them as 00.
    QString time = QLocale().timeFormat(QLocale::ShortFormat);
    time.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return kMediumDatePattern + QLatin1Char(' ') + time;
}

QLocale Format::interfaceLocale(const QLocale& system) {
    if (system.language() == QLocale::C) {
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
    return system;
}

QString Format::time(Date date) {
    return QLocale().toString(localDateTime(date).time(), QLocale::ShortFormat);
}

QString Format::monthYear(Date date) {
    return QLocale().toString(localDateTime(date).date(), QStringLiteral("MMMM yyyy"));
}

}  // namespace lexmoor::app::design
