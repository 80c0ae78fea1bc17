#include "charts/ChartText.h"

#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"

namespace lexmoor::app::charts::ChartText {

QString plain(std::int64_t value) {
    return QString::fromStdString(text::fromInteger(value));
}

QString rounded(double value) {
    return plain(roundedInteger(value));
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lexmoor::app::charts::ChartText
