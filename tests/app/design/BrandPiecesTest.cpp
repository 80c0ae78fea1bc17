#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/design/DesignTestSupport.h"
#include "design/BrandBackground.h"
#include "design/BrandHeader.h"
#include "design/Glass.h"
#include "design/Painting.h"
#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {
namespace {

using testing::pixelAt;
using testing::renderTransparent;

const char* schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? "dark" : "light";
}

TEST(QuorvaneMark, A50PixelTileWithAWhiteFlameAndAnEmberShadowBelow) {
    testing::qtTestApplication();
    QuorvaneMark mark(50);
    const QRect tile = mark.tileRect();
    EXPECT_EQ(tile.size(), QSize(50, 50));
    const QImage image = renderTransparent(mark);

    // The widget's own corners are clear, and so are the tile's: the tile is rounded.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    EXPECT_LT(qAlpha(image.pixel(tile.left(), tile.top())), 80);
    EXPECT_LT(qAlpha(image.pixel(tile.right(), tile.top())), 80);
    // Inside the tile, opaque gradient; the flame's body in the middle is white.
    EXPECT_EQ(qAlpha(image.pixel(tile.left() + 8, tile.center().y())), 255);
    const QColor centre = pixelAt(image, tile.center().x(), tile.center().y() + 4);
    EXPECT_EQ(centre, QColor(Qt::white));
    // Below the tile, a warm translucent shadow; above it, far less of one.
    const QColor below = pixelAt(image, tile.center().x(), tile.bottom() + 4);
    EXPECT_GT(below.alpha(), 10);
    EXPECT_LT(below.alpha(), 120);
    EXPECT_GT(below.red(), below.blue() + 100);
    EXPECT_LT(qAlpha(image.pixel(tile.center().x(), tile.top() - 4)), below.alpha());

    testing::saveDesignArtifact(image, QStringLiteral("quorvane-mark-50.png"));
}

TEST(QuorvaneMark, EqualMarksBlurTheirShadowOnce) {
    testing::qtTestApplication();
    const int before = shadowBlurCount();
    QuorvaneMark first(37);
    QuorvaneMark second(37);
    renderTransparent(first);
    renderTransparent(second);
    EXPECT_EQ(shadowBlurCount(), before + 1);
    QuorvaneMark larger(38);
    renderTransparent(larger);
    EXPECT_EQ(shadowBlurCount(), before + 2);
}

TEST(QuorvaneMark, TheTrayPictureIsTheTileAlone) {
    testing::qtTestApplication();
    const QImage picture = QuorvaneMark::picture(32).toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(16, 2)), 255);
}

struct SurfaceProbe {
    QImage image;
    QSize size;
};

SurfaceProbe paintSurface(qreal radius, std::optional<QColor> tint) {
    QWidget holder;
    holder.setAttribute(Qt::WA_TranslucentBackground);
    auto* surface = new GlassSurface(radius, tint, &holder);
    surface->setGeometry(0, 0, 100, 40);
    // Content reaching the edge stays under the hairline.
    auto* content = new QWidget(surface);
    content->setGeometry(0, 0, 100, 40);
    holder.resize(100, 40);
    return {renderTransparent(holder), surface->size()};
}

TEST(GlassSurface, KeepsItsSizeWithTheBorderOnItsOuterPixels) {
    testing::qtTestApplication();
    const SurfaceProbe rounded = paintSurface(12, std::nullopt);
    EXPECT_EQ(rounded.size, QSize(100, 40));
    const QImage& image = rounded.image;
    // Translucent fill, hairline on the outermost row and column, none just inside.
    const QColor middle = pixelAt(image, 50, 20);
    EXPECT_GT(middle.alpha(), 0);
    EXPECT_LT(middle.alpha(), 255);
    for (const QPoint edge : {QPoint(50, 0), QPoint(50, 39), QPoint(0, 20), QPoint(99, 20)}) {
        SCOPED_TRACE(edge.x() * 100 + edge.y());
        EXPECT_GT(qAlpha(image.pixel(edge)), middle.alpha());
    }
    EXPECT_EQ(image.pixel(50, 1), image.pixel(50, 20));
    EXPECT_EQ(image.pixel(1, 20), image.pixel(50, 20));
    // Rounded: the corner pixel lies outside the shape.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    const SurfaceProbe square = paintSurface(0, std::nullopt);
    EXPECT_EQ(square.image.pixel(0, 0), square.image.pixel(50, 0));
    EXPECT_EQ(square.image.pixel(99, 39), square.image.pixel(50, 39));
}

TEST(GlassSurface, ATintFillsTheSurface) {
    testing::qtTestApplication();
    const SurfaceProbe tinted = paintSurface(8, Theme::ember());
    const QColor centre = pixelAt(tinted.image, 50, 20);
    EXPECT_TRUE(testing::colourNear(centre, 0.93, 0.33, 0.15, 0.9, 0.01));
}

TEST(GlassRecipes, PadTheirControl) {
    testing::qtTestApplication();
    QLineEdit plain;
    plain.setFrame(false);
    const QSize plainField = plain.sizeHint();
    auto* edit = new QLineEdit;
    std::unique_ptr<GlassSurface> field(glassField(edit));
    EXPECT_EQ(field->sizeHint(), plainField + QSize(20, 14));
    EXPECT_EQ(field->cornerRadius(), 8);
    EXPECT_FALSE(edit->hasFrame());

    auto* stepper = new QSpinBox;
    const QSize plainStepper = stepper->sizeHint();
    std::unique_ptr<GlassSurface> control(glassControl(stepper));
    EXPECT_EQ(control->sizeHint(), plainStepper + QSize(20, 8));
}

TEST(BrandHeader, ASymbolMovesTheTitle34PixelsRight) {
    testing::qtTestApplication();
    BrandHeader plain(QStringLiteral("Projects"));
    BrandHeader withSymbol(QStringLiteral("Projects"), QStringLiteral("Everything you write"),
                           "books.vertical");
    for (BrandHeader* header : {&plain, &withSymbol}) {
        header->resize(600, header->sizeHint().height());
        renderTransparent(*header);
    }
    EXPECT_EQ(plain.titleGeometry().left(), 0);
    EXPECT_EQ(withSymbol.titleGeometry().left(), 34);
    // The symbol is drawn in the accent, in its 22 px column.
    const QImage image = renderTransparent(withSymbol);
    bool accent = false;
    for (int y = 0; y < image.height() && !accent; ++y) {
        for (int x = 0; x < 22 && !accent; ++x) {
            const QColor pixel = pixelAt(image, x, y);
            accent = pixel.alpha() == 255 && pixel.red() > 200 && pixel.blue() < 80;
        }
    }
    EXPECT_TRUE(accent);
}

// The page keeps its background as a picture: what it shows is what the gradients draw for
// the palette and size it has now, not those it was first painted with.
TEST(BrandBackground, ShowsTheGradientsOfItsCurrentPaletteAndSize) {
    testing::qtTestApplication();
    BrandBackground page;
    const auto shown = [&] { return page.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto drawn = [&] {
        QImage expected(page.size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        paintBrandBackground(painter, QRectF(page.rect()), page.palette());
        return expected;
    };
    page.setPalette(lightPalette());
    page.resize(300, 200);
    EXPECT_EQ(shown(), drawn());
    page.setPalette(darkPalette());
    EXPECT_EQ(shown(), drawn()) << "after a switch to dark";
    page.resize(520, 320);
    EXPECT_EQ(shown(), drawn()) << "after a resize";
}

// What a user sees, light and dark: the mark, glass surfaces with a field and a picker on the
// brand background, the page header, and every catalogue symbol with its name.
TEST(DesignPictures, LightAndDark) {
    testing::qtTestApplication();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(schemeName(scheme));
        testing::ScopedApplicationScheme applied(scheme);
        BrandBackground page;
        page.resize(520, 300);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(14);
        layout->addWidget(new BrandHeader(QStringLiteral("Projects"),
                                          QStringLiteral("Everything you are writing"),
                                          "books.vertical"));
        auto* row = new QHBoxLayout();
        row->addWidget(new QuorvaneMark(56));
        auto* card = new GlassSurface(14);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(16, 16, 16, 16);
        auto* title = new QLabel(QStringLiteral("A glass card"));
        applyTextStyle(*title, TextStyle::headline);
        cardLayout->addWidget(title);
        auto* note = new QLabel(QStringLiteral("Secondary text at half strength"));
        applyTextStyle(*note, TextStyle::callout, TextTone::secondary);
        cardLayout->addWidget(note);
        auto* edit = new QLineEdit(QStringLiteral("Field text 0123456789"));
        cardLayout->addWidget(glassField(edit));
        auto* picker = new QComboBox;
        picker->addItems({QStringLiteral("This week"), QStringLiteral("This month")});
        cardLayout->addWidget(glassPicker(picker));
        row->addWidget(card, 1);
        layout->addLayout(row);
        auto* tinted = new GlassSurface(8, Theme::ember());
        auto* tintedLayout = new QHBoxLayout(tinted);
        tintedLayout->setContentsMargins(12, 6, 12, 6);
        auto* tintedText = new QLabel(QStringLiteral("Tinted surface"));
        applyTextStyle(*tintedText, TextStyle::body, QColor(Qt::white));
        tintedLayout->addWidget(tintedText);
        layout->addWidget(tinted, 0, Qt::AlignLeft);
        layout->addStretch(1);
        testing::saveDesignArtifact(page.grab().toImage(),
                                    QStringLiteral("brand-%1.png").arg(schemeName(scheme)));

        // The symbol sheet.
        const auto entries = SymbolCatalogue::entries();
        const int columns = 6;
        const QSize cell(190, 58);
        const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
        QImage sheet(cell.width() * columns, cell.height() * rows,
                     QImage::Format_ARGB32_Premultiplied);
        const QPalette palette = paletteFor(scheme);
        sheet.fill(palette.color(QPalette::Window));
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font(TextStyle::caption2));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QPoint origin(static_cast<int>(i % columns) * cell.width(),
                                static_cast<int>(i / columns) * cell.height());
            SymbolCatalogue::paint(painter, entries[i].name,
                                   QRectF(origin.x() + 83, origin.y() + 6, 24, 24),
                                   i % 7 == 0 ? QBrush(Theme::brandGradient())
                                              : QBrush(palette.color(QPalette::WindowText)));
            painter.setPen(Theme::secondaryText(palette));
            painter.drawText(QRect(origin.x() + 2, origin.y() + 34, cell.width() - 4, 20),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromLatin1(entries[i].name.data(),
                                                 static_cast<qsizetype>(entries[i].name.size())));
        }
        painter.end();
        testing::saveDesignArtifact(sheet,
                                    QStringLiteral("symbols-%1.png").arg(schemeName(scheme)));
    }
}

}  // namespace
}  // namespace lexmoor::app::design
