#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <vector>

#include "model/CardAnimation.h"
#include "model/CardPalette.h"

class QPainter;

namespace lexmoor::app::card {

// The card's random numbers: one SplitMix64 stream per kind of particle, seeded from the
// writer's seed and the kind's salt, so one writer always gets the same picture.
class SplitMix64 {
  public:
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

    // A state of 0 would start the stream at its weakest point, so it starts at kGolden.
    SplitMix64(std::uint64_t seed, std::uint64_t salt);

    std::uint64_t state() const { return state_; }
    std::uint64_t next();
    // The top 53 bits of the next value, in [0, 1).
    double unit();

  private:
    std::uint64_t state_;
};

// The particle fields and aurora bands of the card's moving background, drawn with QPainter.
// Every picture is a pure function of style, palette, seed, time and size: the generators
// restart from the seed each frame, so only the time moves a particle. Positions are points
// from the top-left corner of a W × H area.
class CardEffects {
  public:
    CardEffects() = delete;

    static constexpr std::uint64_t kEmberSalt = 0xE3B;
    static constexpr std::uint64_t kWindSalt = 0x11EA;
    static constexpr std::uint64_t kSmokeSalt = 0x5A0C;
    static constexpr int kEmberCount = 80;
    static constexpr int kWindAttempts = 8;
    static constexpr int kSmokeCount = 16;
    static constexpr int kWindPoints = 19;
    static constexpr int kAuroraSamples = 61;

    // The glow colour is the palette's components; the highlight moves each 35 % to white.
    struct Colours {
        QColor glow;
        QColor highlight;
    };
    static Colours colours(CardPalette palette);

    // How fast embers climb (canvas heights a second, scaled) and how far they sway.
    struct Motion {
        double rise = 0;
        double drift = 0;
    };
    static Motion motion(CardAnimation style);

    struct Ember {
        QPointF centre;
        qreal radius = 0;
        // The highlight colour, else the glow colour.
        bool highlight = false;
        double alpha = 0;
        // The halo's layer blur; the halo is the ember's circle at 0.6 × alpha.
        qreal haloBlur() const { return 1.6 * radius; }
    };
    // One ember from its six unit values r1 to r6.
    static Ember ember(const std::array<double, 6>& r, Motion motion, double time, QSizeF size);
    static std::vector<Ember> embers(CardAnimation style, std::uint64_t seed, double time,
                                     QSizeF size);

    struct WindLine {
        // False when its fade is 0.12 or less: nothing is drawn.
        bool shown = false;
        double fade = 0;
        QPolygonF points;
        double opacity() const { return 0.5 * fade; }
        qreal width() const { return 1 + 1.6 * fade; }
    };
    static WindLine windLine(const std::array<double, 3>& r, double time, QSizeF size);
    // All eight attempts, shown or not (each takes its three values either way).
    static std::vector<WindLine> windLines(std::uint64_t seed, double time, QSizeF size);

    struct SmokePuff {
        QPointF centre;
        qreal radius = 0;
        static constexpr double kOpacity = 0.11;
        qreal blur() const { return 0.6 * radius; }
    };
    static SmokePuff smokePuff(const std::array<double, 5>& r, double time, QSizeF size);
    static std::vector<SmokePuff> smokePuffs(std::uint64_t seed, double time, QSizeF size);

    struct AuroraBand {
        // Upper points left to right, then lower points right to left.
        QPolygonF outline;
        // The centre line at each sample, as a fraction of H.
        std::array<double, kAuroraSamples> centre{};
        // Half the band's thickness, as a fraction of H.
        double halfThickness = 0;
        bool highlight = false;
        static constexpr qreal blurFraction = 0.08;
    };
    static std::array<AuroraBand, 3> auroraBands(double time, QSizeF size);
    // One band in its own blurred layer, as aurora() draws each.
    static void drawAuroraBand(QPainter& painter, const AuroraBand& band, const Colours& colours,
                               QSizeF size);

    // The particle field of a style: embers, then wind lines for heatDraft, smoke for smoke.
    static void draw(QPainter& painter, CardAnimation style, CardPalette palette,
                     std::uint64_t seed, double time, QSizeF size);
    // The three aurora bands; the seed is not used.
    static void aurora(QPainter& painter, CardPalette palette, std::uint64_t seed, double time,
                       QSizeF size);

    // Blurred sprites made since the process started (the sprite cache's misses).
    static int spriteSetCount();
};

}  // namespace lexmoor::app::card
