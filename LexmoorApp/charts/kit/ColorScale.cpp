#include "charts/kit/ColorScale.h"

#include <algorithm>

namespace lexmoor::app::charts {

QColor ColorScale::color(const QString& key) const {
    if (range.empty()) {
        return QColor(Qt::gray);
    }
    const auto found = std::find(domain.begin(), domain.end(), key);
    const std::size_t index =
        found == domain.end() ? 0 : static_cast<std::size_t>(found - domain.begin());
    return range[index % range.size()];
}

}  // namespace lexmoor::app::charts
