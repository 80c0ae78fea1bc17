#pragma once

#include <QPointer>

#include "analytics/GoalPerformanceHistory.h"
#include "charts/AnalyticsCard.h"
#include "charts/KeyRow.h"
#include "charts/kit/ChartView.h"
#include "model/CalendarContext.h"

namespace lexmoor::app::charts {

// How well one kind of goal was met over its completed periods: attainment per period as a
// faint line with points coloured Met (100 % and up), Close (80 % up to 100 %) or Missed,
// a dashed rule at 100 %, five summary figures and a three-entry key. The calendar is the
// one the history was computed in; it places the periods on the date axis.
class GoalPerformanceChart final : public AnalyticsCard {
    Q_OBJECT

  public:
    GoalPerformanceChart(CalendarContext calendar, QWidget* parent = nullptr);
    void setHistory(GoalPerformanceHistory history, QWidget* accessory = nullptr);
    const GoalPerformanceHistory& history() const { return history_; }

    ChartView* chart() const { return chart_; }
    KeyRow* keyRow() const { return keyRow_; }
    // (label, value) of the summary figures, in order.
    const std::vector<std::pair<QString, QString>>& summaryFigures() const { return figures_; }

    // "Met", "Close" or "Missed".
    static QString category(const GoalPeriodResult& result);
    // The system green of met periods.
    static QColor metGreen();

  private:
    CalendarContext calendar_;
    GoalPerformanceHistory history_;
    std::vector<std::pair<QString, QString>> figures_;
    QPointer<ChartView> chart_;
    QPointer<KeyRow> keyRow_;
};

}  // namespace lexmoor::app::charts
