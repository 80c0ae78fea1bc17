#include "charts/kit/BandScale.h"

#include <algorithm>

namespace lexmoor::app::charts {

void BandScale::add(const QString& category) {
    if (!index(category)) {
        domain_.push_back(category);
    }
}

std::optional<int> BandScale::index(const QString& category) const {
    const auto found = std::find(domain_.begin(), domain_.end(), category);
    if (found == domain_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - domain_.begin());
}

double BandScale::step() const {
    const double count = static_cast<double>(domain_.size());
    return (rangeEnd_ - rangeStart_) / std::max(1.0, count - kInnerPadding + 2 * kOuterPadding);
}

std::optional<double> BandScale::bandStart(const QString& category) const {
    const auto position = index(category);
    if (!position) {
        return std::nullopt;
    }
    return rangeStart_ + step() * (kOuterPadding + *position);
}

std::optional<double> BandScale::center(const QString& category) const {
    const auto start = bandStart(category);
    if (!start) {
        return std::nullopt;
    }
    return *start + bandwidth() / 2;
}

std::optional<BandScale::Span> BandScale::subBand(const QString& category, int position,
                                                  int count) const {
    const auto start = bandStart(category);
    if (!start || count < 1 || position < 0 || position >= count) {
        return std::nullopt;
    }
    const double width = bandwidth() / count;
    return Span{*start + width * position, width};
}

}  // namespace lexmoor::app::charts
