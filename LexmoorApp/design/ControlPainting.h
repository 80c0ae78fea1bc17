#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <optional>
#include <string_view>

#include "design/Glass.h"
#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

// What the controls and small views share beyond the design system's own helpers: the
// animation curves, the palette-derived colours and fonts of a given weight.
namespace lexmoor::app::design::controls {

// The cubic curves of the platform the brand's motion was drawn on (CSS ease-out and
// ease-in-out), so a fade or a slide takes the same course.
inline QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

inline QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// The palette's text colour at an opacity: "primary at 0.1" and the like.
inline QColor primary(const QPalette& palette, qreal opacity = 1.0) {
    return Theme::primary(palette, opacity);
}

// Secondary text (the text colour at half strength), at a further opacity.
inline QColor secondary(const QPalette& palette, qreal opacity = 1.0) {
    QColor colour = Theme::secondaryText(palette);
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

inline QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

inline QFont font(TextStyle style, QFont::Weight weight) {
    QFont result = design::font(style);
    result.setWeight(weight);
    return result;
}

inline QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    return continuousRoundedRect(rect, radius);
}

inline void paintGlass(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                       const QColor& tint = QColor()) {
    paintGlassSurface(painter, rect, radius, palette,
                      tint.isValid() ? std::optional<QColor>(tint) : std::nullopt);
}

// A catalogue symbol filling `rect` in `colour`.
inline void paintSymbol(QPainter& painter, std::string_view name, const QRectF& rect,
                        const QColor& colour) {
    SymbolCatalogue::paint(painter, name, rect, colour);
}

}  // namespace lexmoor::app::design::controls
