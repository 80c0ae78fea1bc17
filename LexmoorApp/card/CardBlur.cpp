#include "card/CardBlur.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lexmoor::app::card::CardBlur {

namespace {

// Larger layers than this are not drawn: no window is that large.
constexpr double kLargestLayer = 16384;

int extentOf(qreal sigma) {
    return static_cast<int>(std::ceil(3 * sigma));
}

std::vector<float> kernelOf(qreal sigma, int radius) {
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
    return kernel;
}

// One pass along rows (`horizontal`) or columns over the four premultiplied channels.
void pass(QImage& image, const std::vector<float>& kernel, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    std::vector<std::array<float, 4>> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? pixels[line * stride + i] : pixels[i * stride + line];
        };
        for (int i = 0; i < length; ++i) {
            const QRgb value = at(i);
            source[static_cast<std::size_t>(i)] = {
                static_cast<float>(qAlpha(value)), static_cast<float>(qRed(value)),
                static_cast<float>(qGreen(value)), static_cast<float>(qBlue(value))};
        }
        for (int i = 0; i < length; ++i) {
            std::array<float, 4> sum{};
            const int first = std::max(0, i - radius);
            const int last = std::min(length - 1, i + radius);
            for (int j = first; j <= last; ++j) {
                const float weight = kernel[static_cast<std::size_t>(j - i + radius)];
                const auto& value = source[static_cast<std::size_t>(j)];
                for (std::size_t c = 0; c < 4; ++c) {
                    sum[c] += value[c] * weight;
                }
            }
            auto channel = [&](std::size_t c) {
                return static_cast<int>(std::clamp(std::lround(sum[c]), 0L, 255L));
            };
            // Rounding may lift a colour channel above its alpha; premultiplied pixels must
            // never hold that.
            const int alpha = channel(0);
            at(i) = qRgba(std::min(channel(1), alpha), std::min(channel(2), alpha),
                          std::min(channel(3), alpha), alpha);
        }
    }
}

}  // namespace

void blur(QImage& image, qreal sigma) {
    if (!(sigma > 0) || !std::isfinite(sigma) || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Wider than any layer: nothing more would change.
    sigma = std::min<qreal>(sigma, kLargestLayer);
    const int radius = extentOf(sigma);
    const std::vector<float> kernel = kernelOf(sigma, radius);
    pass(image, kernel, radius, true);
    pass(image, kernel, radius, false);
}

qreal reach(qreal radius) {
    return radius > 0 && std::isfinite(radius) ? 3 * radius / 2 : 0;
}

qreal layerScale(qreal radius, qreal deviceRatio, qreal pixelsPerSigma) {
    const qreal ratio = deviceRatio > 0 && std::isfinite(deviceRatio) ? deviceRatio : 1;
    const qreal sigma = radius / 2;
    if (!(sigma > 0) || !std::isfinite(sigma)) {
        return ratio;
    }
    const qreal spread = pixelsPerSigma > 0 && std::isfinite(pixelsPerSigma) ? pixelsPerSigma : 3;
    return std::clamp<qreal>(spread / sigma, 0.05, ratio);
}

void paintBlurredLayer(QPainter& painter, const QRectF& bounds, qreal radius,
                       const std::function<void(QPainter&)>& draw, qreal pixelsPerSigma) {
    const qreal margin = reach(radius);
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    if (!area.isValid() || !std::isfinite(area.width()) || !std::isfinite(area.height()) ||
        !std::isfinite(area.left()) || !std::isfinite(area.top())) {
        return;
    }
    const qreal deviceRatio =
        painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal scale = layerScale(radius, deviceRatio, pixelsPerSigma);
    // Whole pixels from a whole-pixel origin, so the layer's grid does not depend on where
    // the shape sits within a pixel any more than the shape does.
    const QPointF origin(std::floor(area.left() * scale) / scale,
                         std::floor(area.top() * scale) / scale);
    // Checked as doubles: a huge area must not overflow the conversion to int.
    const double columns = std::ceil((area.right() - origin.x()) * scale);
    const double rows = std::ceil((area.bottom() - origin.y()) * scale);
    if (!(columns >= 1 && columns <= kLargestLayer && rows >= 1 && rows <= kLargestLayer)) {
        return;
    }
    const int width = static_cast<int>(columns);
    const int height = static_cast<int>(rows);
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(scale, scale);
        layerPainter.translate(-origin);
        draw(layerPainter);
    }
    blur(layer, radius / 2 * scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(origin, QSizeF(width / scale, height / scale)), layer);
    painter.restore();
}

}  // namespace lexmoor::app::card::CardBlur
