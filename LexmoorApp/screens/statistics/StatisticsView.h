#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "charts/BareChart.h"
#include "design/DateRange.h"
#include "model/CalendarContext.h"
#include "model/Date.h"
#include "screens/ScreenView.h"
#include "statistics/DailyStatistics.h"

class QComboBox;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class DateRangeMenu;
class GlassSegmented;
}  // namespace lexmoor::app::design

namespace lexmoor::app::charts {
class HourWeekdayHeatmap;
}

namespace lexmoor::app::screens {

class StatisticsModel;

// The texts of the page's figures.
// "{range title} · {n} session", "s" unless n is 1.
QString summaryDetail(design::DateRangeOption range, std::int64_t sessions);
// "{w} of {D}", D the scheduled days or 1 when none is scheduled.
QString writingDaysText(std::int64_t writingDays, std::int64_t scheduledDays);
// "{n} day", "s" unless n is 1.
QString streakText(std::int64_t days);
// Rounded half away from zero, with the locale's grouping.
QString roundedWordsText(double words);
// Hours with one decimal, no grouping.
QString activeHoursText(double seconds);
// "MMM d, yyyy", or "—" before anything was tracked.
QString firstTrackedText(const std::optional<Date>& day);
// "Words by hour, " and the range title in lower case.
QString writingClockSubtitle(design::DateRangeOption range);

// Active minutes per day: an accent area fading down under an accent line, one point per day.
class DailyActiveTimeChart final : public charts::BareChart {
    Q_OBJECT

  public:
    static constexpr int kHeight = 200;

    explicit DailyActiveTimeChart(QWidget* parent = nullptr);
    // The area and its line end at `today` when given, on an axis still over every day: the
    // days not yet come have no time to show, not a time of nothing.
    void setData(std::vector<DailyStatistics> days, CalendarContext calendar,
                 std::optional<Date> today = std::nullopt);
    const std::vector<DailyStatistics>& days() const { return days_; }

  protected:
    charts::ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<DailyStatistics> days_;
    std::optional<CalendarContext> calendar_;
    std::optional<Date> today_;
};

// The statistics page: a header, the six tabs and the visible tab's cards over the range the
// toolbar's menu picks. Only the visible tab is read and built; every load rebuilds it from
// the model's data, and the heatmap's metric redraws the heatmap alone.
class StatisticsView final : public ScreenView {
    Q_OBJECT

  public:
    explicit StatisticsView(AppState& state, QWidget* parent = nullptr);
    ~StatisticsView() override;

    StatisticsModel& model() const { return *model_; }
    design::DateRangeMenu& rangeMenu() const { return *rangeMenu_; }
    design::GlassSegmented& tabPicker() const { return *tabPicker_; }

  protected:
    void render() override;

  private:
    void renderOverview();
    void renderTime();
    void renderPace();
    void renderBreakdown();
    void renderProgress();
    void renderAllTime();
    void renderHeatmap();

    QWidget* summaryPanel();
    QWidget* lifetimePanel();
    // A row of cards side by side, top aligned, 26 apart, sharing the width.
    QWidget* pair(QWidget* leading, QWidget* trailing);
    // The panel's chart, or its note when `hasData` is false (the chart is not built then).
    template <class Build>
    QWidget* panel(const QString& title, std::optional<QString> subtitle, bool hasData,
                   const QString& note, const char* name, Build&& build);

    StatisticsModel* model_;
    design::DateRangeMenu* rangeMenu_;
    design::GlassSegmented* tabPicker_;
    QVBoxLayout* content_;
    QPointer<charts::HourWeekdayHeatmap> heatmap_;
};

}  // namespace lexmoor::app::screens
