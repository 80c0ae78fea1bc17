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

namespace {

double slots(std::size_t categories, int minimum) {
    return std::max(static_cast<double>(categories), static_cast<double>(minimum));
}

}  // namespace

double BandScale::step() const {
    const double count = slots(domain_.size(), minimumCount_);
    return (rangeEnd_ - rangeStart_) / std::max(1.0, count - kInnerPadding + 2 * kOuterPadding);
}

std::optional<double> BandScale::bandStart(const QString& category) const {
    const auto position = index(category);
    if (!position) {
        return std::nullopt;
    }
    // The slots no category takes lie half before the first band and half after the last.
    const double unused =
        slots(domain_.size(), minimumCount_) - static_cast<double>(domain_.size());
    return rangeStart_ + step() * (kOuterPadding + unused / 2 + *position);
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
