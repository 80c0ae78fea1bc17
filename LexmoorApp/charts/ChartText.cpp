#include "charts/ChartText.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor::app::charts::ChartText {

QString plain(std::int64_t value) {
    return QString::fromStdString(text::fromInteger(value));
}

QString rounded(double value) {
    return plain(roundedInteger(value));
}

QString grouped(std::int64_t value) {
    return QLocale().toString(static_cast<qlonglong>(value));
}

QString percent(double fraction) {
    const double scaled = fraction * 100;
    if (!std::isfinite(scaled) || !checkedInteger<std::int64_t>(std::round(scaled))) {
        return QStringLiteral("\u2014");
    }
    return plain(roundedInteger(scaled)) + QLatin1Char('%');
}

QString decimal(double value, int places) {
    return QString::fromStdString(text::fromDouble(value, places));
}

QString shortDayYear(const CalendarContext& calendar, Date date) {
    const auto milliseconds = checkedInteger<qint64>(date.secondsSince1970() * 1000.0);
    if (!milliseconds) {
        return QStringLiteral("\u2014");
    }
    const QTimeZone zone(QByteArray::fromStdString(calendar.timeZoneID()));
    const QDateTime moment = zone.isValid()
                                 ? QDateTime::fromMSecsSinceEpoch(*milliseconds, zone)
                                 : QDateTime::fromMSecsSinceEpoch(*milliseconds, Qt::UTC);
    return QLocale().toString(moment, QStringLiteral("MMM d, yyyy"));
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lexmoor::app::charts::ChartText
