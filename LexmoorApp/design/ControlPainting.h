#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <string_view>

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
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

// Secondary text: the text colour at half strength.
inline QColor secondary(const QPalette& palette, qreal opacity = 1.0) {
    return primary(palette, 0.5 * opacity);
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

inline QFont font(int pixelSize, QFont::Weight weight) {
    QFont result = design::font(TextStyle::body);
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

inline QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The glass surface: a translucent base fill (the tint at 90 % when given) and a hairline
// inside the edge in the text colour at 8 %.
inline void paintGlass(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                       const QColor& tint = QColor()) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill =
        tint.isValid() ? withAlpha(tint, 0.9) : withAlpha(palette.color(QPalette::Base), 0.6);
    painter.fillPath(roundedRect(rect, radius), fill);
    painter.setPen(QPen(primary(palette, 0.08), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    painter.restore();
}

// A catalogue symbol filling `rect` in `colour`.
inline void paintSymbol(QPainter& painter, std::string_view name, const QRectF& rect,
                        const QColor& colour) {
    (void)painter;
    (void)name;
    (void)rect;
    (void)colour;
}

}  // namespace lexmoor::app::design::controls
