#include "design/ColorScheme.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <cmath>

#include "design/ControlStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

struct SchemeColours {
    QColor window;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor button;
    QColor light;
    QColor mid;
    QColor dark;
    QColor shadow;
    QColor tooltip;
    QColor link;
};

QPalette makePalette(const SchemeColours& colours) {
    QPalette palette;
    palette.setColor(QPalette::Window, colours.window);
    palette.setColor(QPalette::WindowText, colours.text);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.alternateBase);
    palette.setColor(QPalette::Text, colours.text);
    palette.setColor(QPalette::Button, colours.button);
    palette.setColor(QPalette::ButtonText, colours.text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, colours.light);
    palette.setColor(QPalette::Midlight, colours.light);
    palette.setColor(QPalette::Mid, colours.mid);
    palette.setColor(QPalette::Dark, colours.dark);
    palette.setColor(QPalette::Shadow, colours.shadow);
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, colours.link);
    palette.setColor(QPalette::LinkVisited, colours.link);
    palette.setColor(QPalette::ToolTipBase, colours.tooltip);
    palette.setColor(QPalette::ToolTipText, colours.text);
    // Secondary text: the text colour at half strength, as a role so labels can follow it.
    QColor secondary = colours.text;
    secondary.setAlphaF(0.5f);
    palette.setColor(QPalette::PlaceholderText, secondary);
    // Disabled controls fade their text the same way.
    QColor disabled = colours.text;
    disabled.setAlphaF(0.35f);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    return palette;
}

}  // namespace

QPalette lightPalette() {
    static const QPalette palette = makePalette({
        .window = QColor(0xf5, 0xf3, 0xf1),
        .base = Qt::white,
        .alternateBase = QColor(0xf0, 0xed, 0xea),
        .text = Theme::charcoal(),
        .button = QColor(0xfa, 0xf9, 0xf8),
        .light = Qt::white,
        .mid = QColor(0xc8, 0xc3, 0xbf),
        .dark = QColor(0x9a, 0x94, 0x90),
        .shadow = QColor(0x40, 0x3c, 0x3a),
        .tooltip = QColor(0xff, 0xfb, 0xf5),
        .link = Theme::emberDeep(),
    });
    return palette;
}

QPalette darkPalette() {
    static const QPalette palette = makePalette({
        .window = QColor(0x1e, 0x1c, 0x1b),
        .base = QColor(0x2b, 0x28, 0x27),
        .alternateBase = QColor(0x33, 0x30, 0x2e),
        .text = QColor(0xf2, 0xee, 0xea),
        .button = QColor(0x35, 0x32, 0x30),
        .light = QColor(0x4a, 0x46, 0x43),
        .mid = QColor(0x3a, 0x37, 0x35),
        .dark = QColor(0x14, 0x13, 0x12),
        .shadow = Qt::black,
        .tooltip = QColor(0x2b, 0x28, 0x27),
        .link = Theme::gold(),
    });
    return palette;
}

QPalette paletteFor(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? darkPalette() : lightPalette();
}

ColorScheme schemeFor(AppAppearance appearance, ColorScheme desktop) {
    switch (appearance) {
        case AppAppearance::light:
            return ColorScheme::light;
        case AppAppearance::dark:
            return ColorScheme::dark;
        case AppAppearance::system:
            return desktop;
    }
    return desktop;
}

void useApplicationStyle() {
    // Fusion draws every control from the palette, so one palette switch recolours them all;
    // the desktop's own style may ignore it.
    QApplication::setStyle(makeApplicationStyle());
}

void applyApplicationScheme(ColorSchemeSource& source) {
    useApplicationStyle();
    QApplication::setPalette(paletteFor(source.current()));
    QObject::connect(&source, &ColorSchemeSource::changed, qApp,
                     [](ColorScheme scheme) { QApplication::setPalette(paletteFor(scheme)); });
}

double luminance(const QColor& colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

}  // namespace lexmoor::app::design
