#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace lexmoor::app::card {

// The card's soft layers: a Gaussian with σ = radius / 2, as every blur of the design. The
// design's shadow blur caches by shape; the card's wind lines and aurora bands change shape
// every frame, so they blur here, uncached, at a resolution just fine enough for the blur.
// Everything is plain float arithmetic in a fixed order: the same input gives the same bytes.
namespace CardBlur {

// Blurs a premultiplied ARGB image in place, σ in the image's pixels (rows, then columns).
void blur(QImage& image, qreal sigma);

// How far a blur of `radius` points reaches outside what it blurs, in points.
qreal reach(qreal radius);

// Pixels per point for a layer blurred with `radius` points: coarse enough that σ spans about
// `pixelsPerSigma` pixels (three unless asked), never finer than `deviceRatio`.
qreal layerScale(qreal radius, qreal deviceRatio, qreal pixelsPerSigma = 3);

// Draws what `draw` paints (in the painter's point coordinates) inside `bounds` into a layer,
// blurs the layer with `radius` points and composites it over the painter's target at the
// painter's opacity, at the layerScale() for `pixelsPerSigma`. Nothing is drawn for an empty or
// non-finite area.
void paintBlurredLayer(QPainter& painter, const QRectF& bounds, qreal radius,
                       const std::function<void(QPainter&)>& draw, qreal pixelsPerSigma = 3);

}  // namespace CardBlur

}  // namespace lexmoor::app::card
