#include "screens/settings/ApplicationPicker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <string>

#include "app/AppStateHarness.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Contrast.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/ColorScheme.h"
#include "model/Uuid.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

constexpr int kIconSize = 24;

// A picture file of one colour.
std::string pictureFile(const TemporaryFolder& folder, const char* name, QSize size,
                        const QColor& colour) {
    const std::string file = (folder / name).string();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(QString::fromStdString(file)));
    return file;
}

// "Add Application" opened from the settings page over four installed editors: three with
// pictures of different sizes, one with none, which is added already.
struct PickerGround {
    PickerGround() {
        auto& locator = ground.harness().locator.backend();
        locator.install("org.example.large", {"/usr/share/applications/large.desktop", "Alpha",
                                              pictureFile(folder, "large.png", {48, 48}, blue)});
        locator.install("org.example.none", {"/usr/share/applications/none.desktop", "Bravo"});
        locator.install("org.example.small", {"/usr/share/applications/small.desktop", "Charlie",
                                              pictureFile(folder, "small.png", {16, 16}, green)});
        locator.install("org.example.wide", {"/usr/share/applications/wide.desktop", "Delta",
                                             pictureFile(folder, "wide.png", {40, 20}, red)});
        const Date now = ground.clock().now();
        ground.container().applicationRepository().insert(WritingApplication{
            .id = makeUUIDString(),
            .bundleIdentifier = "org.example.none",
            .displayName = "Bravo",
            .adapterType = AdapterType::generic,
            .enabled = true,
            .automaticTrackingEnabled = true,
            .createdAt = now,
            .updatedAt = now,
        });
        showScreen(page.view);
        page.child<QAbstractButton>(QStringLiteral("addApplication")).click();
        nextTurns();
        picker = openPicker(page.view);
        if (picker != nullptr) {
            list = picker->findChild<QListWidget*>(QStringLiteral("installedApplications"));
        }
    }

    // Where `row` is drawn, in the sheet's coordinates.
    QRect rowRect(int row) const {
        const QRect inList = list->visualItemRect(list->item(row));
        return {list->viewport()->mapTo(picker->window(), inList.topLeft()), inList.size()};
    }

    const QColor blue{0x3d, 0x8b, 0xd9};
    const QColor green{0x2e, 0x8b, 0x57};
    const QColor red{0xd7, 0x26, 0x1e};
    TemporaryFolder folder;
    ScreenFixture ground;
    SettingsPage page{ground.state()};
    app::settings::ApplicationPicker* picker = nullptr;
    QListWidget* list = nullptr;
};

// A theme or a file may hold an icon smaller or larger than the row's: each is drawn in the
// same square, so the names line up, and a selected row shows an application's own colours.
TEST(ApplicationPicker, EveryIconFillsOneSquareAndKeepsItsColoursWhenSelected) {
    PickerGround picked;
    ASSERT_NE(picked.picker, nullptr);
    // Beside the fixture's Microsoft Word.
    ASSERT_EQ(picked.picker->shownNames(),
              (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Microsoft Word"}));
    for (int row = 0; row < picked.list->count(); ++row) {
        const QIcon icon = picked.list->item(row)->icon();
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
            SCOPED_TRACE(picked.list->item(row)->text().toStdString() +
                         (mode == QIcon::Selected ? " selected" : ""));
            EXPECT_EQ(icon.actualSize(QSize(kIconSize, kIconSize), mode),
                      QSize(kIconSize, kIconSize));
        }
    }
    const auto picture = [&picked](int row, QIcon::Mode mode) {
        return picked.list->item(row)->icon().pixmap(kIconSize, mode).toImage();
    };
    // The small one is scaled up to the corners; the wide one fits the width, centred.
    EXPECT_EQ(picture(2, QIcon::Normal).pixelColor(0, 0), picked.green);
    EXPECT_EQ(picture(2, QIcon::Normal).pixelColor(kIconSize - 1, kIconSize - 1), picked.green);
    EXPECT_EQ(picture(3, QIcon::Normal).pixelColor(0, kIconSize / 2), picked.red);
    EXPECT_EQ(picture(3, QIcon::Normal).pixelColor(kIconSize / 2, 0).alpha(), 0);
    EXPECT_EQ(picture(0, QIcon::Selected).pixelColor(kIconSize / 2, kIconSize / 2), picked.blue);
}

// The neutral symbol of an application without a picture and the search field's magnifier
// read on what they are drawn on (3:1), on a plain and on a selected row, in either scheme,
// also after a switch while the sheet is open; the names and the added row's mark read as text
// (4.5:1; on the selection, as its white name does, 3:1), and a row not added has no mark.
TEST(ApplicationPicker, SymbolsNamesAndTheAddedMarkReadInBothSchemes) {
    PickerGround picked;
    ASSERT_NE(picked.picker, nullptr);
    ASSERT_EQ(picked.picker->shownAddedNames(), (QStringList{"Bravo", "Microsoft Word"}));
    QWidget& sheet = *picked.picker->window();
    const auto* search = picked.picker->findChild<QLineEdit*>(QStringLiteral("applicationSearch"));
    const QToolButton* magnifier = nullptr;
    for (const QToolButton* button : search->findChildren<QToolButton*>()) {
        if (button->defaultAction() != nullptr &&
            button->defaultAction()->objectName() == QStringLiteral("searchSymbol")) {
            magnifier = button;
        }
    }
    ASSERT_NE(magnifier, nullptr);
    constexpr int kFallbackRow = 1;
    constexpr int kNotAddedRow = 2;
    const auto iconArea = [](const QRect& row) {
        return QRect(row.left(), row.top(), kIconSize + 8, row.height());
    };
    // Where the mark stands: the row's last quarter.
    const auto markArea = [](const QRect& row) {
        return QRect(row.right() - row.width() / 4, row.top() + 2, row.width() / 4 - 2,
                     row.height() - 4);
    };
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sheet.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        picked.list->setCurrentRow(0);
        QImage image = grab(sheet, sheet.size());

        const QRect plain = picked.rowRect(kFallbackRow);
        const QColor rowGround = image.pixelColor(plain.left() + 1, plain.center().y());
        EXPECT_GE(contrastRatio(inkIn(image, iconArea(plain), rowGround), rowGround), 3.0)
            << "the symbol of a row";
        const QRect name(plain.left() + kIconSize + 8, plain.top(), plain.width() / 2,
                         plain.height());
        EXPECT_GE(contrastRatio(inkIn(image, name, rowGround), rowGround), 4.5) << "a row's name";
        EXPECT_GE(contrastRatio(inkIn(image, markArea(plain), rowGround), rowGround), 4.5)
            << "the mark of an added row";
        const QRect notAdded = picked.rowRect(kNotAddedRow);
        EXPECT_LT(contrastRatio(inkIn(image, markArea(notAdded), rowGround), rowGround), 1.1)
            << "the end of a row not added";

        const QRect field(magnifier->mapTo(&sheet, QPoint(0, 0)), magnifier->size());
        const QColor fieldGround = image.pixelColor(field.topLeft() + QPoint(1, 1));
        EXPECT_GE(contrastRatio(inkIn(image, field, fieldGround), fieldGround), 3.0)
            << "the magnifier";

        picked.list->setCurrentRow(kFallbackRow);
        image = grab(sheet, sheet.size());
        const QRect selected = picked.rowRect(kFallbackRow);
        const QColor selection = image.pixelColor(selected.right() - 2, selected.center().y());
        EXPECT_GE(contrastRatio(inkIn(image, iconArea(selected), selection), selection), 3.0)
            << "the symbol of a selected row";
        EXPECT_GE(contrastRatio(inkIn(image, markArea(selected), selection), selection), 3.0)
            << "the mark of a selected row";
    }
}

// The row under the pointer shows where a click lands, in either scheme: its fill stands apart
// from the plain rows' and from the selection's, and goes with the pointer.
TEST(ApplicationPicker, TheRowUnderThePointerShowsAndGoesWithIt) {
    PickerGround picked;
    ASSERT_NE(picked.picker, nullptr);
    QWidget& sheet = *picked.picker->window();
    constexpr int kSelected = 0;
    constexpr int kHovered = 2;
    constexpr int kPlain = 3;
    const auto fillOf = [&picked](const QImage& image, int row) {
        // The row's end: past its name, before an added row's mark.
        const QRect area = picked.rowRect(row);
        return image.pixelColor(area.center().x() + area.width() / 8, area.center().y());
    };
    auto* search = picked.picker->findChild<QLineEdit*>(QStringLiteral("applicationSearch"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sheet.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        picked.list->setCurrentRow(kSelected);
        const QPoint over = picked.list->visualItemRect(picked.list->item(kHovered)).center();
        QTest::mouseMove(picked.list->viewport(), over - QPoint(4, 0));
        QTest::mouseMove(picked.list->viewport(), over);
        QCoreApplication::processEvents();
        QImage image = grab(sheet, sheet.size());
        saveArtifact(image, QStringLiteral("application-picker-hovered-%1")
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        const QColor plain = fillOf(image, kPlain);
        const QColor hovered = fillOf(image, kHovered);
        EXPECT_GE(contrastRatio(hovered, plain), 1.15)
            << hovered.name().toStdString() << " beside " << plain.name().toStdString();
        EXPECT_GE(contrastRatio(hovered, fillOf(image, kSelected)), 1.5) << "like the selection";

        QTest::mouseMove(search, search->rect().center());
        QCoreApplication::processEvents();
        image = grab(sheet, sheet.size());
        EXPECT_LT(contrastRatio(fillOf(image, kHovered), plain), 1.02) << "the row stays lit";
    }
}

}  // namespace
}  // namespace lexmoor::testing
