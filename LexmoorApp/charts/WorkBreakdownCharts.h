#pragma once

#include <QPointer>

#include <vector>

#include "analytics/ProjectPhaseEffort.h"
#include "analytics/WorkTypeProductivity.h"
#include "charts/AnalyticsCard.h"
#include "charts/kit/ChartView.h"

namespace lexmoor::app::charts {

// What share of each project's active time went to each session type: one bar per project,
// its slices stacked in order and coloured by session type, 46 points per project and at
// least 80. Projects without active time are left out.
class PhaseEffortChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit PhaseEffortChart(QWidget* parent = nullptr);
    void setEfforts(std::vector<ProjectPhaseEffort> efforts);
    const std::vector<ProjectPhaseEffort>& efforts() const { return efforts_; }
    ChartView* chart() const { return chart_; }

  private:
    std::vector<ProjectPhaseEffort> efforts_;
    QPointer<ChartView> chart_;
};

// Median net words per active hour of each session type with enough sessions, over a thick
// rule from the 25th to the 75th percentile, "n=" beside it; 40 points per type, at least 100.
class WorkTypeProductivityChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit WorkTypeProductivityChart(QWidget* parent = nullptr);
    void setItems(std::vector<WorkTypeProductivity> items);
    const std::vector<WorkTypeProductivity>& items() const { return items_; }
    ChartView* chart() const { return chart_; }

  private:
    std::vector<WorkTypeProductivity> items_;
    QPointer<ChartView> chart_;
};

}  // namespace lexmoor::app::charts
