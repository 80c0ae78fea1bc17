#pragma once

#include <QFont>
#include <QWidget>

namespace lexmoor::app::design {

// The text styles, sized in device-independent pixels so a screen looks the same at any
// font setting of the desktop. One table: every label takes its font from here.
enum class TextStyle {
    body,        // 13
    callout,     // 12
    caption,     // 10
    title3,      // 15
    headline,    // 13, bold: section titles
    pageTitle,   // 26, bold: page headers
    largeTitle,  // 34, bold: the welcome title
};

QFont font(TextStyle style);
int pixelSize(TextStyle style);
// The user code of a sign-in: the system's fixed-width font, bold, 34 px.
QFont userCodeFont();

// Sets `widget`'s font and text colour.
void applyTextStyle(QWidget& widget, TextStyle style, const QColor& colour);

}  // namespace lexmoor::app::design
