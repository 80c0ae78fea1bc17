#pragma once

#include <QString>

namespace lexmoor::app::design {

// The faces every screen draws with, loaded from the packaged files rather than taken from
// whatever the desktop configures: DejaVu Sans has tabular digits (counters must not jitter) and
// the Material Design Icons face draws the symbols.
//
// Loads DejaVu Sans (regular and bold), DejaVu Sans Mono and the icon face into the
// application's font database and makes DejaVu Sans the application font. Safe to call more
// than once; only the first call loads. A missing file is logged once and the desktop's fonts
// stand in for it. Needs a QGuiApplication.
void installApplicationFonts();

// The families, as the font database knows them once loaded.
QString interfaceFontFamily();   // "DejaVu Sans": text, and "rounded" text too
QString monospacedFontFamily();  // "DejaVu Sans Mono": code text
QString symbolFontFamily();      // "Material Design Icons"

// Whether the icon face was loaded: without it every symbol draws nothing.
bool symbolFontAvailable();

}  // namespace lexmoor::app::design
