#pragma once

#include <QColor>

namespace lexmoor::app::design {

// The brand colours, in sRGB, named once and referred to by name everywhere.
struct Theme {
    static QColor ember() { return QColor::fromRgbF(0.93f, 0.33f, 0.15f); }
    static QColor emberDeep() { return QColor::fromRgbF(0.64f, 0.13f, 0.07f); }
    static QColor gold() { return QColor::fromRgbF(0.98f, 0.70f, 0.25f); }
    static QColor cream() { return QColor::fromRgbF(0.99f, 0.96f, 0.91f); }
    static QColor charcoal() { return QColor::fromRgbF(0.10f, 0.09f, 0.09f); }
    static QColor accent() { return ember(); }
    // Secondary text: the primary colour, faded.
    static QColor secondaryText() { return QColor(0x6b, 0x65, 0x60); }
    // Errors are one fixed red, whatever the palette.
    static QColor errorRed() { return QColor(0xd7, 0x26, 0x1e); }
};

}  // namespace lexmoor::app::design
