#include "design/TextStyle.h"

#include <QPalette>

#include "design/Fonts.h"

namespace lexmoor::app::design {

int pixelSize(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle:
            return 34;
        case TextStyle::pageTitle:
            return 26;
        case TextStyle::title:
            return 22;
        case TextStyle::title2:
            return 17;
        case TextStyle::title3:
            return 15;
        case TextStyle::headline:
        case TextStyle::body:
            return 13;
        case TextStyle::callout:
            return 12;
        case TextStyle::subheadline:
            return 11;
        case TextStyle::footnote:
        case TextStyle::caption:
        case TextStyle::caption2:
            return 10;
    }
    return 13;
}

QFont systemFont(qreal pixelSize, QFont::Weight weight) {
    QFont result(interfaceFontFamily());
    // Pixel sizes are whole numbers in Qt; the design's sizes (0.46 × a mark's side) are not.
    result.setPixelSize(std::max(1, qRound(pixelSize)));
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFont monospacedFont(qreal pixelSize, QFont::Weight weight) {
    QFont result(monospacedFontFamily());
    result.setStyleHint(QFont::Monospace);
    result.setFixedPitch(true);
    result.setPixelSize(std::max(1, qRound(pixelSize)));
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFont font(TextStyle style) {
    const bool bold = style == TextStyle::headline || style == TextStyle::pageTitle ||
                      style == TextStyle::largeTitle;
    return systemFont(pixelSize(style), bold ? QFont::Bold : QFont::Normal);
}

QFont userCodeFont() {
    return monospacedFont(34, QFont::Bold);
}

void applyTextStyle(QWidget& widget, TextStyle style, TextTone tone) {
    widget.setFont(font(style));
    // A role rather than a colour, so the text follows the palette when the scheme changes.
    widget.setForegroundRole(tone == TextTone::secondary ? QPalette::PlaceholderText
                                                         : QPalette::WindowText);
}

void applyTextStyle(QWidget& widget, TextStyle style, const QColor& colour) {
    widget.setFont(font(style));
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
    widget.setForegroundRole(QPalette::WindowText);
}

}  // namespace lexmoor::app::design
