#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace lexmoor::app::charts {

// A categorical axis: one band per category in first-seen order, with fixed padding between
// bands (a fifth of a step) and at both ends (a tenth), and sub-bands for bars side by side.
class BandScale {
  public:
    static constexpr double kInnerPadding = 0.2;
    static constexpr double kOuterPadding = 0.1;

    // Adds the category unless it is already there.
    void add(const QString& category);
    const std::vector<QString>& domain() const { return domain_; }
    std::optional<int> index(const QString& category) const;

    void setRange(double start, double end) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    // Lays out at least this many bands: fewer categories keep the width each would have among
    // so many, centred in the range, instead of spreading over all of it.
    void setMinimumCount(int count) { minimumCount_ = count; }
    double step() const;
    double bandwidth() const { return step() * (1 - kInnerPadding); }
    // The band's start and centre along the range; absent for an unknown category.
    std::optional<double> bandStart(const QString& category) const;
    std::optional<double> center(const QString& category) const;

    struct Span {
        double start = 0;
        double width = 0;
    };
    // The `position`-th of `count` equal sub-bands of the category's band.
    std::optional<Span> subBand(const QString& category, int position, int count) const;

  private:
    std::vector<QString> domain_;
    double rangeStart_ = 0;
    double rangeEnd_ = 1;
    int minimumCount_ = 0;
};

}  // namespace lexmoor::app::charts
