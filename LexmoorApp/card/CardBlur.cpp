#include "card/CardBlur.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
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
        // Squared as a double: the widest kernel reaches offsets whose square overflows an int.
        const double offset = i;
        const float weight = static_cast<float>(std::exp(-(offset * offset) / (2 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + radius)] = weight;
        sum += weight;
    }
    for (float& weight : kernel) {
        weight /= sum;
    }
    return kernel;
}

// A channel's blurred value as a byte: rounded half up (the sums are never negative), so the
// same as std::lround without its call on every channel of every pixel.
int toByte(float value) {
    return value <= 0 ? 0 : value >= 255 ? 255 : static_cast<int>(value + 0.5F);
}

// One pass along rows (`horizontal`) or columns over the four premultiplied channels. It runs
// on every frame of the moving card, so a line is copied once into floats and each output
// pixel sums its window straight from that copy.
void pass(QImage& image, const std::vector<float>& kernel, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const qsizetype stride = image.bytesPerLine() / 4;
    const qsizetype step = horizontal ? 1 : stride;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    std::vector<float> source(static_cast<std::size_t>(4 * length));
    for (int line = 0; line < lines; ++line) {
        QRgb* const first = horizontal ? pixels + line * stride : pixels + line;
        for (int i = 0; i < length; ++i) {
            const QRgb value = first[i * step];
            float* channels = source.data() + 4 * static_cast<std::size_t>(i);
            channels[0] = static_cast<float>(qAlpha(value));
            channels[1] = static_cast<float>(qRed(value));
            channels[2] = static_cast<float>(qGreen(value));
            channels[3] = static_cast<float>(qBlue(value));
        }
        for (int i = 0; i < length; ++i) {
            const int low = std::max(0, i - radius);
            const int high = std::min(length - 1, i + radius);
            const float* weight = kernel.data() + (low - i + radius);
            const float* value = source.data() + 4 * static_cast<std::size_t>(low);
            float alpha = 0;
            float red = 0;
            float green = 0;
            float blue = 0;
            for (int j = low; j <= high; ++j, ++weight, value += 4) {
                alpha += value[0] * *weight;
                red += value[1] * *weight;
                green += value[2] * *weight;
                blue += value[3] * *weight;
            }
            // Rounding may lift a colour channel above its alpha; premultiplied pixels must
            // never hold that.
            const int a = toByte(alpha);
            first[i * step] = qRgba(std::min(toByte(red), a), std::min(toByte(green), a),
                                    std::min(toByte(blue), a), a);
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
