#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <string>

#include "app/design/DesignTestSupport.h"
#include "design/Fonts.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "fakes/CapturingLogSink.h"

namespace lexmoor::app::design {
namespace {

const QString kIconFace = QStringLiteral(
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf");

TEST(SymbolCatalogue, EveryCodePointIsInTheIconFace) {
    testing::qtTestApplication();
    const QRawFont face(kIconFace, 24);
    ASSERT_TRUE(face.isValid()) << "fonts-materialdesignicons-webfont is installed by "
                                   "tools/install-deps.sh";
    ASSERT_FALSE(SymbolCatalogue::entries().empty());
    for (const auto& entry : SymbolCatalogue::entries()) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_TRUE(face.supportsCharacter(static_cast<uint>(entry.codePoint)));
        // And the installed face draws it: a path inside its box, not a missing-glyph box.
        const QPainterPath path = SymbolCatalogue::path(entry.name, 24);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QRectF(-0.5, -0.5, 25, 25).contains(path.boundingRect()))
            << path.boundingRect().x() << "," << path.boundingRect().y() << " "
            << path.boundingRect().width() << "x" << path.boundingRect().height();
    }
}

TEST(SymbolCatalogue, KnowsTheNamesScreensPass) {
    for (const char* name : {"flame.fill", "chevron.left", "person.crop.circle", "sun.max",
                             "chart.bar.xaxis", "square.and.pencil", "books.vertical",
                             "doc.text.magnifyingglass", "trash", "plus", "gearshape"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SymbolCatalogue::contains(name));
    }
}

TEST(SymbolCatalogue, AnUnknownNameDrawsNothingAndIsLoggedOnce) {
    testing::qtTestApplication();
    fakes::CapturingLogSink::Scope log;
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int i = 0; i < 3; ++i) {
        SymbolCatalogue::paint(painter, "no.such.symbol", QRectF(0, 0, 32, 32), Qt::black);
    }
    EXPECT_TRUE(SymbolCatalogue::icon("no.such.symbol", Qt::black).isNull());
    painter.end();
    EXPECT_EQ(image, [] {
        QImage clear(32, 32, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }());
    const auto entries = log.sink().entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) {
                                return entry.message.find("no.such.symbol") != std::string::npos;
                            }),
              1);
}

TEST(SymbolCatalogue, SymbolsTakeTheBrushTheyArePaintedWith) {
    testing::qtTestApplication();
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolCatalogue::paint(painter, "stop.fill", QRectF(0, 0, 48, 48), QColor(0, 0, 255));
    painter.end();
    // The stop square fills the middle of its box.
    EXPECT_EQ(testing::pixelAt(image, 24, 24), QColor(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(InterfaceFonts, TheTenDigitsShareOneAdvanceInRegularAndBold) {
    testing::qtTestApplication();
    for (const TextStyle style : {TextStyle::body, TextStyle::headline, TextStyle::largeTitle}) {
        const QFont font = design::font(style);
        SCOPED_TRACE(font.toString().toStdString());
        EXPECT_EQ(QFontInfo(font).family(), interfaceFontFamily());
        const QFontMetricsF metrics(font);
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit) {
            EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << digit;
        }
    }
}

TEST(InterfaceFonts, StylesHaveTheirPixelSizesWhateverTheDesktopSets) {
    testing::qtTestApplication();
    const std::pair<TextStyle, int> sizes[] = {
        {TextStyle::body, 13},        {TextStyle::headline, 13}, {TextStyle::callout, 12},
        {TextStyle::subheadline, 11}, {TextStyle::caption, 10},  {TextStyle::caption2, 10},
        {TextStyle::title3, 15},      {TextStyle::pageTitle, 26}};
    for (const auto& [style, pixels] : sizes) {
        SCOPED_TRACE(pixels);
        EXPECT_EQ(design::font(style).pixelSize(), pixels);
    }
    EXPECT_TRUE(design::font(TextStyle::headline).bold());
    EXPECT_FALSE(design::font(TextStyle::body).bold());
    EXPECT_EQ(QFontInfo(userCodeFont()).family(), monospacedFontFamily());
}

}  // namespace
}  // namespace lexmoor::app::design
