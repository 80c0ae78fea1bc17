#pragma once

#include <QPointer>

#include <vector>

#include "analytics/CumulativeOutputMetric.h"
#include "analytics/CumulativeOutputPoint.h"
#include "analytics/ProjectVelocity.h"
#include "charts/AnalyticsCard.h"
#include "charts/kit/ChartView.h"
#include "model/CalendarContext.h"

namespace lexmoor::app::charts {

// The lifetime running total of net words or gross words worked: a faint ember area under an
// ember line, 220 points high. The calendar is the one the series was computed in.
class CumulativeOutputChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit CumulativeOutputChart(CalendarContext calendar, QWidget* parent = nullptr);
    void setPoints(std::vector<CumulativeOutputPoint> points, CumulativeOutputMetric metric,
                   QWidget* accessory = nullptr);
    const std::vector<CumulativeOutputPoint>& points() const { return points_; }
    ChartView* chart() const { return chart_; }

  private:
    CalendarContext calendar_;
    std::vector<CumulativeOutputPoint> points_;
    CumulativeOutputMetric metric_ = CumulativeOutputMetric::netWords;
    QPointer<ChartView> chart_;
};

// One project's words per day or per week as bars spanning their calendar day or week, with
// the rolling average drawn over them from the first period that has one; 200 points high.
class ProjectVelocityChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit ProjectVelocityChart(CalendarContext calendar, QWidget* parent = nullptr);
    void setVelocity(ProjectVelocity velocity, QWidget* accessory = nullptr);
    const ProjectVelocity& velocity() const { return velocity_; }
    ChartView* chart() const { return chart_; }
    // The calendar unit of the series' periods.
    CalendarUnit unit() const;

  private:
    CalendarContext calendar_;
    ProjectVelocity velocity_;
    QPointer<ChartView> chart_;
};

}  // namespace lexmoor::app::charts
