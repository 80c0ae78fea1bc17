#pragma once

#include <QPointer>

#include "charts/BareChart.h"
#include "screens/ScreenView.h"
#include "statistics/ProductivityPatterns.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
class FlameMarkView;
}  // namespace lexmoor::app

namespace lexmoor::app::design {
class DateRangeMenu;
class ProgressRing;
}  // namespace lexmoor::app::design

namespace lexmoor::app::charts {
class MomentumChart;
class RollingAverageChart;
}  // namespace lexmoor::app::charts

namespace lexmoor::app::screens {

class DashboardModel;
class ProgressLine;

// Net words per hour of one day: a bar per hour on a numeric hour axis, marked at 12AM, 6AM,
// 12PM, 6PM and 11PM; a negative hour hangs below the zero line.
class TimelineChart final : public charts::BareChart {
    Q_OBJECT

  public:
    explicit TimelineChart(QWidget* parent = nullptr);
    void setHours(std::vector<HourPattern> hours);
    const std::vector<HourPattern>& hours() const { return hours_; }

  protected:
    charts::ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    std::vector<HourPattern> hours_;
};

// The first screen of the window: greeting, the live flame with the writer title and today's
// goal, the range's figures, the hourly timeline or the daily trend, the week against the last,
// the current project, the goals and the newest sessions.
class DashboardView final : public ScreenView {
    Q_OBJECT

  public:
    explicit DashboardView(AppState& state, QWidget* parent = nullptr);
    ~DashboardView() override;

    DashboardModel& model() const { return *model_; }
    design::DateRangeMenu& rangeMenu() const { return *rangeMenu_; }
    FlameMarkView& flame() const { return *flame_; }

  protected:
    void render() override;
    void showEvent(QShowEvent* event) override;

  private:
    // The parts that follow the state and the clock, never the store.
    void renderLive();
    void renderHeader();
    void renderVitality();
    QWidget* primaryCards();
    QWidget* rangeCard();
    QWidget* momentumCard();
    QWidget* currentProjectCard();
    QWidget* goalsCard();
    QWidget* recentSessionsCard();

    QPointer<AppState> state_;
    DashboardModel* model_;
    design::DateRangeMenu* rangeMenu_;
    QVBoxLayout* headerSlot_;
    FlameMarkView* flame_;
    QLabel* titleSymbol_;
    QLabel* titleName_;
    QLabel* vitalityLine_;
    QLabel* vitalityStatus_;
    QWidget* goalLine_;
    ProgressLine* goalBar_;
    QLabel* goalCaption_;
    QVBoxLayout* loaded_;
};

}  // namespace lexmoor::app::screens
