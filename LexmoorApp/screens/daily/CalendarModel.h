#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screens/ScreenModel.h"
#include "screens/daily/CalendarData.h"

namespace lexmoor::app::screens {

// What the calendar draws from the store.
struct CalendarData {
    // The calendar the days were read in; none before the first load.
    std::optional<CalendarContext> calendar;
    // Today's key at the year's read.
    std::string todayKey;
    // The 371 days from 370 days back through today.
    std::vector<DailyStatistics> days;
    // The grid for the current metric.
    std::vector<HeatmapWeek> weeks;
    // The bar chart's month: its first day and every day through its last.
    Date monthStart{};
    std::vector<DailyStatistics> month;
    // The selected day's sessions, newest start first; empty without a selection.
    std::vector<CalendarSessionRow> sessions;
};

// The calendar heatmap: a year of days, the selected day's sessions and the days of the bar
// chart's month. The year is read once per change of the store, the settings or the day;
// another metric recolours the loaded days without reading; a click reads the day's sessions
// and, when the month changes, the month.
class CalendarModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit CalendarModel(AppState& state, QObject* parent = nullptr);

    const CalendarData& data() const { return data_; }

    HeatmapMetric metric() const { return metric_; }
    // Recolours at once from the loaded days; no load.
    void setMetric(HeatmapMetric metric);

    // The figures taken at the last click; they stay as taken until the next click.
    const std::optional<DailyStatistics>& selectedDay() const { return selectedDay_; }
    void select(const HeatmapCell& cell);

  Q_SIGNALS:
    // The grid changed without a load (another metric).
    void heatmapChanged();

  protected:
    void load() override;

  private:
    void loadSessions(const DailyStatistics& day, const CalendarContext& calendar);

    HeatmapMetric metric_ = HeatmapMetric::words;
    std::optional<DailyStatistics> selectedDay_;
    // Set by a change of the store or the settings: the next load reads everything again.
    bool storeChanged_ = true;
    // Project titles by id, read at most once per store change, when a day has sessions.
    std::optional<std::map<std::string, std::string, std::less<>>> titles_;
    CalendarData data_;
};

}  // namespace lexmoor::app::screens
