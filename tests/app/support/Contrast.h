#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// How readable text and symbols are against what they are drawn on, by the WCAG 2 measure:
// 4.5:1 for text, 3:1 for large text and symbols. Written apart from the interface's own
// luminance helper, so the measure does not agree with the code merely by sharing it.
namespace lexmoor::testing {

// WCAG relative luminance of an opaque sRGB colour: 0 for black, 1 for white.
inline double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
inline double contrastRatio(const QColor& one, const QColor& two) {
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(two);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// `colour` (with its alpha) laid over the opaque `ground`: what the eye sees.
inline QColor over(const QColor& colour, const QColor& ground) {
    const double alpha = colour.alphaF();
    const auto mix = [alpha](double top, double bottom) {
        return top * alpha + bottom * (1 - alpha);
    };
    return QColor::fromRgbF(static_cast<float>(mix(colour.redF(), ground.redF())),
                            static_cast<float>(mix(colour.greenF(), ground.greenF())),
                            static_cast<float>(mix(colour.blueF(), ground.blueF())));
}

// The pixel of `area` in `image` least like `ground`: the ink of text or a symbol drawn over it
// (antialiased edges lie between the two, so the farthest pixel is the ink itself).
inline QColor inkIn(const QImage& image, const QRect& area, const QColor& ground) {
    QColor ink = ground;
    int farthest = -1;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - ground.red()) +
                                 std::abs(pixel.green() - ground.green()) +
                                 std::abs(pixel.blue() - ground.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    }
    return ink;
}

// The colour most pixels of `area` in `image` have: the ground that text and marks stand on.
inline QColor mostCommonColour(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor(most);
}

}  // namespace lexmoor::testing
