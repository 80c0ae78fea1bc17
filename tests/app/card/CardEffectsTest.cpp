#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/QtTestApplication.h"
#include "app/card/CardTestSupport.h"
#include "app/support/Grab.h"
#include "card/CardEffects.h"
#include "card/SliceDistortion.h"
#include "model/EnumTable.h"

namespace lexmoor::testing {
namespace {

using app::card::CardEffects;
using app::card::SliceDistortion;
using app::card::SplitMix64;

struct StreamVector {
    std::uint64_t seed;
    std::uint64_t salt;
    std::uint64_t start;
    std::array<std::uint64_t, 6> next;
    std::array<double, 6> unit;
};

// Computed by splitmix64_vectors.py beside this file, independently of the generator.
constexpr StreamVector kStreams[] = {
#include "app/card/SplitMix64Vectors.inc"
};

TEST(SplitMix64Test, MatchesTheIndependentlyComputedStreams) {
    for (const StreamVector& vector : kStreams) {
        SCOPED_TRACE(std::to_string(vector.seed) + " salt " + std::to_string(vector.salt));
        SplitMix64 values(vector.seed, vector.salt);
        SplitMix64 units(vector.seed, vector.salt);
        EXPECT_EQ(values.state(), vector.start);
        for (std::size_t i = 0; i < vector.next.size(); ++i) {
            EXPECT_EQ(values.next(), vector.next[i]) << i;
            EXPECT_EQ(units.unit(), vector.unit[i]) << i;
        }
    }
}

TEST(SplitMix64Test, ASeedEqualToItsSaltStartsAtTheGoldenGamma) {
    EXPECT_EQ(SplitMix64(3643, CardEffects::kEmberSalt).state(), SplitMix64::kGolden);
    EXPECT_EQ(SplitMix64(4586, CardEffects::kWindSalt).state(), SplitMix64::kGolden);
    EXPECT_EQ(SplitMix64(23052, CardEffects::kSmokeSalt).state(), SplitMix64::kGolden);
    EXPECT_EQ(SplitMix64(3643, CardEffects::kWindSalt).state(), 3643u ^ 0x11EAu);
}

constexpr QSize kCard(380, 220);

QImage effects(CardAnimation style, std::uint64_t seed, double time, qreal scale,
               CardPalette palette = CardPalette::ember) {
    return renderAt(kCard, scale, [&](QPainter& painter) {
        if (style == CardAnimation::aurora) {
            CardEffects::aurora(painter, palette, seed, time, QSizeF(kCard));
        }
        CardEffects::draw(painter, style, palette, seed, time, QSizeF(kCard));
    });
}

TEST(CardEffectsTest, EveryStyleDrawsTheSamePictureTwiceAndAnotherSeedChangesIt) {
    qtTestApplication();
    for (const auto& entry : EnumTable<CardAnimation>::entries) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(entry.raw) + " at scale " + std::to_string(scale));
            const QImage first = effects(entry.value, 24301, 2.5, scale);
            EXPECT_EQ(first, effects(entry.value, 24301, 2.5, scale));
            EXPECT_NE(first, effects(entry.value, 24302, 2.5, scale));
            saveArtifact(overDark(first),
                         QStringLiteral("card-effects-%1-x%2")
                             .arg(QString::fromLatin1(entry.raw.data(), entry.raw.size()))
                             .arg(static_cast<int>(scale)));
        }
    }
    saveArtifact(overDark(effects(CardAnimation::smoke, 24301, 2.5, 1, CardPalette::ocean)),
                 QStringLiteral("card-effects-smoke-ocean-x1"));
}

std::array<double, 6> emberValues(SplitMix64& generator) {
    std::array<double, 6> r{};
    for (double& value : r) {
        value = generator.unit();
    }
    return r;
}

TEST(CardEffectsTest, AtTimeZeroEachEmberSitsWhereItsValuesPutIt) {
    const QSizeF size(kCard);
    SplitMix64 generator(987654321, CardEffects::kEmberSalt);
    const auto embers = CardEffects::embers(CardAnimation::embers, 987654321, 0, size);
    ASSERT_EQ(embers.size(), 80u);
    for (std::size_t k = 0; k < embers.size(); ++k) {
        const std::array<double, 6> r = emberValues(generator);
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(embers[k].centre.x(),
                         (r[0] + 0.02 * std::sin(6.283 * r[3])) * size.width());
        EXPECT_DOUBLE_EQ(embers[k].centre.y(), r[1] * size.height());
        EXPECT_DOUBLE_EQ(embers[k].radius, 0.8 + 2.4 * r[4]);
        EXPECT_EQ(embers[k].highlight, r[5] > 0.5);
    }
}

TEST(CardEffectsTest, AnEmberOfExactlyHalfTakesTheGlowColour) {
    const CardEffects::Motion motion = CardEffects::motion(CardAnimation::embers);
    EXPECT_FALSE(
        CardEffects::ember({0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, motion, 0, QSizeF(kCard)).highlight);
    EXPECT_TRUE(CardEffects::ember({0.5, 0.5, 0.5, 0.5, 0.5, 0.5000001}, motion, 0, QSizeF(kCard))
                    .highlight);
    const CardEffects::Colours colours = CardEffects::colours(CardPalette::ember);
    EXPECT_NEAR(colours.highlight.redF(), 0.9545, 1e-4);
    EXPECT_NEAR(colours.highlight.greenF(), 0.5645, 1e-4);
    EXPECT_NEAR(colours.highlight.blueF(), 0.4475, 1e-4);
}

// The ember whose centre no other ember's glow reaches, so a probe there reads only it.
std::size_t loneEmber(const std::vector<CardEffects::Ember>& embers) {
    std::size_t best = 0;
    double bestGap = -1;
    for (std::size_t k = 0; k < embers.size(); ++k) {
        double gap = 1e9;
        for (std::size_t j = 0; j < embers.size(); ++j) {
            if (j != k) {
                const QPointF d = embers[j].centre - embers[k].centre;
                gap = std::min(gap, std::hypot(d.x(), d.y()) - 4 * embers[j].radius);
            }
        }
        if (gap > bestGap && embers[k].centre.x() > 4 && embers[k].centre.x() < kCard.width() - 4) {
            bestGap = gap;
            best = k;
        }
    }
    return best;
}

TEST(CardEffectsTest, StillEmbersKeepTheirPlaceWhileTheirBrightnessChanges) {
    qtTestApplication();
    const auto start = CardEffects::embers(CardAnimation::none, 77, 0, QSizeF(kCard));
    const auto later = CardEffects::embers(CardAnimation::none, 77, 5, QSizeF(kCard));
    for (std::size_t k = 0; k < start.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(start[k].centre, later[k].centre);
    }
    const std::size_t k = loneEmber(start);
    ASSERT_NE(start[k].alpha, later[k].alpha);
    for (const qreal scale : {1.0, 2.0}) {
        const QImage atStart = effects(CardAnimation::none, 77, 0, scale);
        const QImage atFive = effects(CardAnimation::none, 77, 5, scale);
        const QPointF at = start[k].centre;
        const int before = alphaAtPoint(atStart, at.x(), at.y());
        const int after = alphaAtPoint(atFive, at.x(), at.y());
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
        EXPECT_EQ(before < after, start[k].alpha < later[k].alpha) << before << " " << after;
        // A moving style would have carried it away by then.
        EXPECT_NE(CardEffects::embers(CardAnimation::embers, 77, 5, QSizeF(kCard))[k].centre, at);
    }
}

TEST(CardEffectsTest, AWindLineThatHasFadedDrawsNothing) {
    const double cut = std::asin(0.12) / M_PI;  // the phase at which fade is 0.12
    struct Case {
        const char* name;
        double p;
        bool shown;
    };
    const Case cases[] = {
        {"entering", 0.0, false},
        {"just below the cut", cut - 1e-4, false},
        {"just above the cut", cut + 1e-4, true},
        {"half way", 0.5, true},
        {"leaving", 1 - cut + 1e-4, false},
    };
    const QSizeF size(kCard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // r2 = 0 (no phase), r3 = 0 (a period of 3.5 s): p is time / 3.5.
        const CardEffects::WindLine line = CardEffects::windLine({0.3, 0, 0}, c.p * 3.5, size);
        EXPECT_NEAR(line.fade, std::sin(M_PI * c.p), 1e-12);
        EXPECT_EQ(line.shown, c.shown);
        EXPECT_EQ(line.points.size(), c.shown ? 19 : 0);
        if (c.shown) {
            EXPECT_NEAR(line.points.front().y(), (1.08 - 0.95 * c.p) * size.height(), 1e-9);
            EXPECT_NEAR(line.points.back().y(), (1.08 - 0.95 * c.p - 0.3) * size.height(), 1e-9);
        }
    }
}

TEST(CardEffectsTest, AHiddenWindLineStillTakesItsValues) {
    const QSizeF size(kCard);
    // A moment at which an early attempt is hidden and a later one shown.
    double time = 0;
    std::vector<CardEffects::WindLine> lines;
    for (; time < 60; time += 0.05) {
        lines = CardEffects::windLines(5150, time, size);
        if (!lines[0].shown && std::any_of(lines.begin() + 1, lines.end(),
                                           [](const auto& line) { return line.shown; })) {
            break;
        }
    }
    ASSERT_LT(time, 60);
    SplitMix64 generator(5150, CardEffects::kWindSalt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::array<double, 3> r{generator.unit(), generator.unit(), generator.unit()};
        const CardEffects::WindLine expected = CardEffects::windLine(r, time, size);
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].shown, expected.shown);
        EXPECT_EQ(lines[i].points, expected.points);
    }
}

TEST(CardEffectsTest, EachAuroraBandIsBrightestOnItsCentreLine) {
    qtTestApplication();
    const QSize size(400, 300);
    const CardEffects::Colours colours = CardEffects::colours(CardPalette::violet);
    for (const double time : {0.0, 7.5}) {
        const auto bands = CardEffects::auroraBands(time, QSizeF(size));
        for (int i = 0; i < 3; ++i) {
            const auto& band = bands[static_cast<std::size_t>(i)];
            // Each band is its own blurred layer; the three overlap, so each is probed alone.
            const QImage image = renderAt(size, 1, [&](QPainter& painter) {
                CardEffects::drawAuroraBand(painter, band, colours, QSizeF(size));
            });
            for (const int j : {15, 30, 45}) {
                SCOPED_TRACE(QStringLiteral("time %1 band %2 sample %3")
                                 .arg(time)
                                 .arg(i)
                                 .arg(j)
                                 .toStdString());
                const double x = j / 60.0;
                const double centre = band.centre[static_cast<std::size_t>(j)];
                EXPECT_NEAR(centre,
                            0.2 + 0.22 * i + 0.06 * std::sin(x * 6.283 * 0.8 + 0.3 * time + i),
                            1e-12);
                const qreal column = x * size.width();
                const int peak = alphaAtPoint(image, column, centre * size.height());
                EXPECT_GT(peak, 0);
                for (double dy = -0.15; dy <= 0.15; dy += 0.01) {
                    if (centre + dy < 0 || centre + dy >= 1) {
                        continue;
                    }
                    EXPECT_GE(peak + 1, alphaAtPoint(image, column, (centre + dy) * size.height()))
                        << dy;
                }
                const double edge = band.halfThickness;
                EXPECT_GT(peak, alphaAtPoint(image, column, (centre - edge) * size.height()) + 2);
                EXPECT_GT(peak, alphaAtPoint(image, column, (centre + edge) * size.height()) + 2);
            }
        }
        saveArtifact(overDark(renderAt(size, 1,
                                       [&](QPainter& painter) {
                                           CardEffects::aurora(painter, CardPalette::violet, 0,
                                                               time, QSizeF(size));
                                       })),
                     QStringLiteral("card-aurora-t%1").arg(time));
    }
}

TEST(SliceDistortionTest, SlicesAreEvenBandsOneTallerMovedByTheirWave) {
    const double time = 0.3;
    const double amplitude = 6;
    const double wavelength = 56;
    const double speed = 5;
    const auto slices =
        SliceDistortion::slices(QSizeF(300, 480), time, amplitude, wavelength, speed);
    ASSERT_EQ(slices.size(), 24u);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slices[i].mask, QRectF(0, 20.0 * i, 300, 21));
        EXPECT_DOUBLE_EQ(slices[i].shift,
                         std::sin(time * speed + 20.0 * i / wavelength * 2 * M_PI) * amplitude);
    }
    EXPECT_DOUBLE_EQ(slices[0].shift, std::sin(time * speed) * amplitude);
    EXPECT_TRUE(SliceDistortion::slices(QSizeF(300, 480), time, 6, 56, 5, 0).empty());
    // A wavelength of 0 keeps every band at the time's shift instead of shifting by NaN.
    for (const auto& slice : SliceDistortion::slices(QSizeF(300, 480), time, 6, 0, 5)) {
        EXPECT_DOUBLE_EQ(slice.shift, std::sin(time * speed) * amplitude);
    }
}

TEST(SliceDistortionTest, EachBandShowsItsStripeOfTheContentMoved) {
    qtTestApplication();
    const QSize size(120, 480);
    const double time = 0.3;
    // A one-point column at x = 50: each band shows it at 50 + its shift.
    const SliceDistortion::Content content = [](QPainter& painter, const QSizeF& area, double) {
        painter.fillRect(QRectF(50, 0, 1, area.height()), Qt::white);
    };
    for (const qreal scale : {1.0, 2.0}) {
        const QImage image = renderAt(size, scale, [&](QPainter& painter) {
            SliceDistortion::paint(painter, QSizeF(size), time, 6, 56, 5, content);
        });
        const auto slices = SliceDistortion::slices(QSizeF(size), time, 6, 56, 5);
        for (std::size_t i = 0; i < slices.size(); ++i) {
            SCOPED_TRACE(i);
            const qreal row = slices[i].mask.top() + 10;
            const qreal column = 50 + slices[i].shift + 0.5;
            EXPECT_GT(alphaAtPoint(image, column, row), 100);
            EXPECT_EQ(alphaAtPoint(image, column + 3, row), 0);
            EXPECT_EQ(alphaAtPoint(image, column - 3, row), 0);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
