#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <array>
#include <optional>
#include <string_view>

#include "model/CardPalette.h"

namespace lexmoor::app::design {

// The brand colours, in sRGB, named once and referred to by name everywhere.
struct Theme {
    static QColor ember() { return QColor::fromRgbF(0.93f, 0.33f, 0.15f); }
    static QColor emberDeep() { return QColor::fromRgbF(0.64f, 0.13f, 0.07f); }
    static QColor gold() { return QColor::fromRgbF(0.98f, 0.70f, 0.25f); }
    static QColor cream() { return QColor::fromRgbF(0.99f, 0.96f, 0.91f); }
    static QColor charcoal() { return QColor::fromRgbF(0.10f, 0.09f, 0.09f); }
    // A second name for ember: page header symbols, selections, busy indicators.
    static QColor accent() { return ember(); }
    // Errors are one fixed red, whatever the palette.
    static QColor errorRed() { return QColor(0xd7, 0x26, 0x1e); }
    // The label of a destructive button: the error red on a light window, a lighter red on a
    // dark one, where the error red would sink into the surface.
    static QColor destructiveText(const QPalette& palette);

    // Ember to gold, top left to bottom right of whatever it fills (object-bounding mode, so
    // one gradient serves every size).
    static const QLinearGradient& brandGradient();
    // Ember at 22 % to gold at 4 %, top to bottom: the sidebar's wash.
    static const QLinearGradient& sidebarGradient();

    // Text in the palette's primary colour (the system's "primary" style).
    static QColor primaryText(const QPalette& palette);
    // The palette's text at 50 %: subtitles, captions, row names.
    static QColor secondaryText(const QPalette& palette);
    // The palette's text at `opacity`: hairlines, faint fills.
    static QColor primary(const QPalette& palette, qreal opacity);

    // A heat-map cell: ember (just above 0) to gold (1 and above); 0, negative or NaN give the
    // faint empty cell, the palette's text at 6 %.
    static QColor heatmapColor(double intensity, const QPalette& palette);

    // A colour's "standard gradient": the colour, a touch lighter at the top, top to bottom in
    // object-bounding mode. Bars and rings fill with it.
    static QLinearGradient standardGradient(const QColor& colour);
};

// The four colours of the writing sigil in a palette: base, light, deep, warm highlight.
std::array<QColor, 4> sigilColors(CardPalette palette);
// The palette that the achievement `achievementID` unlocks (exact, case-sensitive match), or
// none: ember and slate are never unlocked.
std::optional<CardPalette> unlockedPalette(std::string_view achievementID);

}  // namespace lexmoor::app::design
