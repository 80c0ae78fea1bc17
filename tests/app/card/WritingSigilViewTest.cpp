#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/QtTestApplication.h"
#include "app/card/CardTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ZoneAndLocale.h"
#include "card/WritingSigilView.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::card::WritingSigilView;
using Part = WritingSigilView::Part;

// Noon UTC on 2025-03-10 (a Monday).
constexpr double kMarch10Noon = 1741608000.0;

WritingSigil sampleSigil() {
    WritingSigil sigil;
    sigil.weekdayRings = {0.2, 0.5, 1.0, 0.7, 0.3, 0.1, 0.0};
    sigil.weekdayWords = {2000, 5000, 10000, 7000, 3000, 1000, 0};
    for (int h = 0; h < 24; ++h) {
        const double v = h >= 6 && h <= 11 ? 1.0 - std::abs(h - 9) * 0.25 : h >= 20 ? 0.35 : 0.01;
        sigil.hourSpokes.push_back(v);
        sigil.hourWords.push_back(static_cast<std::int64_t>(std::llround(v * 2500)));
    }
    for (int i = 0; i < 14; ++i) {
        sigil.recentDays.push_back(
            {Date(kMarch10Noon - (13 - i) * 86400.0), i % 4 == 2 ? 0 : 300 + 100 * i});
    }
    sigil.coreFraction = 0.6;
    sigil.hue = 9.0 / 24;
    sigil.allTimeWords = 12345;
    return sigil;
}

std::vector<QColor> sigilColours() {
    const auto colours = app::design::sigilColors(CardPalette::ember);
    return {colours.begin(), colours.end()};
}

QPointF at(QSizeF size, double turn, double distance) {
    const double theta = turn * 2 * std::numbers::pi - std::numbers::pi / 2;
    return QPointF(size.width() / 2 + std::cos(theta) * distance,
                   size.height() / 2 + std::sin(theta) * distance);
}

TEST(WritingSigilViewTest, HitTestFindsThePartDrawnUnderThePointer) {
    const QSizeF size(200, 200);
    const qreal r = WritingSigilView::radius(size);
    ASSERT_DOUBLE_EQ(r, 92);
    const WritingSigil sigil = sampleSigil();
    EXPECT_EQ(WritingSigilView::hitTest({100, 100}, size, sigil), Part::core());
    EXPECT_EQ(WritingSigilView::hitTest(at(size, 0.3, 0.33 * r), size, sigil), std::nullopt);
    // Each ring where it is drawn names its own weekday, Sunday on the innermost.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const double drawn = 0.4 * r + i * 0.2 * r / 6;
        EXPECT_EQ(WritingSigilView::hitTest(at(size, 0.3, drawn), size, sigil), Part::weekday(i));
        EXPECT_EQ(WritingSigilView::hitTest(at(size, 0.7, drawn + 0.3), size, sigil),
                  Part::weekday(i));
    }
    for (int h = 0; h < 24; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(WritingSigilView::hitTest(at(size, h / 24.0, 0.75 * r), size, sigil),
                  Part::hour(h));
        // Each spoke owns the sector centred on it.
        EXPECT_EQ(WritingSigilView::hitTest(at(size, (h + 0.45) / 24.0, 0.8 * r), size, sigil),
                  Part::hour(h));
    }
    // Corners, outside the rim: a turn of 1/8, 3/8, 5/8 and 7/8 of the 14 beads' sectors.
    EXPECT_EQ(WritingSigilView::hitTest({200, 0}, size, sigil), Part::day(1));
    EXPECT_EQ(WritingSigilView::hitTest({200, 200}, size, sigil), Part::day(5));
    EXPECT_EQ(WritingSigilView::hitTest({0, 200}, size, sigil), Part::day(8));
    EXPECT_EQ(WritingSigilView::hitTest({0, 0}, size, sigil), Part::day(12));
    WritingSigil noDays = sigil;
    noDays.recentDays.clear();
    EXPECT_EQ(WritingSigilView::hitTest({0, 0}, size, noDays), std::nullopt);
    EXPECT_EQ(WritingSigilView::hitTest({100, 100}, QSizeF(0, 200), sigil), std::nullopt);
}

TEST(WritingSigilViewTest, TooltipsNameThePartAndItsWords) {
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    const WritingSigil sigil = sampleSigil();
    const QTimeZone newYork("America/New_York");
    struct Case {
        Part part;
        QString text;
    };
    const Case cases[] = {
        {Part::core(), QStringLiteral("Lifetime \u00B7 12.3k words")},
        {Part::hour(0), QStringLiteral("12 AM \u00B7 25 words")},
        {Part::hour(12), QStringLiteral("12 PM \u00B7 25 words")},
        {Part::hour(23), QStringLiteral("11 PM \u00B7 875 words")},
        {Part::hour(9), QStringLiteral("9 AM \u00B7 2.5k words\npeak hour")},
        {Part::weekday(2), QStringLiteral("Tuesday \u00B7 10.0k words\nstrongest day")},
        {Part::weekday(6), QStringLiteral("Saturday \u00B7 0 words")},
        {Part::day(13), QStringLiteral("Mar 10 \u00B7 1.6k words")},
        {Part::day(10), QStringLiteral("Mar 7 \u00B7 no writing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WritingSigilView::tooltip(c.part, sigil, newYork), c.text);
    }
    EXPECT_EQ(WritingSigilView::tooltip(Part::day(14), sigil, newYork), std::nullopt);
    // The bead's day is named in the given zone: noon UTC is past midnight in Auckland.
    EXPECT_EQ(WritingSigilView::tooltip(Part::day(13), sigil, QTimeZone("Pacific/Auckland")),
              QStringLiteral("Mar 11 \u00B7 1.6k words"));
}

TEST(WritingSigilViewTest, TheBubbleOpensAwayFromTheNearerSideAndStaysInside) {
    struct Case {
        const char* name;
        QSizeF size;
        QPointF pointer;
        QPointF placement;
    };
    // A 300-point view reserves 174 points (150 + 24) for the bubble.
    const Case cases[] = {
        {"top left opens right and down", {300, 300}, {50, 50}, {60, 60}},
        {"bottom right opens left and up", {300, 300}, {250, 250}, {70, 198}},
        {"near the left edge", {300, 300}, {160, 200}, {4, 148}},
        {"near the right edge", {300, 300}, {140, 40}, {126, 50}},
        {"near the bottom edge", {300, 300}, {100, 299}, {110, 246}},
        {"a view too small keeps 4 points", {100, 40}, {90, 30}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WritingSigilView::tooltipPlacement(c.size, c.pointer,
                                                     WritingSigilView::tooltipMaxWidth(c.size)),
                  c.placement);
    }
    EXPECT_DOUBLE_EQ(WritingSigilView::tooltipMaxWidth({200, 200}), 124);
    EXPECT_DOUBLE_EQ(WritingSigilView::tooltipMaxWidth({242, 242}), 150);
    EXPECT_LT(WritingSigilView::tooltipMaxWidth({241, 241}), 150);
}

TEST(WritingSigilViewTest, LabelsAndPaletteIndex) {
    EXPECT_EQ(WritingSigilView::hourLabel(0), QStringLiteral("12 AM"));
    EXPECT_EQ(WritingSigilView::hourLabel(1), QStringLiteral("1 AM"));
    EXPECT_EQ(WritingSigilView::hourLabel(12), QStringLiteral("12 PM"));
    EXPECT_EQ(WritingSigilView::hourLabel(23), QStringLiteral("11 PM"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double hue;
        std::size_t colours;
        int index;
    };
    const Case cases[] = {{0.1, 4, 0}, {0.125, 4, 1}, {0.375, 4, 2}, {0.625, 4, 3}, {0.875, 4, 0},
                          {nan, 4, 0}, {1.3, 4, 1},   {-0.1, 4, 0},  {0.7, 1, 0},   {0.7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hue) + " of " + std::to_string(c.colours));
        EXPECT_EQ(WritingSigilView::paletteIndex(c.hue, c.colours), c.index);
    }
}

QImage sigilPicture(const WritingSigil& sigil, const std::vector<QColor>& colours, qreal scale,
                    bool showsBackground = true, const std::optional<Part>& hovered = {},
                    QPointF pointer = {}) {
    const QSize size(300, 300);
    return renderAt(size, scale, [&](QPainter& painter) {
        WritingSigilView::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), sigil, colours,
                                showsBackground, hovered, pointer, QTimeZone("America/New_York"));
    });
}

TEST(WritingSigilViewTest, OddHuesAndNoColoursDrawCleanly) {
    qtTestApplication();
    for (const double hue : {std::numeric_limits<double>::quiet_NaN(), 1.3,
                             -std::numeric_limits<double>::infinity()}) {
        WritingSigil sigil = sampleSigil();
        sigil.hue = hue;
        sigil.coreFraction = std::numeric_limits<double>::quiet_NaN();
        sigil.titleSymbol = "no.such.symbol";
        const QImage picture = sigilPicture(sigil, {}, 1, true, Part::day(3), {280, 290});
        EXPECT_EQ(alphaAtPoint(picture, 150, 150), 255);
    }
    saveArtifact(sigilPicture(sampleSigil(), {}, 1), QStringLiteral("card-sigil-no-colours-x1"));
}

TEST(WritingSigilViewTest, AnEmptyOrUnknownTitleSymbolShowsTheFlame) {
    qtTestApplication();
    WritingSigil sigil = sampleSigil();
    sigil.titleSymbol = "flame.fill";
    const QImage flame = sigilPicture(sigil, sigilColours(), 1);
    for (const char* name : {"", "no.such.symbol"}) {
        SCOPED_TRACE(name);
        sigil.titleSymbol = name;
        EXPECT_EQ(sigilPicture(sigil, sigilColours(), 1), flame);
    }
    sigil.titleSymbol = "star.fill";
    EXPECT_NE(sigilPicture(sigil, sigilColours(), 1), flame);
}

TEST(WritingSigilViewTest, Pictures) {
    qtTestApplication();
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    for (const qreal scale : {1.0, 2.0}) {
        const int factor = static_cast<int>(scale);
        saveArtifact(sigilPicture(sampleSigil(), sigilColours(), scale),
                     QStringLiteral("card-sigil-x%1").arg(factor));
        saveArtifact(overDark(sigilPicture(sampleSigil(), sigilColours(), scale, false)),
                     QStringLiteral("card-sigil-bare-x%1").arg(factor));
        saveArtifact(sigilPicture(sampleSigil(), sigilColours(), scale, true, Part::hour(9),
                                  at({300, 300}, 9 / 24.0, 0.8 * 138)),
                     QStringLiteral("card-sigil-hour-x%1").arg(factor));
        saveArtifact(
            sigilPicture(sampleSigil(), sigilColours(), scale, true, Part::weekday(2), {120, 100}),
            QStringLiteral("card-sigil-weekday-x%1").arg(factor));
    }
}

// Brightness of a pixel on the dark panel.
int lightness(const QImage& image, QPointF point) {
    return pixelAtPoint(image, point.x(), point.y()).lightness();
}

class SigilHoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtTestApplication();
        view = std::make_unique<WritingSigilView>(sampleSigil(), true, true, sigilColours());
        view->resize(300, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QImage picture() { return renderTransparent(*view); }

    const QSizeF size{300, 300};
    const qreal r = 138;
    // On ring 3 (Wednesday) where no spoke crosses; on the 9 o'clock spoke.
    const QPointF ring = at(size, 0.3, 0.4 * r + 3 * r / 30);
    const QPointF spoke = at(size, 9 / 24.0, 0.7 * r);
    std::unique_ptr<WritingSigilView> view;
};

TEST_F(SigilHoverTest, HoveringARingBrightensItAndDimsTheSpokesUntilThePointerLeaves) {
    const QImage before = picture();
    QTest::mouseMove(view.get(), ring.toPoint());
    ASSERT_EQ(view->hovered(), Part::weekday(3));
    const QImage hovered = picture();
    EXPECT_GT(lightness(hovered, ring), lightness(before, ring) + 10);
    EXPECT_LT(lightness(hovered, spoke), lightness(before, spoke) - 10);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(view->hovered(), std::nullopt);
    EXPECT_EQ(picture(), before);
}

TEST_F(SigilHoverTest, AViewThatIsNotInteractiveIgnoresThePointer) {
    view->setInteractive(false);
    const QImage before = picture();
    const int paints = view->paintCount();
    QTest::mouseMove(view.get(), ring.toPoint());
    QTest::mouseMove(view.get(), spoke.toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->hovered(), std::nullopt);
    EXPECT_EQ(view->paintCount(), paints);
    EXPECT_EQ(picture(), before);
}

TEST(WritingSigilViewTest, AHiddenViewPaintsNothing) {
    qtTestApplication();
    WritingSigilView view(sampleSigil(), true, true, sigilColours());
    view.resize(200, 200);
    view.setSigil(sampleSigil());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.paintCount(), 0);
}

}  // namespace
}  // namespace lexmoor::testing
