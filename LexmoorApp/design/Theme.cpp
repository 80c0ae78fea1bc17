#include "design/Theme.h"

#include <algorithm>
#include <cmath>

namespace lexmoor::app::design {

namespace {

QLinearGradient objectGradient(QPointF start, QPointF end, const QColor& first,
                               const QColor& last) {
    QLinearGradient gradient(start, end);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, last);
    return gradient;
}

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// a + (b − a) × t per component, in doubles so the documented values come out exactly.
QColor mix(const ColorComponents& a, double r, double g, double b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.red + (r - a.red) * t),
                            static_cast<float>(a.green + (g - a.green) * t),
                            static_cast<float>(a.blue + (b - a.blue) * t));
}

}  // namespace

const QLinearGradient& Theme::brandGradient() {
    static const QLinearGradient gradient =
        objectGradient(QPointF(0, 0), QPointF(1, 1), ember(), gold());
    return gradient;
}

const QLinearGradient& Theme::sidebarGradient() {
    static const QLinearGradient gradient = objectGradient(
        QPointF(0.5, 0), QPointF(0.5, 1), withAlpha(ember(), 0.22), withAlpha(gold(), 0.04));
    return gradient;
}

QColor Theme::primaryText(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

QColor Theme::destructiveText(const QPalette& palette) {
    const bool dark = palette.color(QPalette::Window).lightnessF() < 0.5;
    return dark ? QColor(0xff, 0x6b, 0x61) : errorRed();
}

QColor Theme::secondaryText(const QPalette& palette) {
    return primary(palette, 0.5);
}

QColor Theme::primary(const QPalette& palette, qreal opacity) {
    return withAlpha(palette.color(QPalette::WindowText), opacity);
}

QColor Theme::heatmapColor(double intensity, const QPalette& palette) {
    // `> 0` is false for NaN, so it takes the faint branch with zero and negatives.
    if (!(intensity > 0)) {
        return primary(palette, 0.06);
    }
    const double t = std::min(intensity, 1.0);
    return QColor::fromRgbF(static_cast<float>(0.93 + 0.05 * t),
                            static_cast<float>(0.33 + 0.37 * t),
                            static_cast<float>(0.15 + 0.10 * t));
}

QLinearGradient Theme::standardGradient(const QColor& colour) {
    // A light wash at the top, fading into the colour itself, as system bars are shaded.
    const QColor top =
        QColor::fromRgbF(colour.redF() + (1 - colour.redF()) * 0.15f,
                         colour.greenF() + (1 - colour.greenF()) * 0.15f,
                         colour.blueF() + (1 - colour.blueF()) * 0.15f, colour.alphaF());
    return objectGradient(QPointF(0.5, 0), QPointF(0.5, 1), top, colour);
}

std::array<QColor, 4> sigilColors(CardPalette palette) {
    const ColorComponents base = components(palette);
    return {
        QColor::fromRgbF(static_cast<float>(base.red), static_cast<float>(base.green),
                         static_cast<float>(base.blue)),
        mix(base, 1, 1, 1, 0.45),
        mix(base, 0.06, 0.05, 0.07, 0.5),
        mix(base, 0.98, 0.86, 0.62, 0.55),
    };
}

std::optional<CardPalette> unlockedPalette(std::string_view achievementID) {
    for (const auto& entry : EnumTable<CardPalette>::entries) {
        const std::optional<std::string_view> unlock = unlockAchievementID(entry.value);
        if (unlock && *unlock == achievementID) {
            return entry.value;
        }
    }
    return std::nullopt;
}

}  // namespace lexmoor::app::design
