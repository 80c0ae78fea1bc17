#include "charts/kit/Axis.h"

#include <QLocale>

#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"

namespace lexmoor::app::charts {

QString numberTickLabel(double value, int decimals) {
    if (decimals <= 0) {
        return QLocale().toString(static_cast<qlonglong>(roundedInteger(value)));
    }
    // Fixed decimals through to_chars, never the locale-dependent printf.
    return QString::fromStdString(text::fromDouble(value, decimals));
}

}  // namespace lexmoor::app::charts
