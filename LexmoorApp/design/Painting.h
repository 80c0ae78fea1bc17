#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace lexmoor::app::design {

// A rounded rectangle with continuous ("squircle") corners: the curvature rises smoothly from
// the straight edge instead of jumping to a circle, so large radii look soft rather than
// stamped. Each corner runs about 1.53 × radius along its edges (less when the rectangle is too
// small, as the radius is then limited to half the shorter side). Radius 0 is the plain
// rectangle.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// A drop shadow as the design describes one: a colour, a blur radius and an offset. The blur is
// a Gaussian with σ = radius / 2.
struct ShadowStyle {
    QColor colour;
    qreal radius = 0;
    QPointF offset;
};

// How far a shadow reaches outside the shape it belongs to, on each side, rounded up to whole
// pixels: widgets that cast one keep this much transparent margin around the frame the design
// gives them.
QMargins shadowMargins(const ShadowStyle& shadow);

// Paints the shadow of a continuous rounded rectangle `shape` (the shape itself is not drawn).
// The blurred image is cached by size, corner radius, blur radius, colour and device pixel
// ratio, so many equal shapes blur once, wherever they stand.
void paintShadow(QPainter& painter, const QRectF& shape, qreal cornerRadius,
                 const ShadowStyle& shadow);
// Paints the shadow of any filled shape (a symbol's glow, a circle), cached by its outline.
void paintShadow(QPainter& painter, const QPainterPath& shape, const ShadowStyle& shadow);
// How many shadow images were blurred since the process started (the cache's misses).
int shadowBlurCount();

// The part of `path` from fraction `from` to fraction `to` of its length (0 to 1, clamped),
// as a ring stroke is trimmed to show progress. Curves are flattened finely enough for
// stroking at screen scale; an empty or inverted range gives an empty path.
QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to);

// A single line of text made to fit a width: the font shrinks down to `minimumScale` of its
// size, and if that is not enough the text is elided at the end.
struct FittedText {
    QFont font;
    QString text;
};
FittedText fitText(const QString& text, const QFont& font, qreal width, qreal minimumScale = 1.0);
// Draws `text` fitted into `rect` with the painter's pen, aligned by `flags` (Qt::Alignment).
void drawFittedText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                    const QFont& font, qreal minimumScale = 1.0);

}  // namespace lexmoor::app::design
