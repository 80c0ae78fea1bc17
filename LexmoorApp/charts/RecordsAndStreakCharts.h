#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/LifetimeStatistics.h"
#include "statistics/StreakStatistics.h"

namespace lexmoor::app::charts {

// Six personal-record tiles (best day, session, pace and week, longest streak, the best day's
// date) in columns 12 apart, filled row by row. The columns are six, three, two or one, the
// most of these whose tiles are at least 140 wide: rows are always full, never five and one.
class RecordsStrip final : public QWidget {
    Q_OBJECT

  public:
    // Six of these with their gaps fit the strip of a 1280-pixel window beside its scroll bar.
    static constexpr double kMinimumColumn = 140;
    static constexpr double kSpacing = 12;

    struct Record {
        std::string_view symbol;
        QString title;
        QString value;
    };

    explicit RecordsStrip(QWidget* parent = nullptr);
    void setData(const LifetimeStatistics& lifetime, std::int64_t bestWeek);

    // The six records in order, "—" where one is absent.
    static std::array<Record, 6> records(const LifetimeStatistics& lifetime, std::int64_t bestWeek);
    // The most of six, three, two and one columns that fit ⌊(width + 12) / 152⌋.
    static int columns(double width);
    const std::array<Record, 6>& shown() const { return records_; }
    // The tiles' frames as last laid out.
    std::vector<QRect> tileFrames() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutTiles();

    std::array<Record, 6> records_;
    std::array<QWidget*, 6> tiles_{};
};

// Every streak as one bar on the day it began, as tall as it lasted in days: the current
// streak in ember, past ones in gold at 0.7.
class StreakLadderChart final : public BareChart {
    Q_OBJECT

  public:
    explicit StreakLadderChart(QWidget* parent = nullptr);
    void setData(std::vector<StreakRun> runs, CalendarContext calendar);
    const std::vector<StreakRun>& runs() const { return runs_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<StreakRun> runs_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
