#pragma once

#include <optional>
#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/DailyStatistics.h"

namespace lexmoor::app::screens {

// The net words of every day of one month, one ember bar a day; a day with negative net words
// hangs below the zero line.
class CalendarMonthBars final : public charts::BareChart {
    Q_OBJECT

  public:
    explicit CalendarMonthBars(QWidget* parent = nullptr);
    void setDays(std::vector<DailyStatistics> days, CalendarContext calendar);
    const std::vector<DailyStatistics>& days() const { return days_; }

  protected:
    charts::ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    std::vector<DailyStatistics> days_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::screens
