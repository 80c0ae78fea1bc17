#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "app/design/DesignTestSupport.h"
#include "design/Painting.h"
#include "design/TextStyle.h"

namespace lexmoor::app::design {
namespace {

qreal lengthOf(const QPainterPath& path) {
    qreal total = 0;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            total += QLineF(polygon[i - 1], polygon[i]).length();
        }
    }
    return total;
}

TEST(ContinuousRoundedRect, StaysInsideItsRectangleAndSoftensOnlyTheCorners) {
    const QRectF rect(10, 20, 100, 40);
    const QPainterPath path = continuousRoundedRect(rect, 12);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_FALSE(path.contains(QPointF(10.5, 20.5)));
    EXPECT_TRUE(path.contains(QPointF(60, 20.5)));  // the straight top edge
    EXPECT_TRUE(path.contains(QPointF(10.5, 40)));  // the straight left edge

    const QPainterPath square = continuousRoundedRect(rect, 0);
    EXPECT_TRUE(square.contains(QPointF(10.01, 20.01)));
    // Too small for the smooth transition: a capsule, still within the rectangle.
    const QPainterPath capsule = continuousRoundedRect(QRectF(0, 0, 80, 20), 10);
    EXPECT_EQ(capsule.boundingRect(), QRectF(0, 0, 80, 20));
    EXPECT_TRUE(capsule.contains(QPointF(40, 10)));
    EXPECT_TRUE(continuousRoundedRect(QRectF(), 5).isEmpty());
}

TEST(TrimmedPath, KeepsTheFractionOfTheLengthAskedFor) {
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    line.lineTo(100, 100);
    struct Case {
        qreal from;
        qreal to;
        qreal length;
        QPointF start;
    };
    const Case cases[] = {
        {0, 1, 200, {0, 0}},     {0, 0.25, 50, {0, 0}}, {0.25, 0.75, 100, {50, 0}},
        {0.5, 1, 100, {100, 0}}, {-1, 2, 200, {0, 0}},  {0.6, 0.6, 0, {}},
        {0.8, 0.2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 1000 + c.to);
        const QPainterPath trimmed = trimmedPath(line, c.from, c.to);
        EXPECT_NEAR(lengthOf(trimmed), c.length, 1e-9);
        if (c.length > 0) {
            EXPECT_EQ(trimmed.elementAt(0), c.start);
        }
    }
    // A circle trimmed to a quarter is a quarter of its circumference, within flattening.
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 50, 50);
    EXPECT_NEAR(lengthOf(trimmedPath(circle, 0, 0.25)), 2 * M_PI * 50 / 4, 0.5);
}

TEST(FitText, ShrinksToTheMinimumThenElides) {
    testing::qtTestApplication();
    const QFont base = systemFont(20);
    const QString text = QStringLiteral("1,234,567 words");
    const qreal natural = QFontMetricsF(base).horizontalAdvance(text);

    const FittedText roomy = fitText(text, base, natural + 1, 0.5);
    EXPECT_EQ(roomy.font.pixelSize(), 20);
    EXPECT_EQ(roomy.text, text);

    const FittedText shrunk = fitText(text, base, natural * 0.8, 0.5);
    EXPECT_LT(shrunk.font.pixelSize(), 20);
    EXPECT_GE(shrunk.font.pixelSize(), 10);
    EXPECT_EQ(shrunk.text, text);
    EXPECT_LE(QFontMetricsF(shrunk.font).horizontalAdvance(shrunk.text), natural * 0.8);

    const FittedText elided = fitText(text, base, natural * 0.3, 0.5);
    EXPECT_EQ(elided.font.pixelSize(), 10);
    EXPECT_TRUE(elided.text.endsWith(QChar(0x2026))) << elided.text.toStdString();
    EXPECT_LE(QFontMetricsF(elided.font).horizontalAdvance(elided.text), natural * 0.3);

    // No shrinking allowed: straight to eliding at full size.
    const FittedText fixed = fitText(text, base, natural * 0.8, 1.0);
    EXPECT_EQ(fixed.font.pixelSize(), 20);
    EXPECT_NE(fixed.text, text);
}

TEST(ShadowMargins, HoldTheBlurAndTheOffset) {
    // σ = radius / 2 and three σ of reach: a 9 px blur reaches 14 px (13.5 rounded up).
    const QMargins margins = shadowMargins({Qt::black, 9, QPointF(0, 3)});
    EXPECT_EQ(margins, QMargins(14, 11, 14, 17));
    EXPECT_EQ(shadowMargins({Qt::black, 0, QPointF()}), QMargins());
}

TEST(PathShadow, FallsUnderItsShapeAndBlursOnceWherever) {
    testing::qtTestApplication();
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 17, 17));
    const ShadowStyle glow{QColor(255, 0, 0), 6, QPointF(0, 2)};
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int before = shadowBlurCount();
    paintShadow(painter, disc.translated(20, 20), glow);
    paintShadow(painter, disc.translated(80.5, 20), glow);
    painter.end();
    EXPECT_EQ(shadowBlurCount(), before + 1);
    for (const int x : {28, 89}) {
        SCOPED_TRACE(x);
        EXPECT_GT(qAlpha(image.pixel(x, 30)), 200);  // under the disc's middle
        EXPECT_GT(qAlpha(image.pixel(x, 42)), qAlpha(image.pixel(x, 14)));  // offset down
    }
    EXPECT_EQ(qAlpha(image.pixel(55, 30)), 0);  // between the two: nothing
}

}  // namespace
}  // namespace lexmoor::app::design
