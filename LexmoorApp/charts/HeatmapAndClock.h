#pragma once

#include <array>
#include <vector>

#include "charts/BareChart.h"
#include "model/EnumTable.h"
#include "statistics/DaySeries.h"

namespace lexmoor::app::charts {

// Which value of an hour-by-weekday cell colours it.
enum class MatrixMetric {
    words,          // the cell's net words
    activeMinutes,  // the cell's active seconds / 60
};

// Hours across (each cell one hour wide, on −0.5 to 23.5) and weekdays down, in the order
// the cells first name them (Sunday first as the statistics give them), each cell in the heat
// colour of its value over the largest value (at least 1). 200 points high.
class HourWeekdayHeatmap final : public BareChart {
    Q_OBJECT

  public:
    static constexpr int kHeight = 200;

    explicit HourWeekdayHeatmap(QWidget* parent = nullptr);
    void setData(std::vector<HourWeekdayCell> cells, MatrixMetric metric);
    const std::vector<HourWeekdayCell>& cells() const { return cells_; }
    MatrixMetric metric() const { return metric_; }

    static double value(const HourWeekdayCell& cell, MatrixMetric metric);
    // The value that maps to full colour: the largest cell value, negatives as 0, and at
    // least 1.
    static double maxValue(const std::vector<HourWeekdayCell>& cells, MatrixMetric metric);
    // "12AM", "6AM", "12PM", "11PM"; empty for a value that is not a whole hour.
    static QString hourLabel(double hour);

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<HourWeekdayCell> cells_;
    MatrixMetric metric_ = MatrixMetric::words;
};

// A 24-hour dial: one spoke per hour, longer and hotter with that hour's share of the largest
// value, around a disc in the palette's base colour with a clock symbol and "24h". Spokes
// reach 0.59 of the dial's size from its centre, so the widget is 1.18 × size square to keep
// them whole; the dial is centred in it.
class WritingClock final : public QWidget {
    Q_OBJECT

  public:
    struct Spoke {
        // The capsule before rotation: centred on x = 0, its far end up (negative y), in
        // points from the dial's centre.
        QRectF capsule;
        double degrees = 0;
        QColor color;
    };

    explicit WritingClock(QWidget* parent = nullptr);
    // The hourly values (index 0 is midnight to 1 am) and the dial's size in points.
    void setData(std::vector<double> values, double size);
    const std::vector<double>& values() const { return values_; }
    double dialSize() const { return size_; }
    // The largest value, counting values that are not finite as 0, and at least 1.
    static double clockMaximum(const std::vector<double>& values);
    // The 24 spokes as last laid out.
    const std::array<Spoke, 24>& spokes() const { return spokes_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void layoutSpokes();

    std::vector<double> values_;
    double size_ = 0;
    std::array<Spoke, 24> spokes_{};
};

}  // namespace lexmoor::app::charts

template <>
struct lexmoor::EnumTable<lexmoor::app::charts::MatrixMetric> {
    using M = lexmoor::app::charts::MatrixMetric;
    static constexpr std::array entries{
        EnumEntry<M>{M::words, "words", "Words"},
        EnumEntry<M>{M::activeMinutes, "activeMinutes", "Active minutes"},
    };
};
