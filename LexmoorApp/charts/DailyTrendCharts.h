#pragma once

#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/DailyStatistics.h"
#include "statistics/DaySeries.h"

namespace lexmoor::app::charts {

// Net words per day as faint ember bars, with the 7-day (ember) and 30-day (gold) moving
// averages drawn over them from the first day each window fills, and their key below.
class RollingAverageChart final : public BareChart {
    Q_OBJECT

  public:
    explicit RollingAverageChart(QWidget* parent = nullptr);
    // The days, oldest first, in the calendar they were binned in. The lines end at `today`
    // when given: a range that runs on past it (this month) holds days not yet come, whose
    // empty bars would pull the averages down to nothing.
    void setData(std::vector<DailyStatistics> days, CalendarContext calendar,
                 std::optional<Date> today = std::nullopt);
    const std::vector<DailyStatistics>& days() const { return days_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<DailyStatistics> days_;
    std::optional<CalendarContext> calendar_;
    std::optional<Date> today_;
};

// This week's net words beside last week's, one band per day of the week from the calendar's
// first weekday, with their key below.
class MomentumChart final : public BareChart {
    Q_OBJECT

  public:
    explicit MomentumChart(QWidget* parent = nullptr);
    // The seven days as the statistics return them: each point's `weekday` is its position in
    // the week (0 for the calendar's first weekday), which the bands are labelled from.
    void setData(std::vector<WeekdayMomentum> points, const CalendarContext& calendar);
    const std::vector<WeekdayMomentum>& points() const { return points_; }
    // The band's weekday label for a position in the week: "?" outside 0 to 6.
    static QString weekdayLabel(std::int64_t position, int firstWeekday);

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<WeekdayMomentum> points_;
    int firstWeekday_ = 1;
};

// Per day, the minutes of active input (ember) under the minutes of focus without input
// ("Reading / thinking", gold), stacked, with their key below.
class FocusActiveStackChart final : public BareChart {
    Q_OBJECT

  public:
    explicit FocusActiveStackChart(QWidget* parent = nullptr);
    void setData(std::vector<DailyStatistics> days, CalendarContext calendar);
    const std::vector<DailyStatistics>& days() const { return days_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<DailyStatistics> days_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
