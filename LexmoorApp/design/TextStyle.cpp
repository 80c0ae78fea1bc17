#include "design/TextStyle.h"

#include <QFontDatabase>
#include <QPalette>

namespace lexmoor::app::design {

int pixelSize(TextStyle style) {
    switch (style) {
        case TextStyle::body:
        case TextStyle::headline:
            return 13;
        case TextStyle::callout:
            return 12;
        case TextStyle::caption:
            return 10;
        case TextStyle::title3:
            return 15;
        case TextStyle::pageTitle:
            return 26;
        case TextStyle::largeTitle:
            return 34;
    }
    return 13;
}

QFont font(TextStyle style) {
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setPixelSize(pixelSize(style));
    if (style == TextStyle::headline || style == TextStyle::pageTitle ||
        style == TextStyle::largeTitle) {
        result.setWeight(QFont::Bold);
    }
    return result;
}

QFont userCodeFont() {
    QFont result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    result.setPixelSize(34);
    result.setWeight(QFont::Bold);
    return result;
}

void applyTextStyle(QWidget& widget, TextStyle style, const QColor& colour) {
    widget.setFont(font(style));
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

}  // namespace lexmoor::app::design
