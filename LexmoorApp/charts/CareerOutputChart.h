#pragma once

#include <vector>

#include "charts/BareChart.h"
#include "statistics/CareerSeries.h"

namespace lexmoor::app::charts {

// One stacked bar per year, split by project type; the types present take palette colours
// by the position of their stored value in alphabetical order (Academic first, Short Story
// last), so a type's colour depends on which others are present. A short history keeps bars of
// the width the weekday charts draw, centred.
class CareerOutputChart final : public BareChart {
    Q_OBJECT

  public:
    // Fewer years than this are laid out as if among this many, centred.
    static constexpr int kMinimumBands = 7;

    explicit CareerOutputChart(QWidget* parent = nullptr);
    void setData(std::vector<YearTypeWords> points);
    const std::vector<YearTypeWords>& points() const { return points_; }
    // The labels of the types present, by ascending stored value.
    std::vector<QString> typeLabels() const;

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<YearTypeWords> points_;
};

}  // namespace lexmoor::app::charts
