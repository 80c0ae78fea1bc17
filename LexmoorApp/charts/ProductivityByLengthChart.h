#pragma once

#include <QPointer>

#include "analytics/SessionLengthProductivity.h"
#include "charts/AnalyticsCard.h"
#include "charts/kit/ChartView.h"

namespace lexmoor::app::charts {

// Net words per active hour by session length: per sufficient band its median as a point
// with "n=" above it, over a thick rule from the 25th to the 75th percentile. Bands with too
// few sessions are left off the axis altogether.
class ProductivityByLengthChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    explicit ProductivityByLengthChart(QWidget* parent = nullptr);
    void setData(SessionLengthProductivity data);
    const SessionLengthProductivity& data() const { return data_; }
    ChartView* chart() const { return chart_; }

  private:
    SessionLengthProductivity data_;
    QPointer<ChartView> chart_;
};

}  // namespace lexmoor::app::charts
