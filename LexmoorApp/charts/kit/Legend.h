#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

#include "charts/kit/ColorScale.h"

namespace lexmoor::app::charts {

// The key of a categorical colour scale: every domain entry in order, a swatch and its label,
// wrapping into rows as wide as the chart, under the plot.
class Legend {
  public:
    static constexpr double kSwatch = 8;
    static constexpr double kSwatchSpacing = 4;
    static constexpr double kEntrySpacing = 14;
    static constexpr double kRowSpacing = 4;

    struct Entry {
        QString label;
        QColor color;
        QRectF swatch;
        QRectF text;
    };

    // Lays the entries out from (0, 0) within `width`.
    static std::vector<Entry> layout(const ColorScale& scale, const QFont& font, double width);
    // The height of the laid-out entries, 0 for none.
    static double height(const std::vector<Entry>& entries);
};

}  // namespace lexmoor::app::charts
