#pragma once

#include <cstdint>
#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/DaySeries.h"
#include "statistics/SessionSeries.h"

namespace lexmoor::app::charts {

// Each session's typing pace over time: faint ember points at their day joined by an ember
// line in data order. A pace that is not a finite number is left out.
class PaceTrendChart final : public BareChart {
    Q_OBJECT

  public:
    explicit PaceTrendChart(QWidget* parent = nullptr);
    void setData(std::vector<PacePoint> points, CalendarContext calendar);
    const std::vector<PacePoint>& points() const { return points_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<PacePoint> points_;
    std::optional<CalendarContext> calendar_;
};

// Sessions counted per pace band of 10 words per minute; only occupied bands have a bar.
class PaceHistogramChart final : public BareChart {
    Q_OBJECT

  public:
    struct Bucket {
        std::int64_t lower = 0;
        std::int64_t count = 0;

        friend bool operator==(const Bucket&, const Bucket&) = default;
    };

    explicit PaceHistogramChart(QWidget* parent = nullptr);
    void setData(std::vector<PacePoint> points);
    const std::vector<PacePoint>& points() const { return points_; }
    // Bands by ascending lower bound: pace ÷ 10 truncated towards zero, times 10. A pace that
    // is not finite, or too large for a band, is dropped.
    static std::vector<Bucket> buckets(const std::vector<PacePoint>& points);

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<PacePoint> points_;
};

// Per day, the words added as an ember bar up from zero and the words removed as a gold bar
// down from it, with their key below.
class AddedRemovedChart final : public BareChart {
    Q_OBJECT

  public:
    explicit AddedRemovedChart(QWidget* parent = nullptr);
    void setData(std::vector<AddedRemovedPoint> points, CalendarContext calendar);
    const std::vector<AddedRemovedPoint>& points() const { return points_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<AddedRemovedPoint> points_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
