#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "card/CardEffects.h"
#include "card/SliceDistortion.h"
#include "card/WriterCardView.h"
#include "card/WriterDNAView.h"
#include "card/WritingSigilView.h"
#include "design/Theme.h"
#include "model/EnumTable.h"

namespace lexmoor::bench {
namespace {

using app::card::CardEffects;
using app::card::SliceDistortion;
using app::card::WriterDNAView;
using app::card::WritingSigilView;

// The card at its export size, on a screen of scale 2, and the frame a 30 fps effect has.
constexpr QSizeF kCard(760, 440);
constexpr qreal kScale = 2;
constexpr double kBudgetSeconds = 0.033;
constexpr qreal kBleed = 24;

WritingSigil benchSigil() {
    WritingSigil sigil;
    for (int i = 0; i < 7; ++i) {
        sigil.weekdayRings.push_back(0.15 * i);
        sigil.weekdayWords.push_back(1000 * i);
    }
    for (int h = 0; h < 24; ++h) {
        sigil.hourSpokes.push_back(std::fmod(h * 0.37, 1.0));
        sigil.hourWords.push_back(100 * h);
    }
    for (int i = 0; i < 14; ++i) {
        sigil.recentDays.push_back({Date(1741608000.0 + i * 86400.0), i % 3 == 0 ? 0 : 500});
    }
    sigil.coreFraction = 0.6;
    sigil.hue = 0.4;
    sigil.seed = 0x5EED;
    return sigil;
}

std::vector<QColor> sigilColours(CardPalette palette) {
    const auto colours = app::design::sigilColors(palette);
    return {colours.begin(), colours.end()};
}

// The card's background, layer by layer, over an area 24 points larger on each side.
void paintBackground(QPainter& painter, const QSizeF& area, double time, CardAnimation style,
                     CardPalette palette, const WritingSigil& sigil) {
    const CardEffects::Colours colours = CardEffects::colours(palette);
    const ColorComponents c = components(palette);
    QLinearGradient ground(QPointF(0, 0), QPointF(area.width(), area.height()));
    ground.setColorAt(0, app::design::Theme::charcoal());
    ground.setColorAt(
        1, QColor::fromRgbF(static_cast<float>(c.red * 0.5), static_cast<float>(c.green * 0.32),
                            static_cast<float>(c.blue * 0.28)));
    painter.fillRect(QRectF(QPointF(0, 0), area), ground);
    QColor glow = colours.glow;
    glow.setAlphaF(0.35f);
    QRadialGradient topTrailing(QPointF(area.width(), 0), 420);
    topTrailing.setColorAt(0, glow);
    topTrailing.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(QPointF(0, 0), area), topTrailing);
    QColor highlight = colours.highlight;
    highlight.setAlphaF(0.12f);
    QRadialGradient bottomLeading(QPointF(0, area.height()), 360);
    bottomLeading.setColorAt(0, highlight);
    bottomLeading.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(QPointF(0, 0), area), bottomLeading);

    painter.save();
    painter.setOpacity(style == CardAnimation::heatHaze ? 0.34 : 0.18);
    painter.translate(area.width() / 2, area.height() / 2);
    painter.rotate(6);
    painter.translate(-300 + 210, -300 + 80);
    WritingSigilView::paint(painter, QRectF(0, 0, 600, 600), sigil, sigilColours(palette), false,
                            std::nullopt, {}, QTimeZone::utc());
    painter.restore();

    if (style == CardAnimation::aurora) {
        CardEffects::aurora(painter, palette, sigil.seed, time, area);
    }
    CardEffects::draw(painter, style, palette, sigil.seed, time, area);
    QColor bottom = colours.glow;
    bottom.setAlphaF(0.18f);
    QLinearGradient fade(QPointF(0, area.height() / 2), QPointF(0, area.height()));
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(1, bottom);
    painter.fillRect(QRectF(QPointF(0, 0), area), fade);
}

QImage frameImage(QSizeF size) {
    QImage frame(static_cast<int>(size.width() * kScale), static_cast<int>(size.height() * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(kScale);
    return frame;
}

// Runs `draw` once per iteration at successive 30 fps moments and reports the mean frame as a
// share of the 33 ms a frame may take.
template <class Draw>
void measure(benchmark::State& state, QSizeF size, Draw&& draw) {
    QImage frame = frameImage(size);
    double time = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            draw(painter, time);
        }
        benchmark::DoNotOptimize(frame.constBits());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        time += 1.0 / 30;
    }
    if (state.iterations() > 0) {
        state.counters["budget_share"] =
            seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
    }
}

void BM_CardBackground(benchmark::State& state, CardAnimation style) {
    const WritingSigil sigil = benchSigil();
    const QSizeF area(kCard.width() + 2 * kBleed, kCard.height() + 2 * kBleed);
    measure(state, kCard, [&](QPainter& painter, double time) {
        painter.setClipRect(QRectF(QPointF(0, 0), kCard));
        painter.translate(-kBleed, -kBleed);
        const auto layers = [&](QPainter& target, const QSizeF& size, double at) {
            paintBackground(target, size, at, style, CardPalette::ember, sigil);
        };
        if (style == CardAnimation::heatHaze) {
            SliceDistortion::paint(painter, area, time, 6, 56, 5, layers);
        } else {
            layers(painter, area, time);
        }
    });
}

// The moving layers alone (aurora, particle field, the haze's slices over them): what a frame
// costs beyond the layers that stay still.
void BM_CardEffects(benchmark::State& state, CardAnimation style) {
    measure(state, kCard, [&](QPainter& painter, double time) {
        const auto layers = [&](QPainter& target, const QSizeF& size, double at) {
            if (style == CardAnimation::aurora) {
                CardEffects::aurora(target, CardPalette::ember, 0x5EED, at, size);
            }
            CardEffects::draw(target, style, CardPalette::ember, 0x5EED, at, size);
        };
        if (style == CardAnimation::heatHaze) {
            SliceDistortion::paint(painter, kCard, time, 6, 56, 5, layers);
        } else {
            layers(painter, kCard, time);
        }
    });
}

// A writer with a full identity, as the own page's card shows one.
app::WriterCardData benchCardData(CardAnimation style) {
    app::WriterCardData data;
    data.displayName = "Ada Quill";
    WriterTitle title;
    title.timeOfDay = WriterTitle::TimeOfDay::morning;
    title.symbol = "sun.max.fill";
    title.name = "Steady Scribe";
    title.epithet = "Keeps the lamp lit through the long middle of every draft.";
    title.rank = rankForWords(123'456);
    data.title = title;
    WriterDNA dna;
    dna.name = "Helix of Mornings";
    dna.waves = {{0.5, 1, 0, 2}, {0.3, 2.5, 0.4, 1.5}, {0.4, 1.7, 2.1, 2.5}};
    dna.hue = 0.1;
    data.dna = dna;
    data.sigil = benchSigil();
    data.allTimeWords = 123'456;
    data.writingDays = 412;
    data.currentStreak = 6;
    data.longestStreak = 48;
    data.animation = style;
    return data;
}

// One frame of the live card as the writer's own page draws it (the width of its column,
// 64 points of footer room), at scale 1: every layer, moving or not, the text and the emblem.
// Its CPU time is the figure to hold against the frame a 30 fps card may take.
void BM_CardFrame(benchmark::State& state, CardAnimation style) {
    app::card::WriterCardView card(benchCardData(style), true, 772, 64, 14);
    QImage frame(card.size(), QImage::Format_ARGB32_Premultiplied);
    double time = 0;
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            card.paintFrame(painter, time, 763'480'000.0 + time);
        }
        benchmark::DoNotOptimize(frame.constBits());
        time += 1.0 / 30;
    }
}

void BM_CardDNA(benchmark::State& state) {
    WriterDNA dna;
    dna.waves = {{0.7, 1.4, 0.3, 3},
                 {0.45, 2.2, 1.9, 5.5},
                 {0.3, 3.1, 4.0, 2.2},
                 {0.8, 0.9, 2.5, 9},
                 {0.55, 1.7, 5.2, 4}};
    dna.hue = 0.3;
    dna.isSymmetric = true;
    const QSizeF size(220, 110);
    measure(state, size, [&](QPainter& painter, double time) {
        WriterDNAView::paint(painter, QRectF(QPointF(0, 0), size), dna, true, true, time);
    });
}

void BM_CardSigil(benchmark::State& state) {
    const WritingSigil sigil = benchSigil();
    const QSizeF size(220, 220);
    const auto colours = sigilColours(CardPalette::ember);
    int hour = 0;
    measure(state, size, [&](QPainter& painter, double) {
        // A hover moving from spoke to spoke, as the pointer makes the sigil repaint.
        WritingSigilView::paint(painter, QRectF(QPointF(0, 0), size), sigil, colours, true,
                                WritingSigilView::Part::hour(hour), {150, 60}, QTimeZone::utc());
        hour = (hour + 1) % 24;
    });
}

const bool registered = [] {
    for (const auto& entry : EnumTable<CardAnimation>::entries) {
        benchmark::RegisterBenchmark(("BM_CardBackground/" + std::string(entry.raw)).c_str(),
                                     BM_CardBackground, entry.value)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_CardEffects/" + std::string(entry.raw)).c_str(),
                                     BM_CardEffects, entry.value)
            ->Unit(benchmark::kMillisecond);
        // Qt's painting may hand large fills to its worker threads: the whole process counts.
        benchmark::RegisterBenchmark(("BM_CardFrame/" + std::string(entry.raw)).c_str(),
                                     BM_CardFrame, entry.value)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_CardDNA", BM_CardDNA)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CardSigil", BM_CardSigil)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
