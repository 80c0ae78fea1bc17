#include "card/CardEffects.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <deque>
#include <numbers>
#include <tuple>

#include "card/CardBlur.h"

namespace lexmoor::app::card {

SplitMix64::SplitMix64(std::uint64_t seed, std::uint64_t salt) : state_(seed ^ salt) {
    if (state_ == 0) {
        state_ = kGolden;
    }
}

std::uint64_t SplitMix64::next() {
    state_ += kGolden;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double SplitMix64::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

namespace {

// The effects' own 2π, kept as the drawings have always used it.
constexpr double kTurn = 6.283;

double fract(double value) {
    return value - std::floor(value);
}

// A time that is not a number draws the first frame rather than nothing at all.
double usable(double time) {
    return std::isfinite(time) ? time : 0;
}

// No window is larger than this; beyond it the sprites would not fit in memory.
constexpr qreal kLargestSide = 16384;

bool drawable(QSizeF size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kLargestSide &&
           size.height() <= kLargestSide;
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

qreal deviceRatioOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

// A blurred disc: the circle of `radius` points in `colour`, blurred with σ = blur / 2, drawn at
// `scale` pixels a point. Its logical size is its pixel size / scale; the disc sits centred.
QImage blurredDisc(qreal radius, qreal blur, const QColor& colour, qreal scale) {
    const qreal sigma = blur / 2 * scale;
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 1;
    const int side = 2 * (static_cast<int>(std::ceil(radius * scale)) + margin);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const qreal centre = side / 2.0;
        painter.drawEllipse(QPointF(centre, centre), radius * scale, radius * scale);
    }
    CardBlur::blur(image, sigma);
    return image;
}

// Blurred sprites, made once per seed, palette, size and device pixel ratio and then drawn at
// each frame's opacity: the blur is by far the dearest part of a frame. Main thread only, as
// all painting.
struct SpriteSet {
    std::tuple<std::uint64_t, int, qint64, qint64, qint64> key;
    // Per ember, its halo at full opacity; pixels per point is the device ratio.
    std::vector<QImage> embers;
    qreal emberScale = 1;
    // Per smoke puff, made on first need (only the smoke style draws them).
    std::vector<QImage> smoke;
    std::vector<qreal> smokeScale;
};

int gSpriteSets = 0;
constexpr std::size_t kSpriteSetLimit = 4;

std::deque<SpriteSet>& spriteCache() {
    static std::deque<SpriteSet> cache;
    return cache;
}

qint64 quantised(qreal value) {
    return std::llround(value * 64);
}

SpriteSet& spritesFor(CardPalette palette, std::uint64_t seed, QSizeF size, qreal ratio) {
    const auto key = std::make_tuple(seed, static_cast<int>(palette), quantised(size.width()),
                                     quantised(size.height()), quantised(ratio));
    auto& cache = spriteCache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->key == key) {
            if (it != cache.begin()) {
                SpriteSet found = std::move(*it);
                cache.erase(it);
                cache.push_front(std::move(found));
            }
            return cache.front();
        }
    }
    if (cache.size() >= kSpriteSetLimit) {
        cache.pop_back();
    }
    ++gSpriteSets;
    SpriteSet set;
    set.key = key;
    set.emberScale = ratio;
    const CardEffects::Colours colours = CardEffects::colours(palette);
    // The time does not change radius or colour, so any frame's embers serve.
    for (const CardEffects::Ember& ember :
         CardEffects::embers(CardAnimation::embers, seed, 0, size)) {
        set.embers.push_back(blurredDisc(ember.radius, ember.haloBlur(),
                                         ember.highlight ? colours.highlight : colours.glow,
                                         ratio));
    }
    cache.push_front(std::move(set));
    return cache.front();
}

void drawSprite(QPainter& painter, const QImage& sprite, qreal scale, QPointF centre) {
    const QSizeF logical(sprite.width() / scale, sprite.height() / scale);
    painter.drawImage(QRectF(centre - QPointF(logical.width() / 2, logical.height() / 2), logical),
                      sprite);
}

void drawEmbers(QPainter& painter, CardAnimation style, CardPalette palette, std::uint64_t seed,
                double time, QSizeF size) {
    const CardEffects::Colours colours = CardEffects::colours(palette);
    SpriteSet& sprites = spritesFor(palette, seed, size, deviceRatioOf(painter));
    const std::vector<CardEffects::Ember> embers = CardEffects::embers(style, seed, time, size);
    const qreal opacity = painter.opacity();
    for (std::size_t i = 0; i < embers.size(); ++i) {
        const CardEffects::Ember& ember = embers[i];
        painter.setOpacity(opacity * std::clamp(0.6 * ember.alpha, 0.0, 1.0));
        drawSprite(painter, sprites.embers[i], sprites.emberScale, ember.centre);
        painter.setOpacity(opacity);
        painter.setBrush(
            withOpacity(ember.highlight ? colours.highlight : colours.glow, ember.alpha));
        painter.drawEllipse(ember.centre, ember.radius, ember.radius);
    }
}

// The wind lines' blur is sampled with σ spanning a pixel and a half rather than three: lines
// this soft look the same, and their eight layers a frame cost about a quarter as much.
constexpr qreal kWindPixelsPerSigma = 1.5;

void drawWindLines(QPainter& painter, CardPalette palette, std::uint64_t seed, double time,
                   QSizeF size) {
    const QColor highlight = CardEffects::colours(palette).highlight;
    const qreal blur = 0.02 * size.height();
    for (const CardEffects::WindLine& line : CardEffects::windLines(seed, time, size)) {
        if (!line.shown) {
            continue;
        }
        QPainterPath path;
        path.addPolygon(line.points);
        QPen pen(withOpacity(highlight, line.opacity()), line.width(), Qt::SolidLine, Qt::RoundCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        const qreal half = line.width() / 2;
        CardBlur::paintBlurredLayer(
            painter, line.points.boundingRect().adjusted(-half, -half, half, half), blur,
            [&](QPainter& layer) {
                layer.setPen(pen);
                layer.setBrush(Qt::NoBrush);
                layer.drawPath(path);
            },
            kWindPixelsPerSigma);
    }
}

void drawSmoke(QPainter& painter, CardPalette palette, std::uint64_t seed, double time,
               QSizeF size) {
    const QColor highlight = CardEffects::colours(palette).highlight;
    SpriteSet& sprites = spritesFor(palette, seed, size, deviceRatioOf(painter));
    const std::vector<CardEffects::SmokePuff> puffs = CardEffects::smokePuffs(seed, time, size);
    if (sprites.smoke.empty()) {
        // Heavily blurred, so coarse sprites look the same and stay small: all at the scale the
        // least blurred puff needs.
        qreal scale = 0;
        for (const CardEffects::SmokePuff& puff : puffs) {
            scale = std::max(scale, CardBlur::layerScale(puff.blur(), sprites.emberScale));
        }
        for (const CardEffects::SmokePuff& puff : puffs) {
            sprites.smoke.push_back(blurredDisc(puff.radius, puff.blur(), highlight, scale));
            sprites.smokeScale.push_back(scale);
        }
    }
    // The puffs go over each other into one coarse layer, which is scaled up once: source-over
    // composes the same way in either order of grouping, and scaling each large puff up on its
    // own costs several times more.
    const qreal scale = sprites.smokeScale.front();
    QImage layer(static_cast<int>(std::ceil(size.width() * scale)),
                 static_cast<int>(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        layerPainter.scale(scale, scale);
        layerPainter.setOpacity(CardEffects::SmokePuff::kOpacity);
        for (std::size_t i = 0; i < puffs.size(); ++i) {
            drawSprite(layerPainter, sprites.smoke[i], scale, puffs[i].centre);
        }
    }
    painter.drawImage(QRectF(0, 0, layer.width() / scale, layer.height() / scale), layer);
}

}  // namespace

CardEffects::Colours CardEffects::colours(CardPalette palette) {
    const ColorComponents c = components(palette);
    auto lift = [](double value) { return static_cast<float>(value + (1 - value) * 0.35); };
    return {QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                             static_cast<float>(c.blue)),
            QColor::fromRgbF(lift(c.red), lift(c.green), lift(c.blue))};
}

CardEffects::Motion CardEffects::motion(CardAnimation style) {
    switch (style) {
        case CardAnimation::embers:
            return {1.0, 1};
        case CardAnimation::heatDraft:
            return {2.8, 1};
        case CardAnimation::heatHaze:
            return {0.4, 1};
        case CardAnimation::smoke:
            return {0.5, 1};
        case CardAnimation::aurora:
            return {0.7, 1};
        case CardAnimation::none:
            return {0.0, 0};
    }
    return {1.0, 1};
}

CardEffects::Ember CardEffects::ember(const std::array<double, 6>& r, Motion motion, double time,
                                      QSizeF size) {
    time = usable(time);
    const double phase = kTurn * r[3];
    const double speed = (0.02 + 0.05 * r[2]) * motion.rise;
    const double y = fract(r[1] - time * speed);
    const double sway = motion.drift * 0.02 * std::sin(0.6 * time + phase);
    const double x = r[0] + sway;
    Ember ember;
    ember.radius = 0.8 + 2.4 * r[4];
    ember.highlight = r[5] > 0.5;
    ember.alpha = (0.28 + 0.55 * r[5]) * (0.55 + 0.45 * std::sin(2.2 * time + phase));
    ember.centre = QPointF(x * size.width(), y * size.height());
    return ember;
}

std::vector<CardEffects::Ember> CardEffects::embers(CardAnimation style, std::uint64_t seed,
                                                    double time, QSizeF size) {
    SplitMix64 generator(seed, kEmberSalt);
    const Motion factors = motion(style);
    std::vector<Ember> result;
    result.reserve(kEmberCount);
    for (int k = 0; k < kEmberCount; ++k) {
        std::array<double, 6> r{};
        for (double& value : r) {
            value = generator.unit();
        }
        result.push_back(ember(r, factors, time, size));
    }
    return result;
}

CardEffects::WindLine CardEffects::windLine(const std::array<double, 3>& r, double time,
                                            QSizeF size) {
    time = usable(time);
    const double phase = kTurn * r[1];
    const double period = 3.5 + 5 * r[2];
    const double p = fract(time / period + phase);
    WindLine line;
    line.fade = std::sin(std::numbers::pi * p);
    line.shown = line.fade > 0.12;
    if (!line.shown) {
        return line;
    }
    const double base = 1.08 - 0.95 * p;
    line.points.reserve(kWindPoints);
    for (int j = 0; j < kWindPoints; ++j) {
        const double s = j / 18.0;
        line.points.append(
            QPointF((r[0] + 0.04 * std::sin(5 * s + phase + 0.9 * time)) * size.width(),
                    (base - 0.3 * s) * size.height()));
    }
    return line;
}

std::vector<CardEffects::WindLine> CardEffects::windLines(std::uint64_t seed, double time,
                                                          QSizeF size) {
    SplitMix64 generator(seed, kWindSalt);
    std::vector<WindLine> result;
    result.reserve(kWindAttempts);
    for (int k = 0; k < kWindAttempts; ++k) {
        std::array<double, 3> r{};
        for (double& value : r) {
            value = generator.unit();
        }
        result.push_back(windLine(r, time, size));
    }
    return result;
}

CardEffects::SmokePuff CardEffects::smokePuff(const std::array<double, 5>& r, double time,
                                              QSizeF size) {
    time = usable(time);
    const double speed = 0.012 + 0.02 * r[1];
    const double phase = kTurn * r[3];
    SmokePuff puff;
    puff.radius = (0.08 + 0.14 * r[2]) * size.height();
    puff.centre = QPointF((r[0] + 0.05 * std::sin(phase + 0.4 * time)) * size.width(),
                          fract(r[4] - speed * time) * size.height());
    return puff;
}

std::vector<CardEffects::SmokePuff> CardEffects::smokePuffs(std::uint64_t seed, double time,
                                                            QSizeF size) {
    SplitMix64 generator(seed, kSmokeSalt);
    std::vector<SmokePuff> result;
    result.reserve(kSmokeCount);
    for (int k = 0; k < kSmokeCount; ++k) {
        std::array<double, 5> r{};
        for (double& value : r) {
            value = generator.unit();
        }
        result.push_back(smokePuff(r, time, size));
    }
    return result;
}

std::array<CardEffects::AuroraBand, 3> CardEffects::auroraBands(double time, QSizeF size) {
    time = usable(time);
    std::array<AuroraBand, 3> bands;
    for (int i = 0; i < 3; ++i) {
        AuroraBand& band = bands[static_cast<std::size_t>(i)];
        band.highlight = i != 1;
        const double base = 0.2 + 0.22 * i;
        band.halfThickness = 0.5 * (0.16 + 0.05 * std::sin(0.2 * time + i));
        QPolygonF lower;
        band.outline.reserve(2 * kAuroraSamples);
        lower.reserve(kAuroraSamples);
        for (int j = 0; j < kAuroraSamples; ++j) {
            const double x = j / 60.0;
            const double c = base + 0.06 * std::sin(x * kTurn * 0.8 + 0.3 * time + i);
            band.centre[static_cast<std::size_t>(j)] = c;
            band.outline.append(
                QPointF(x * size.width(), (c - band.halfThickness) * size.height()));
            lower.append(QPointF(x * size.width(), (c + band.halfThickness) * size.height()));
        }
        for (auto it = lower.crbegin(); it != lower.crend(); ++it) {
            band.outline.append(*it);
        }
    }
    return bands;
}

void CardEffects::draw(QPainter& painter, CardAnimation style, CardPalette palette,
                       std::uint64_t seed, double time, QSizeF size) {
    if (!drawable(size)) {
        return;
    }
    time = usable(time);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    drawEmbers(painter, style, palette, seed, time, size);
    if (style == CardAnimation::heatDraft) {
        drawWindLines(painter, palette, seed, time, size);
    } else if (style == CardAnimation::smoke) {
        drawSmoke(painter, palette, seed, time, size);
    }
    painter.restore();
}

void CardEffects::aurora(QPainter& painter, CardPalette palette, std::uint64_t /*seed*/,
                         double time, QSizeF size) {
    if (!drawable(size)) {
        return;
    }
    const Colours colours = CardEffects::colours(palette);
    for (const AuroraBand& band : auroraBands(time, size)) {
        drawAuroraBand(painter, band, colours, size);
    }
}

void CardEffects::drawAuroraBand(QPainter& painter, const AuroraBand& band, const Colours& colours,
                                 QSizeF size) {
    const QColor colour = band.highlight ? colours.highlight : colours.glow;
    QLinearGradient gradient(QPointF(0, size.height() / 2),
                             QPointF(size.width(), size.height() / 2));
    gradient.setColorAt(0, withOpacity(colour, 0.04));
    gradient.setColorAt(0.5, withOpacity(colour, 0.32));
    gradient.setColorAt(1, withOpacity(colour, 0.04));
    CardBlur::paintBlurredLayer(painter, band.outline.boundingRect(),
                                AuroraBand::blurFraction * size.height(), [&](QPainter& layer) {
                                    layer.setPen(Qt::NoPen);
                                    layer.setBrush(gradient);
                                    layer.drawPolygon(band.outline);
                                });
}

int CardEffects::spriteSetCount() {
    return gSpriteSets;
}

}  // namespace lexmoor::app::card
