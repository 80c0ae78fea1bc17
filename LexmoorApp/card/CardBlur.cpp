#include "card/CardBlur.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// A pixel's four premultiplied channels as one 16-byte vector (a GCC and Clang extension that
// needs no target headers): each tap of the blur is then one multiply and one add for all four,
// and each lane does exactly the arithmetic a lone float would, so the bytes are those of the
// plain per-channel sums. That holds only while the multiply and the add stay apart: our targets
// build with -ffp-contract=off, so a build with FMA enabled does not fuse them either.
using Pixel = float __attribute__((vector_size(16)));
using PixelBytes = std::uint8_t __attribute__((vector_size(4)));
using PixelInts = std::int32_t __attribute__((vector_size(16)));
using PixelShorts = std::int16_t __attribute__((vector_size(8)));

// The lanes follow the bytes of a QRgb in memory, blue first: alpha is the last lane on the
// little-endian machines the app runs on.
static_assert(std::endian::native == std::endian::little);
constexpr int kAlphaLane = 3;

// Lines blurred side by side: their sums are independent, so the processor overlaps them instead
// of waiting on one chain of additions, and they share each tap's weight and window.
constexpr int kBundle = 8;

// Widens the bytes by interleaving them with zeros, which GCC makes two unpacks on any x86-64;
// a plain conversion of the four bytes goes through a general register per channel.
Pixel toPixel(QRgb value) {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Shorts = std::int16_t __attribute__((vector_size(16)));
    const PixelInts word{static_cast<std::int32_t>(value), 0, 0, 0};
    const Bytes asShorts = __builtin_shufflevector(Bytes(word), Bytes{}, 0, 16, 1, 17, 2, 18, 3, 19,
                                                   4, 20, 5, 21, 6, 22, 7, 23);
    const Shorts asInts =
        __builtin_shufflevector(Shorts(asShorts), Shorts{}, 0, 8, 1, 9, 2, 10, 3, 11);
    return __builtin_convertvector(PixelInts(asInts), Pixel);
}

// Sums back to bytes, rounded half up (the sums are never negative). Colours are capped at
// alpha before rounding, which gives the same byte as capping after it because rounding never
// reverses an order: rounding may lift a colour channel above its alpha, and premultiplied
// pixels must never hold that.
QRgb toRgb(Pixel sum) {
    const Pixel zero{};
    const Pixel top = zero + 255.0F;
    const Pixel alpha = zero + sum[kAlphaLane];
    Pixel value = sum < alpha ? sum : alpha;
    value = value > zero ? value : zero;
    value = value < top ? value : top;
    const PixelInts rounded = __builtin_convertvector(value + 0.5F, PixelInts);
    const PixelBytes bytes =
        __builtin_convertvector(__builtin_convertvector(rounded, PixelShorts), PixelBytes);
    QRgb result;
    std::memcpy(&result, &bytes, sizeof result);
    return result;
}

// One pass along rows (`horizontal`) or columns. It runs on every frame of the moving card: a
// bundle of lines is copied once into floats, interleaved so a position's pixels of every line
// sit together, and each output sums its window straight from that copy, tap by tap from the
// window's start as ever. `source` holds kBundle pixels per position of a line.
void pass(QImage& image, const std::vector<float>& kernel, int radius, bool horizontal,
          std::vector<Pixel>& source) {
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    const qsizetype lineStep = horizontal ? stride : 1;
    const qsizetype step = horizontal ? 1 : stride;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    for (int line = 0; line < lines; line += kBundle) {
        const int count = std::min(kBundle, lines - line);
        QRgb* const first = pixels + line * lineStep;
        for (int i = 0; i < length; ++i) {
            Pixel* const slot = source.data() + kBundle * static_cast<std::size_t>(i);
            for (int k = 0; k < count; ++k) {
                slot[k] = toPixel(first[k * lineStep + i * step]);
            }
            // The last bundle's missing lines are summed too, harmlessly, and never stored.
            std::fill(slot + count, slot + kBundle, Pixel{});
        }
        for (int i = 0; i < length; ++i) {
            const int low = std::max(0, i - radius);
            const int high = std::min(length - 1, i + radius);
            const float* weight = kernel.data() + (low - i + radius);
            const Pixel* value = source.data() + kBundle * static_cast<std::size_t>(low);
            Pixel sums[kBundle] = {};
            for (int j = low; j <= high; ++j, ++weight, value += kBundle) {
#pragma GCC unroll kBundle
                for (int k = 0; k < kBundle; ++k) {
                    sums[k] += value[k] * *weight;
                }
            }
            for (int k = 0; k < count; ++k) {
                first[k * lineStep + i * step] = toRgb(sums[k]);
            }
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
    std::vector<Pixel> source(kBundle *
                              static_cast<std::size_t>(std::max(image.width(), image.height())));
    pass(image, kernel, radius, true, source);
    pass(image, kernel, radius, false, source);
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
