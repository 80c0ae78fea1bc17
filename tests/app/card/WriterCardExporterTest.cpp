#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/card/WriterCardTestSupport.h"
#include "app/support/Grab.h"
#include "card/WriterCardExporter.h"
#include "model/EnumTable.h"

namespace lexmoor::testing {
namespace {

using app::card::WriterCardExporter;

// The chunk types of a PNG file in order, empty when the signature is wrong.
std::vector<std::string> chunkTypes(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    std::vector<std::string> types;
    if (!png.startsWith(signature)) {
        return types;
    }
    qsizetype at = signature.size();
    while (at + 8 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        types.emplace_back(png.constData() + at + 4, 4);
        at += 12 + static_cast<qsizetype>(length);
    }
    return types;
}

TEST(WriterCardExporter, ThePictureIsTheStillCardWithTransparentCornersTheSameEachTime) {
    pinFonts();
    for (const auto& motion : EnumTable<CardAnimation>::entries) {
        SCOPED_TRACE(std::string(motion.raw));
        app::WriterCardData data = sampleCardData();
        data.animation = motion.value;
        const std::optional<QByteArray> png = WriterCardExporter::pngData(data, 2);
        ASSERT_TRUE(png);
        EXPECT_EQ(WriterCardExporter::pngData(data, 2), png) << "the same bytes every time";

        const QImage image = QImage::fromData(*png, "PNG");
        ASSERT_EQ(image.size(), QSize(1520, 880));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(1519, 879).alpha(), 0);
        EXPECT_EQ(image.pixelColor(760, 440).alpha(), 255);
        // Past the 28-pixel corner along the edges, the card is solid to the border.
        EXPECT_EQ(image.pixelColor(760, 0).alpha(), 255);
        EXPECT_EQ(image.pixelColor(1519, 440).alpha(), 255);
        // Between, the outline is antialiased: some pixel of the corner is partly covered.
        bool partial = false;
        for (int i = 0; i < 28 && !partial; ++i) {
            const int alpha = image.pixelColor(i, i).alpha();
            partial = alpha > 0 && alpha < 255;
        }
        EXPECT_TRUE(partial);

        for (const std::string& type : chunkTypes(*png)) {
            EXPECT_TRUE(type != "tEXt" && type != "zTXt" && type != "iTXt" && type != "tIME")
                << type;
        }
        saveArtifact(image, QStringLiteral("card-writer-export-") + motion.raw.data());
    }
}

TEST(WriterCardExporter, AScaleThatIsNoSizeGivesNothing) {
    pinFonts();
    for (const qreal scale : {0.0, -2.0, std::numeric_limits<qreal>::quiet_NaN(), 1e9}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(WriterCardExporter::pngData(sampleCardData(), scale));
    }
    const auto one = WriterCardExporter::pngData(sampleCardData(), 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(QImage::fromData(*one, "PNG").size(), QSize(760, 440));
}

}  // namespace
}  // namespace lexmoor::testing
