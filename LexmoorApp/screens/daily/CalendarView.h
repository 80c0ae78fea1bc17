#pragma once

#include <QPointer>

#include "screens/ScreenView.h"

class QScrollArea;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}  // namespace lexmoor::app

namespace lexmoor::app::design {
class GlassSegmented;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class CalendarModel;
class CalendarMonthBars;
class HeatmapView;

// A year of writing as a heatmap of days (a column per week, a row per weekday) in the chosen
// metric, the clicked day's figures and sessions beside it, and the daily output of that day's
// month (of this month while no day is selected) below.
class CalendarView final : public ScreenView {
    Q_OBJECT

  public:
    explicit CalendarView(AppState& state, QWidget* parent = nullptr);
    ~CalendarView() override;

    CalendarModel& model() const { return *model_; }
    HeatmapView& heatmap() const { return *heatmap_; }
    QScrollArea& heatmapScroller() const { return *heatmapScroller_; }
    design::GlassSegmented& metricPicker() const { return *metric_; }
    CalendarMonthBars& monthBars() const { return *monthBars_; }

  protected:
    void render() override;
    void showEvent(QShowEvent* event) override;

  private:
    void renderHeatmap();
    QWidget* detailPanel();
    QWidget* dailyDetail();

    CalendarModel* model_;
    design::GlassSegmented* metric_;
    HeatmapView* heatmap_;
    QScrollArea* heatmapScroller_;
    QVBoxLayout* detailSlot_;
    QVBoxLayout* monthHeaderSlot_;
    CalendarMonthBars* monthBars_;
    // Until the writer scrolls the grid, it stays at its right end (the current week).
    bool followEnd_ = true;
    bool scrollQueued_ = false;
};

}  // namespace lexmoor::app::screens
