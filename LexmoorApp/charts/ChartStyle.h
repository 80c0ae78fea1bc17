#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <vector>

#include "charts/kit/ColorScale.h"

// The charts' categorical colours: an eight-colour palette for open-ended series, coloured by
// position, and one fixed colour per session type. Never instantiated; nothing in it changes.
namespace lexmoor::app::charts::ChartStyle {

// Ember and gold (the theme's own), teal, violet, green, pink, blue and warm grey.
const std::vector<QColor>& palette();
// The session types' display labels, in declaration order.
std::vector<QString> sessionTypeDomain();
// Each session type's colour, in the same order as the domain.
std::vector<QColor> sessionTypeRange();
// The range of an open-ended domain of `count` entries: entry i is palette[i mod 8].
std::vector<QColor> paletteRange(std::size_t count);
// The session-type domain and range as one colour scale.
ColorScale sessionTypeScale();

}  // namespace lexmoor::app::charts::ChartStyle
