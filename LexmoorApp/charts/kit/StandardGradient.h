#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace lexmoor::app::charts {

// A colour's standard gradient over a mark: a lighter tint of the colour at the top, the
// colour itself at the bottom, with the colour's opacity throughout.
QLinearGradient standardGradient(const QColor& color, const QRectF& bounds);

}  // namespace lexmoor::app::charts
