#pragma once

#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/DaySeries.h"
#include "statistics/SessionSeries.h"

namespace lexmoor::app::charts {

// Every session as a point, active minutes across and net words up, in its session type's
// colour; the key lists all eight types whatever the data holds.
class SessionScatterChart final : public BareChart {
    Q_OBJECT

  public:
    explicit SessionScatterChart(QWidget* parent = nullptr);
    void setData(std::vector<SessionPoint> points);
    const std::vector<SessionPoint>& points() const { return points_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<SessionPoint> points_;
};

// One bar per day whose segments are the day's net words per session type: gains stack up
// from zero, losses hang below it.
class SessionTypeStackChart final : public BareChart {
    Q_OBJECT

  public:
    explicit SessionTypeStackChart(QWidget* parent = nullptr);
    void setData(std::vector<SessionTypeDay> days, CalendarContext calendar);
    const std::vector<SessionTypeDay>& days() const { return days_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<SessionTypeDay> days_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
