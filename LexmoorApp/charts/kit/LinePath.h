#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

#include "charts/kit/Marks.h"

namespace lexmoor::app::charts {

// A line of more points than pixel columns keeps, per column, its first, lowest, highest and
// last point, in their order: the drawn shape is the same and the path stays small.
std::vector<QPointF> decimatedToColumns(const std::vector<QPointF>& points);

// The path through the points, straight or monotone cubic (no overshoot between points).
QPainterPath linePath(const std::vector<QPointF>& points, Interpolation interpolation);

// The line's path closed down to `baseline` at both ends.
QPainterPath areaPath(const std::vector<QPointF>& points, Interpolation interpolation,
                      double baseline);

}  // namespace lexmoor::app::charts
