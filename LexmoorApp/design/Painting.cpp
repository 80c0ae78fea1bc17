#include "design/Painting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace lexmoor::app::design {

namespace {

// How far along each edge a continuous corner starts, and its curve's control points, as
// multiples of the radius: three cubic segments per corner whose curvature grows smoothly
// from the straight edge.
constexpr qreal kCornerExtent = 1.52866483;
constexpr qreal kC1 = 1.08849323;
constexpr qreal kC2 = 0.86840689;
constexpr qreal kC3 = 0.02467586;
constexpr qreal kP1 = 0.63149399;
constexpr qreal kP2 = 0.07491100;
constexpr qreal kC4 = 0.37282383;
constexpr qreal kC5 = 0.16905956;

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    if (rect.isEmpty()) {
        return path;
    }
    const qreal shorter = std::min(rect.width(), rect.height());
    if (!(radius > 0)) {
        path.addRect(rect);
        return path;
    }
    if (radius * kCornerExtent > shorter / 2) {
        // No room for the smooth transition (capsules, tiny controls): a circular corner of
        // the largest radius that fits is the closest shape.
        const qreal r = std::min(radius, shorter / 2);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const qreal r = radius;
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal rt = rect.right();
    const qreal b = rect.bottom();
    path.moveTo(l + kCornerExtent * r, t);
    // Top right.
    path.lineTo(rt - kCornerExtent * r, t);
    path.cubicTo(rt - kC1 * r, t, rt - kC2 * r, t + kC3 * r, rt - kP1 * r, t + kP2 * r);
    path.cubicTo(rt - kC4 * r, t + kC5 * r, rt - kC5 * r, t + kC4 * r, rt - kP2 * r, t + kP1 * r);
    path.cubicTo(rt - kC3 * r, t + kC2 * r, rt, t + kC1 * r, rt, t + kCornerExtent * r);
    // Bottom right.
    path.lineTo(rt, b - kCornerExtent * r);
    path.cubicTo(rt, b - kC1 * r, rt - kC3 * r, b - kC2 * r, rt - kP2 * r, b - kP1 * r);
    path.cubicTo(rt - kC5 * r, b - kC4 * r, rt - kC4 * r, b - kC5 * r, rt - kP1 * r, b - kP2 * r);
    path.cubicTo(rt - kC2 * r, b - kC3 * r, rt - kC1 * r, b, rt - kCornerExtent * r, b);
    // Bottom left.
    path.lineTo(l + kCornerExtent * r, b);
    path.cubicTo(l + kC1 * r, b, l + kC2 * r, b - kC3 * r, l + kP1 * r, b - kP2 * r);
    path.cubicTo(l + kC4 * r, b - kC5 * r, l + kC5 * r, b - kC4 * r, l + kP2 * r, b - kP1 * r);
    path.cubicTo(l + kC3 * r, b - kC2 * r, l, b - kC1 * r, l, b - kCornerExtent * r);
    // Top left.
    path.lineTo(l, t + kCornerExtent * r);
    path.cubicTo(l, t + kC1 * r, l + kC3 * r, t + kC2 * r, l + kP2 * r, t + kP1 * r);
    path.cubicTo(l + kC5 * r, t + kC4 * r, l + kC4 * r, t + kC5 * r, l + kP1 * r, t + kP2 * r);
    path.cubicTo(l + kC2 * r, t + kC3 * r, l + kC1 * r, t, l + kCornerExtent * r, t);
    path.closeSubpath();
    return path;
}

namespace {

qreal sigmaOf(const ShadowStyle& shadow) {
    return std::max<qreal>(0, shadow.radius) / 2;
}

// Three standard deviations hold all but a trace of a Gaussian.
int blurExtent(qreal sigma) {
    return static_cast<int>(std::ceil(3 * sigma));
}

// One pass of a separable Gaussian over an 8-bit alpha image, along rows or columns.
void blurPass(QImage& image, qreal sigma, bool horizontal) {
    const int radius = blurExtent(sigma);
    if (radius <= 0) {
        return;
    }
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float weight = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + radius)] = weight;
        sum += weight;
    }
    for (float& weight : kernel) {
        weight /= sum;
    }
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<float> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> uchar& {
            return horizontal ? image.scanLine(line)[i] : image.scanLine(i)[line];
        };
        for (int i = 0; i < length; ++i) {
            source[static_cast<std::size_t>(i)] = at(i);
        }
        for (int i = 0; i < length; ++i) {
            float value = 0;
            const int first = std::max(0, i - radius);
            const int last = std::min(length - 1, i + radius);
            for (int j = first; j <= last; ++j) {
                value += source[static_cast<std::size_t>(j)] *
                         kernel[static_cast<std::size_t>(j - i + radius)];
            }
            at(i) = static_cast<uchar>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
}

// What a shadow picture depends on, in 1/64 px (close enough to be the same picture, exact
// enough to compare): the shape (a rounded rectangle's size and radius, or a path's points,
// either placed at the origin), the blur, the colour and the device pixel ratio.
using ShadowKey = std::vector<qint64>;

qint64 quantised(qreal value) {
    return std::llround(value * 64);
}

// Main thread only, as all painting of widgets.
std::map<ShadowKey, QPixmap>& shadowCache() {
    static std::map<ShadowKey, QPixmap> cache;
    return cache;
}
int gShadowBlurs = 0;
constexpr std::size_t kShadowCacheLimit = 128;

// `shape` has its bounds' top left at the origin, in logical pixels.
QPixmap renderShadow(const QPainterPath& shape, const ShadowStyle& shadow, qreal ratio) {
    const qreal sigma = sigmaOf(shadow) * ratio;
    const int extent = blurExtent(sigma);
    const QRectF bounds = shape.boundingRect();
    const QSize pixels(static_cast<int>(std::ceil(bounds.width() * ratio)) + 2 * extent,
                       static_cast<int>(std::ceil(bounds.height() * ratio)) + 2 * extent);
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(extent, extent);
        painter.scale(ratio, ratio);
        painter.fillPath(shape, Qt::black);
    }
    blurPass(mask, sigma, true);
    blurPass(mask, sigma, false);
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.drawImage(0, 0, mask);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), shadow.colour);
    }
    ++gShadowBlurs;
    QPixmap pixmap = QPixmap::fromImage(result);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

qreal ratioOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

// Draws the cached shadow of `shape` (at the origin) whose bounds lie at `topLeft`.
void drawShadow(QPainter& painter, ShadowKey key, const QPainterPath& shape, QPointF topLeft,
                const ShadowStyle& shadow) {
    const qreal ratio = ratioOf(painter);
    key.insert(key.end(), {quantised(shadow.radius),
                           static_cast<qint64>(static_cast<quint64>(shadow.colour.rgba64())),
                           quantised(ratio)});
    auto& cache = shadowCache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= kShadowCacheLimit) {
            cache.clear();
        }
        found = cache.emplace(std::move(key), renderShadow(shape, shadow, ratio)).first;
    }
    const qreal extent = blurExtent(sigmaOf(shadow) * ratio) / ratio;
    painter.drawPixmap(topLeft + shadow.offset - QPointF(extent, extent), found->second);
}

}  // namespace

QMargins shadowMargins(const ShadowStyle& shadow) {
    const qreal extent = blurExtent(sigmaOf(shadow));
    auto side = [&](qreal reach) { return static_cast<int>(std::ceil(std::max<qreal>(0, reach))); };
    return QMargins(side(extent - shadow.offset.x()), side(extent - shadow.offset.y()),
                    side(extent + shadow.offset.x()), side(extent + shadow.offset.y()));
}

void paintShadow(QPainter& painter, const QRectF& shape, qreal cornerRadius,
                 const ShadowStyle& shadow) {
    if (shape.isEmpty() || shadow.colour.alpha() == 0) {
        return;
    }
    drawShadow(painter,
               {0, quantised(shape.width()), quantised(shape.height()), quantised(cornerRadius)},
               continuousRoundedRect(QRectF(QPointF(0, 0), shape.size()), cornerRadius),
               shape.topLeft(), shadow);
}

void paintShadow(QPainter& painter, const QPainterPath& shape, const ShadowStyle& shadow) {
    const QRectF bounds = shape.boundingRect();
    if (bounds.isEmpty() || shadow.colour.alpha() == 0) {
        return;
    }
    const QPainterPath atOrigin = shape.translated(-bounds.topLeft());
    ShadowKey key{1, static_cast<qint64>(atOrigin.fillRule())};
    key.reserve(static_cast<std::size_t>(atOrigin.elementCount()) * 3 + 8);
    for (int i = 0; i < atOrigin.elementCount(); ++i) {
        const QPainterPath::Element element = atOrigin.elementAt(i);
        key.insert(key.end(),
                   {static_cast<qint64>(element.type), quantised(element.x), quantised(element.y)});
    }
    drawShadow(painter, std::move(key), atOrigin, bounds.topLeft(), shadow);
}

int shadowBlurCount() {
    return gShadowBlurs;
}

QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to) {
    from = std::clamp<qreal>(from, 0, 1);
    to = std::clamp<qreal>(to, 0, 1);
    QPainterPath result;
    if (!(to > from)) {
        return result;
    }
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    qreal total = 0;
    for (const QPolygonF& polygon : polygons) {
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            total += QLineF(polygon[i - 1], polygon[i]).length();
        }
    }
    if (!(total > 0)) {
        return result;
    }
    const qreal start = from * total;
    const qreal end = to * total;
    qreal travelled = 0;
    for (const QPolygonF& polygon : polygons) {
        // Each subpath starts a new stroke; a gap between two never joins them.
        bool drawing = false;
        for (qsizetype i = 1; i < polygon.size() && travelled < end; ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const qreal length = segment.length();
            const qreal segmentStart = travelled;
            travelled += length;
            if (length <= 0 || travelled <= start) {
                continue;
            }
            const qreal a = std::max<qreal>(0, (start - segmentStart) / length);
            const qreal b = std::min<qreal>(1, (end - segmentStart) / length);
            if (!drawing) {
                result.moveTo(segment.pointAt(a));
                drawing = true;
            }
            result.lineTo(segment.pointAt(b));
        }
        if (travelled >= end) {
            break;
        }
    }
    return result;
}

FittedText fitText(const QString& text, const QFont& font, qreal width, qreal minimumScale) {
    FittedText result{font, text};
    if (width <= 0) {
        result.text.clear();
        return result;
    }
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) {
        return result;
    }
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
    const int smallest =
        std::max(1, static_cast<int>(std::ceil(size * std::clamp<qreal>(minimumScale, 0, 1))));
    for (int candidate = size - 1; candidate >= smallest; --candidate) {
        result.font.setPixelSize(candidate);
        if (QFontMetricsF(result.font).horizontalAdvance(text) <= width) {
            return result;
        }
    }
    result.font.setPixelSize(smallest);
    result.text = QFontMetricsF(result.font).elidedText(text, Qt::ElideRight, width);
    return result;
}

void drawFittedText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                    const QFont& font, qreal minimumScale) {
    const FittedText fitted = fitText(text, font, rect.width(), minimumScale);
    painter.save();
    painter.setFont(fitted.font);
    painter.drawText(rect, flags | Qt::TextSingleLine, fitted.text);
    painter.restore();
}

}  // namespace lexmoor::app::design
