#pragma once

#include <QObject>
#include <QPalette>

#include "model/AppAppearance.h"

namespace lexmoor::app::design {

enum class ColorScheme {
    light,
    dark,
};

// Where the desktop's light or dark preference comes from: the XDG desktop portal on Linux
// (linux/PortalColorSchemeSource), a fake in the tests. `current` is valid at once; `changed`
// fires on the main thread each time the preference changes.
class ColorSchemeSource : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    virtual ColorScheme current() const = 0;

  Q_SIGNALS:
    void changed(lexmoor::app::design::ColorScheme scheme);
};

// The interface's palettes on the Fusion style. The placeholder-text role holds the secondary
// text colour (text at 50 %), so labels set to that role follow the scheme.
QPalette lightPalette();
QPalette darkPalette();
QPalette paletteFor(ColorScheme scheme);

// The scheme a window shows for the writer's appearance setting: `system` follows the desktop.
ColorScheme schemeFor(AppAppearance appearance, ColorScheme desktop);

// Puts the application on its style (Fusion with the design's control manners, see
// ControlStyle), which draws every control from the palette, so one palette switch recolours
// them all. Needs a QApplication.
void useApplicationStyle();

// Puts the application on its style with the palette of `source`'s scheme, and keeps it
// following `source` until `source` is destroyed. Needs a QApplication.
void applyApplicationScheme(ColorSchemeSource& source);

// The relative luminance of a colour (0 black, 1 white), to tell dark surfaces from light.
double luminance(const QColor& colour);

}  // namespace lexmoor::app::design
