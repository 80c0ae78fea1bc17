#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

#include "charts/kit/PlotValue.h"
#include "model/CalendarContext.h"

namespace lexmoor::app::charts {

enum class Interpolation { linear, monotone };

// A mark's colour: a fixed colour, or a key of the chart's colour scale when `key` is set.
// `gradient` fills with the colour's standard gradient instead of the flat colour.
struct MarkColor {
    QColor color;
    QString key;
    bool gradient = false;

    static MarkColor fixed(QColor color, bool gradient = false) { return {color, {}, gradient}; }
    static MarkColor keyed(QString key) { return {{}, std::move(key), false}; }
};

// A bar from 0 (or the top of the bars stacked before it in its bin) to its value. With a
// category or time position along x and a number along y it stands upright; with a category
// along y it lies along x. A time position is widened to its calendar `unit` (a day, a week).
// Bars of one bin with different `group`s stand side by side in sub-bands instead of stacking.
struct BarMark {
    PlotValue x;
    PlotValue y;
    std::optional<CalendarUnit> unit;
    MarkColor color;
    double cornerRadius = 0;
    QString group;
};

struct SeriesPoint {
    PlotValue x;
    PlotValue y;
};

// A line through its points in order. A time position with a `unit` sits at its bin's centre.
// Dashes are lengths in points, alternately on and off.
struct LineMark {
    std::vector<SeriesPoint> points;
    std::optional<CalendarUnit> unit;
    QColor color;
    double width = 2;
    Interpolation interpolation = Interpolation::linear;
    std::vector<double> dashes;
};

// The region between the zero line and a line through the points.
struct AreaMark {
    std::vector<SeriesPoint> points;
    std::optional<CalendarUnit> unit;
    MarkColor color;
    Interpolation interpolation = Interpolation::linear;
};

// A filled circle whose `symbolSize` is its area in square points.
struct PointMark {
    PlotValue x;
    PlotValue y;
    std::optional<CalendarUnit> unit;
    MarkColor color;
    double symbolSize = 30;
};

// A straight line: with `y` alone across the whole plot, with `x` alone over its full height;
// with `x` and `y` and `yEnd` upright from y to yEnd at x; with `y`, `x` and `xEnd` along x.
struct RuleMark {
    std::optional<PlotValue> x;
    std::optional<PlotValue> xEnd;
    std::optional<PlotValue> y;
    std::optional<PlotValue> yEnd;
    QColor color;
    double width = 1;
    std::vector<double> dashes;
};

// A rectangle between two positions on each axis; a category position spans its band (from
// the start of `x`'s band to the end of `xEnd`'s).
struct RectMark {
    PlotValue x;
    PlotValue xEnd;
    PlotValue y;
    PlotValue yEnd;
    MarkColor color;
};

using Mark = std::variant<BarMark, LineMark, AreaMark, PointMark, RuleMark, RectMark>;

// A text placed beside a position: above it (`top`), below, before or after it, aligned to
// its start, centre or end, `spacing` away from the mark's edge (`markRadius` from the
// position). Without `x` it sits at the plot's trailing edge, as on a rule across the plot.
struct Annotation {
    enum class Position { top, bottom, leading, trailing };
    enum class Alignment { leading, center, trailing };

    std::optional<PlotValue> x;
    PlotValue y;
    std::optional<CalendarUnit> unit;
    QString text;
    Position position = Position::top;
    Alignment alignment = Alignment::center;
    double markRadius = 0;
    double spacing = 4;
};

}  // namespace lexmoor::app::charts
