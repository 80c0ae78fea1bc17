#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <cstdint>
#include <string>

#include "card/CardBlur.h"
#include "card/CardEffects.h"

namespace lexmoor::testing {
namespace {

using app::card::SplitMix64;
namespace CardBlur = app::card::CardBlur;

enum class Fill { noise, edge, points };

// A premultiplied image drawn from `seed`: random pixels, a hard opaque edge beside faint
// stripes, or scattered points on transparency.
QImage filled(QSize size, Fill fill, std::uint64_t seed) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    SplitMix64 random(seed, 0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const std::uint64_t bits = random.next();
            const int alpha = static_cast<int>(bits & 0xFF);
            const auto channel = [&](int shift) {
                return static_cast<int>((bits >> shift) & 0xFF) * alpha / 255;
            };
            QRgb value = 0;
            switch (fill) {
                case Fill::noise:
                    value = qRgba(channel(8), channel(16), channel(24), alpha);
                    break;
                case Fill::edge:
                    value = x < size.width() / 2 ? qRgba(250, 120, 20, 255)
                            : y % 7 == 0         ? qRgba(40, 40, 0, 64)
                                                 : 0;
                    break;
                case Fill::points:
                    value = bits % 37 == 0 ? qRgba(channel(8), channel(16), channel(24), alpha) : 0;
                    break;
            }
            image.setPixel(x, y, value);
        }
    }
    return image;
}

struct BlurCase {
    const char* name;
    QSize size;
    double sigma;
    Fill fill;
    // The first 16 hex digits of the SHA-256 of the blurred pixels.
    const char* hash;
};

// The card's pictures, its exported PNG among them, are made of these blurs: a faster blur must
// give exactly the bytes these did, down to the order in which each pixel's taps are summed.
constexpr BlurCase kCases[] = {
    {"one pixel, its window cut on every side", {1, 1}, 2, Fill::noise, "6788f7b7835a22ce"},
    {"a row with the narrowest window", {9, 1}, 0.3, Fill::noise, "e04bbe77e05b1748"},
    {"a column", {1, 11}, 5, Fill::edge, "ba2063c8fe123815"},
    {"noise", {37, 23}, 1.2, Fill::noise, "b90c5a67d7c9455b"},
    {"noise at the card's coarse layers", {64, 40}, 1.5, Fill::noise, "afdd65fdbcf8e8a1"},
    {"an edge as the card's layers blur it", {120, 64}, 3, Fill::edge, "5e15b0bd197e6f43"},
    {"a large noisy layer", {300, 200}, 3, Fill::noise, "d5f0ef3f2ba36c11"},
    {"a window wider than the image", {50, 30}, 40, Fill::points, "a6bedce1e512d653"},
    {"the widest kernel, which fades a small layer out",
     {20, 12},
     1e6,
     Fill::points,
     "3dc463a76fc17060"},
};

TEST(CardBlurTest, EachBlurKeepsItsBytes) {
    std::uint64_t seed = 1;
    for (const BlurCase& blur : kCases) {
        SCOPED_TRACE(blur.name);
        QImage image = filled(blur.size, blur.fill, seed++);
        CardBlur::blur(image, blur.sigma);
        ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        const QByteArray hash = QCryptographicHash::hash(
            QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha256);
        EXPECT_EQ(hash.toHex().left(16).toStdString(), blur.hash);
    }
}

}  // namespace
}  // namespace lexmoor::testing
