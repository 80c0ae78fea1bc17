#include "charts/kit/Legend.h"

#include <QFontMetricsF>

#include <algorithm>

namespace lexmoor::app::charts {

std::vector<Legend::Entry> Legend::layout(const ColorScale& scale, const QFont& font,
                                          double width) {
    const QFontMetricsF metrics(font);
    const double rowHeight = std::max(kSwatch, metrics.height());
    std::vector<Entry> entries;
    double x = 0;
    double y = 0;
    for (std::size_t i = 0; i < scale.domain.size(); ++i) {
        const QString& label = scale.domain[i];
        const double textWidth = metrics.horizontalAdvance(label);
        const double entryWidth = kSwatch + kSwatchSpacing + textWidth;
        // A new row when this entry would pass the edge, unless it is the row's first.
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += rowHeight + kRowSpacing;
        }
        Entry entry;
        entry.label = label;
        // By position: a domain that names an entry twice keys each with its own colour.
        entry.color =
            scale.range.empty() ? scale.color(label) : scale.range[i % scale.range.size()];
        entry.swatch = QRectF(x, y + (rowHeight - kSwatch) / 2, kSwatch, kSwatch);
        entry.text = QRectF(x + kSwatch + kSwatchSpacing, y, textWidth, rowHeight);
        entries.push_back(entry);
        x += entryWidth + kEntrySpacing;
    }
    return entries;
}

double Legend::height(const std::vector<Entry>& entries) {
    double bottom = 0;
    for (const Entry& entry : entries) {
        bottom = std::max(bottom, entry.text.bottom());
    }
    return bottom;
}

}  // namespace lexmoor::app::charts
