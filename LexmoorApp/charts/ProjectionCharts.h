#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/CareerSeries.h"
#include "statistics/ProjectStatistics.h"

namespace lexmoor::app::charts {

// A project's word count over time as an ember area and line; with a target, a dashed rule
// at it ("Target 80,000") and one dashed line per sufficient, dated projection from the last
// point to (its date, the target), backwards in time too.
class ProjectionConeChart final : public BareChart {
    Q_OBJECT

  public:
    explicit ProjectionConeChart(QWidget* parent = nullptr);
    void setData(std::vector<CumulativePoint> cumulative, std::optional<std::int64_t> target,
                 std::vector<CompletionProjection> projections, CalendarContext calendar);
    const std::vector<CumulativePoint>& cumulative() const { return cumulative_; }
    // The projections that draw a line, in order.
    std::vector<CompletionProjection> drawnProjections() const;

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<CumulativePoint> cumulative_;
    std::optional<std::int64_t> target_;
    std::vector<CompletionProjection> projections_;
    std::optional<CalendarContext> calendar_;
};

// The words still missing to the target after each session (ember) against the pace that
// reaches it on the deadline (gold, dashed). Remaining words never go below 0.
class BurnDownChart final : public BareChart {
    Q_OBJECT

  public:
    explicit BurnDownChart(QWidget* parent = nullptr);
    void setData(std::vector<CumulativePoint> cumulative, std::int64_t target,
                 std::vector<CumulativePoint> required, CalendarContext calendar);
    // target − words, saturating, and at least 0.
    static std::int64_t remaining(std::int64_t target, std::int64_t words);

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<CumulativePoint> cumulative_;
    std::int64_t target_ = 0;
    std::vector<CumulativePoint> required_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
