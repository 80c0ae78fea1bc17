#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace lexmoor::app::design {

// The text styles, sized in device-independent pixels (one design point is one pixel at scale
// 1) so a screen looks the same whatever font size the desktop sets. One table: every label
// takes its font from here.
enum class TextStyle {
    largeTitle,   // 34, bold: the welcome title
    pageTitle,    // 26, bold, "rounded": page headers
    title,        // 22
    title2,       // 17
    title3,       // 15
    headline,     // 13, bold: section titles
    body,         // 13
    callout,      // 12
    subheadline,  // 11
    footnote,     // 10
    caption,      // 10
    caption2,     // 10
};

int pixelSize(TextStyle style);
QFont font(TextStyle style);

// The interface face at any size and weight, for the places that state one ("system font of
// size 18, semibold"). `rounded` is accepted for the callers' sake and gives the same family.
QFont systemFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// The code face (fixed width).
QFont monospacedFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// The user code of a sign-in: the fixed-width face, bold, 34 px.
QFont userCodeFont();

// How strongly a text stands out: primary is the palette's text colour, secondary that colour
// at 50 % (see Theme::secondaryText). Both follow the palette when the colour scheme changes.
enum class TextTone {
    primary,
    secondary,
};

// Sets `widget`'s font and makes it draw its text in the tone's palette colour.
void applyTextStyle(QWidget& widget, TextStyle style, TextTone tone = TextTone::primary);
// Sets `widget`'s font and a fixed text colour (brand colours, the error red), which does not
// change with the colour scheme.
void applyTextStyle(QWidget& widget, TextStyle style, const QColor& colour);

}  // namespace lexmoor::app::design
