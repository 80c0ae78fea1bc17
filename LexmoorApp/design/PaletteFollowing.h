#pragma once

#include <QColor>
#include <QPalette>
#include <functional>
#include <string_view>

class QAbstractButton;
class QLabel;
class QWidget;

namespace lexmoor::app::design {

// A colour taken from the palette in force (Theme::secondaryText) or a fixed one (a brand
// colour), so a look made once can be made again in the scheme the desktop switches to.
using PaletteColour = std::function<QColor(const QPalette&)>;
PaletteColour fixedColour(const QColor& colour);

// Calls `apply` with `widget`'s palette now and again each time the palette changes (the
// switch between light and dark reaches every widget so), for a look that is fixed into the
// widget rather than painted from its palette. Calling it again for the same `purpose`
// replaces the earlier `apply`; the callback lives as long as the widget.
void followPalette(QWidget& widget, std::string_view purpose,
                   std::function<void(const QPalette&)> apply);

// A symbol as the button's icon or the label's picture, `size` px square, in `colour`, drawn
// again whenever the widget's palette changes.
void setSymbol(QAbstractButton& button, std::string_view symbol, PaletteColour colour,
               int size = 16);
void setSymbol(QLabel& label, std::string_view symbol, PaletteColour colour, int size);

}  // namespace lexmoor::app::design
