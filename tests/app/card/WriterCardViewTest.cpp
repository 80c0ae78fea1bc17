#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/card/WriterCardTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "card/CardEffects.h"
#include "card/WriterCardView.h"
#include "fakes/RecordingDatabase.h"
#include "model/EnumTable.h"
#include "platform/Waiting.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::card::WriterCardLayout;
using app::card::WriterCardView;

WriterCardLayout layoutOf(const app::WriterCardData& data, qreal width = 760) {
    pinFonts();
    return WriterCardLayout::make(data, QSizeF(width, 440), 0);
}

TEST(WriterCardView, WithoutAnIdentityTheCardLeavesItsPartsOut) {
    app::WriterCardData data = sampleCardData();
    data.title.reset();
    data.dna.reset();
    data.sigil.reset();
    const WriterCardLayout bare = layoutOf(data);
    EXPECT_FALSE(bare.timeOfDay);
    EXPECT_FALSE(bare.titleName);
    EXPECT_FALSE(bare.epithet);
    EXPECT_FALSE(bare.badge);
    EXPECT_FALSE(bare.dnaLine);
    EXPECT_EQ(bare.effectsSeed, 24301u);
    // The emblem keeps its place, and the name its column beside it.
    EXPECT_EQ(bare.emblem.size(), QSizeF(220, 220));
    EXPECT_EQ(bare.name.rect.left(), bare.emblem.right() + 28);

    // With a DNA the "DNA · " line follows the name directly.
    data.dna = sampleCardData().dna;
    const WriterCardLayout withDNA = layoutOf(data);
    ASSERT_TRUE(withDNA.dnaLine);
    EXPECT_EQ(withDNA.dnaLine->text, "DNA · Helix of Mornings");
    EXPECT_DOUBLE_EQ(withDNA.dnaLine->rect.top(), withDNA.name.rect.bottom() + 8);

    const WriterCardLayout full = layoutOf(sampleCardData());
    ASSERT_TRUE(full.timeOfDay);
    EXPECT_EQ(full.timeOfDay->text.text, "Morning");
    EXPECT_EQ(full.timeOfDay->symbol, "sun.max.fill");
    EXPECT_EQ(full.effectsSeed, 0xC0FFEEu);
    ASSERT_TRUE(full.titleName && full.epithet);
    EXPECT_EQ(full.titleName->text, "Steady Scribe");
}

TEST(WriterCardView, TheBadgeCountsTheWordsToTheNextRank) {
    struct Case {
        std::int64_t words;
        const char* rank;
        const char* symbol;
        const char* next;  // empty: no next-rank text
        const char* allTime;
    };
    const Case cases[] = {
        {49'999, "Wordling", "sparkles", "· 1 to Wordsmith", "49,999"},
        {50'000, "Wordsmith", "textformat", "· 150,000 to Scribe", "50,000"},
        {2'400'000, "Inferno", "flame.circle.fill", "", "2,400,000"},
        {-5, "Wordling", "sparkles", "· 50,005 to Wordsmith", "-5"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.words);
        app::WriterCardData data = sampleCardData();
        data.allTimeWords = row.words;
        data.title->rank = rankForWords(row.words);
        const WriterCardLayout layout = layoutOf(data);
        ASSERT_TRUE(layout.badge);
        EXPECT_EQ(layout.badge->rank.text.text, row.rank);
        EXPECT_EQ(layout.badge->rank.symbol, row.symbol);
        EXPECT_EQ(layout.badge->next ? layout.badge->next->text : QString(), row.next);
        EXPECT_EQ(layout.stats[0].value.text, row.allTime);
    }
}

TEST(WriterCardView, StreaksAreDigitsAndDaysAreGroupedByTheLocale) {
    app::WriterCardData data = sampleCardData();
    data.writingDays = 1'200;
    data.currentStreak = 1'200;
    data.longestStreak = 1'200;
    struct Case {
        const char* locale;
        const char* days;
    };
    for (const Case& row : {Case{"en_US", "1,200"}, Case{"de_DE", "1.200"}}) {
        SCOPED_TRACE(row.locale);
        ZoneAndLocale guard("America/New_York", QString::fromLatin1(row.locale));
        const WriterCardLayout layout = layoutOf(data);
        EXPECT_EQ(layout.stats[0].label.text, "ALL-TIME WORDS");
        EXPECT_EQ(layout.stats[1].value.text, row.days);
        EXPECT_EQ(layout.stats[2].value.text, "1200d");
        EXPECT_EQ(layout.stats[3].label.text, "LONGEST STREAK");
        EXPECT_EQ(layout.stats[3].value.text, "1200d");
    }
}

TEST(WriterCardView, ALongNameShrinksToSixtyPercentThenElides) {
    app::WriterCardData data = sampleCardData();
    EXPECT_DOUBLE_EQ(layoutOf(data).name.pixelSize(), 34);

    // Too wide at 34 px, narrow enough at a smaller size: shrunk, whole.
    data.displayName = "Bartholomew Featherstonehaugh";
    const WriterCardLayout shrunk = layoutOf(data);
    EXPECT_LT(shrunk.name.pixelSize(), 34);
    EXPECT_GT(shrunk.name.pixelSize(), 20.4);
    EXPECT_EQ(shrunk.name.text, QString::fromStdString(data.displayName));

    data.displayName = "Bartholomew Featherstonehaugh-Cholmondeley of Wolverhampton\nthe Younger";
    const WriterCardLayout elided = layoutOf(data);
    EXPECT_NEAR(elided.name.pixelSize(), 20.4, 1e-9);
    EXPECT_TRUE(elided.name.text.endsWith(QChar(0x2026))) << elided.name.text.toStdString();
    EXPECT_FALSE(elided.name.text.contains(QLatin1Char('\n')));
    EXPECT_LE(elided.name.rect.width(), 760 - 72 - 248);
}

TEST(WriterCardView, WithoutAWidthTheCardTakesItsHostsWidthAndKeepsItsHeight) {
    pinFonts();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* card = new WriterCardView(sampleCardData(), false, std::nullopt, 64, 14);
    column->addWidget(card);
    column->addStretch(1);
    for (int width : {700, 1100}) {
        SCOPED_TRACE(width);
        grab(host, QSize(width, 700));
        EXPECT_EQ(card->size(), QSize(width, 440 + 64));
        EXPECT_EQ(card->layout().size, QSizeF(width, 440 + 64));
    }

    WriterCardView fixed(sampleCardData(), false, 760, 0, 14);
    EXPECT_EQ(fixed.sizeHint(), QSize(760, 440));
    EXPECT_EQ(fixed.minimumWidth(), 760);
}

// One moment of the live card (the writer's own page: 64 points for the footer) at `ratio`
// pixels a point.
QImage frameAt(WriterCardView& card, double time, qreal ratio = 1) {
    QImage frame(card.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    // The aurora's clock: seconds since 2001, here in March 2025.
    card.paintFrame(painter, time, 763'480'000.0 + time);
    return frame;
}

// A moment draws the same picture whatever was drawn before it: the parts a card keeps between
// frames never leak into another moment, size, scale, palette or motion.
TEST(WriterCardView, AMomentDrawsTheSamePictureWhateverCameBefore) {
    pinFonts();
    for (const auto& motion : EnumTable<CardAnimation>::entries) {
        SCOPED_TRACE(std::string(motion.raw));
        app::WriterCardData data = sampleCardData();
        data.animation = motion.value;
        WriterCardView card(data, true, 760, 64, 14);
        const QImage start = frameAt(card, 0);
        const QImage later = frameAt(card, 1.7);
        EXPECT_NE(later, start);
        EXPECT_EQ(frameAt(card, 1.7, 2).size(), QSize(1520, 1008));
        EXPECT_EQ(frameAt(card, 0), start);
        EXPECT_EQ(frameAt(card, 1.7), later);
        EXPECT_EQ(start.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(start.pixelColor(380, 252).alpha(), 255);
        saveArtifact(later, QStringLiteral("card-writer-frame-") + motion.raw.data());

        // Another palette in place draws what a card made with it draws.
        app::WriterCardData ocean = data;
        ocean.palette = CardPalette::ocean;
        card.setData(ocean);
        WriterCardView fresh(ocean, true, 760, 64, 14);
        EXPECT_EQ(frameAt(card, 1.7), frameAt(fresh, 1.7));
    }
}

// The still motion's embers flicker where they stand: between two moments only the pixels
// under their halos change, and some of those do. A card that drew another moment before shows
// what a fresh card shows.
TEST(WriterCardView, TheStillMotionsEmbersFlickerInPlace) {
    pinFonts();
    app::WriterCardData data = sampleCardData();
    data.animation = CardAnimation::none;
    WriterCardView card(data, true, 760, 64, 14);
    const QSizeF area = QSizeF(card.size()) + QSizeF(2, 2) * WriterCardView::kBleed;
    std::vector<QRectF> halos;
    for (const auto& ember :
         app::card::CardEffects::embers(CardAnimation::none, card.layout().effectsSeed, 0, area)) {
        // A halo spreads about three and a half radii from the centre; some room beyond.
        const qreal reach = 4 * ember.radius + 4;
        halos.emplace_back(
            ember.centre - QPointF(WriterCardView::kBleed + reach, WriterCardView::kBleed + reach),
            QSizeF(2 * reach, 2 * reach));
    }
    const QImage start = frameAt(card, 0);
    const QImage later = frameAt(card, 0.9);
    int changed = 0;
    int strayed = 0;
    for (int y = 0; y < start.height(); ++y) {
        for (int x = 0; x < start.width(); ++x) {
            if (start.pixel(x, y) == later.pixel(x, y)) {
                continue;
            }
            ++changed;
            const QPointF centre(x + 0.5, y + 0.5);
            if (std::none_of(halos.begin(), halos.end(),
                             [&](const QRectF& halo) { return halo.contains(centre); })) {
                ++strayed;
            }
        }
    }
    EXPECT_GT(changed, 200) << "the embers' brightness changes";
    EXPECT_EQ(strayed, 0) << "nothing changes away from where the embers stand";

    WriterCardView fresh(data, true, 760, 64, 14);
    EXPECT_EQ(later, frameAt(fresh, 0.9));
    EXPECT_EQ(frameAt(card, 0), start);
}

TEST(WriterCardView, EffectsRunOnlyWhileAnInteractiveCardIsVisible) {
    pinFonts();
    struct Case {
        bool interactive;
        CardAnimation animation;
        bool runs;
    };
    for (const Case& row :
         {Case{true, CardAnimation::embers, true}, Case{true, CardAnimation::aurora, true},
          Case{true, CardAnimation::none, true}, Case{false, CardAnimation::heatHaze, false},
          Case{false, CardAnimation::none, false}}) {
        SCOPED_TRACE(std::string(rawValue(row.animation)) + (row.interactive ? " live" : " still"));
        app::WriterCardData data = sampleCardData();
        data.animation = row.animation;
        WriterCardView card(data, row.interactive, 760, 0, 14);
        EXPECT_FALSE(card.isTimerRunning()) << "nothing runs before the card shows";
        grab(card, card.sizeHint());
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(card.isTimerRunning(), row.runs);
        if (!row.runs) {
            EXPECT_EQ(card.effectsTime(), 0.0);
        }
        card.hide();
        EXPECT_FALSE(card.isTimerRunning());
    }
}

TEST(WriterCardView, NewDataKeepsTheEffectsClock) {
    pinFonts();
    WriterCardView card(sampleCardData(), true, 760, 0, 14);
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.show();
    QTRY_VERIFY_WITH_TIMEOUT(card.effectsTime() > 0.05, kGenerousTimeoutMilliseconds);
    const double before = card.effectsTime();
    app::WriterCardData next = sampleCardData();
    next.allTimeWords = 60'000;
    next.palette = CardPalette::ocean;
    card.setData(next);
    EXPECT_GE(card.effectsTime(), before);
    EXPECT_TRUE(card.isTimerRunning());
    EXPECT_EQ(card.layout().stats[0].value.text, "60,000");
}

// The mean of one colour channel over a picture.
double meanOf(const QImage& picture, int (QColor::*channel)() const) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            sum += (pixels.pixelColor(x, y).*channel)();
        }
    }
    return sum / std::max(1, pixels.width() * pixels.height());
}

// A moving card draws its next frame ahead, between frames; a change in the meantime must not
// let the next paint show that frame.
TEST(WriterCardView, APaintAfterAChangeShowsTheChange) {
    pinFonts();
    WriterCardView card(sampleCardData(), true, 760, 0, 14);
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.show();
    const int shown = card.paintCount();
    QTRY_VERIFY_WITH_TIMEOUT(card.paintCount() > shown + 3, kGenerousTimeoutMilliseconds);
    const QImage ember = card.grab().toImage();
    ASSERT_GT(meanOf(ember, &QColor::red), meanOf(ember, &QColor::blue));

    app::WriterCardData ocean = sampleCardData();
    ocean.palette = CardPalette::ocean;
    card.setData(ocean);
    const QImage changed = card.grab().toImage();
    EXPECT_GT(meanOf(changed, &QColor::blue), meanOf(changed, &QColor::red));
}

// A host lays its bar over the bottom inset; the band under it moves at a third of the card's
// rate, so what stands on the bar is repainted a third as often.
TEST(WriterCardView, TheBandUnderTheHostsBarIsRedrawnEveryThirdFrame) {
    pinFonts();
    struct Bar : QWidget {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    QWidget host;
    auto* card = new WriterCardView(sampleCardData(), true, 760, 64, 14, nullptr, &host);
    auto* bar = new Bar(&host);
    bar->setGeometry(0, 440, 760, 64);
    host.resize(760, 504);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const int cardBefore = card->paintCount();
    const int barBefore = bar->paints;
    QTRY_VERIFY_WITH_TIMEOUT(card->paintCount() >= cardBefore + 30, kGenerousTimeoutMilliseconds);
    const int cardFrames = card->paintCount() - cardBefore;
    const int barFrames = bar->paints - barBefore;
    EXPECT_GE(barFrames, 1) << "the band still moves";
    EXPECT_LE(barFrames, cardFrames / 2);
}

TEST(WriterCardView, RepaintingAndHoveringRunNoStatement) {
    qtTestApplication();
    ScreenFixture ground;
    WriterCardView card(ground.state().writerCardData(), true, std::nullopt, 64, 14,
                        ground.container().dateProvider());
    app::WriterCardData data = sampleCardData();
    card.setData(data);
    card.resize(900, 504);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    ground.database().mark();
    const int paints = card.paintCount();
    card.repaint();
    EXPECT_GT(card.paintCount(), paints);
    // On the Wednesday ring, where no spoke crosses (the sigil's radius is 0.46 of its side).
    const QRectF emblem = card.layout().emblem;
    const qreal r = 0.46 * emblem.width();
    const double theta = 0.3 * 2 * std::numbers::pi - std::numbers::pi / 2;
    const QPoint ring =
        (emblem.center() + QPointF(std::cos(theta), std::sin(theta)) * (0.4 * r + 3 * r / 30))
            .toPoint();
    QTest::mouseMove(&card, ring);
    QCoreApplication::processEvents();
    EXPECT_TRUE(card.hovered().has_value());
    card.repaint();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);

    // A still card answers no pointer.
    card.setInteractive(false);
    QTest::mouseMove(&card, ring + QPoint(1, 0));
    EXPECT_FALSE(card.hovered().has_value());
}

}  // namespace
}  // namespace lexmoor::testing
