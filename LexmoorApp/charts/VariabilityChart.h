#pragma once

#include <QPointer>

#include "analytics/OutputVariability.h"
#include "charts/AnalyticsCard.h"
#include "charts/kit/ChartView.h"
#include "model/CalendarContext.h"

namespace lexmoor::app::charts {

// How steady daily output is: the rolling coefficient of variation when any point has one
// (points without one are left out), else the rolling standard deviation of every point; the
// mode holds for the whole series. An ember line over a faint area, 200 points high.
class VariabilityChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit VariabilityChart(CalendarContext calendar, QWidget* parent = nullptr);
    void setSeries(OutputVariability series);
    const OutputVariability& series() const { return series_; }
    ChartView* chart() const { return chart_; }
    bool coefficientMode() const;

  private:
    CalendarContext calendar_;
    OutputVariability series_;
    QPointer<ChartView> chart_;
};

}  // namespace lexmoor::app::charts
