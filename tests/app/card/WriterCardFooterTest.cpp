#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/card/WriterCardTestSupport.h"
#include "app/support/Grab.h"
#include "card/WriterCardExporter.h"
#include "card/WriterCardFooter.h"
#include "card/WriterCardView.h"
#include "design/Painting.h"
#include "fakes/FakeFilePicker.h"
#include "model/EnumTable.h"

namespace lexmoor::testing {
namespace {

using app::card::WriterCardExporter;
using app::card::WriterCardFooter;
using app::card::WriterCardView;

// A footer over a fresh state with no history (no achievements), as the author page hosts it.
struct FooterGround {
    FooterGround() {
        state = &harness.make();
        harness.settle();
        pinFonts();
    }
    WriterCardFooter& footer() {
        if (!footer_) {
            footer_ = std::make_unique<WriterCardFooter>(*state, sampleCardData(), picker);
        }
        return *footer_;
    }
    void addWords(std::int64_t words) {
        state->container().sessions()->addManualSession(
            std::nullopt, Date(AppStateHarness::kStart - 86'400), words, 3'600,
            SessionType::drafting, std::nullopt);
        state->refresh();
        harness.settle();
        QCoreApplication::processEvents();
    }

    AppStateHarness harness;
    app::AppState* state = nullptr;
    std::shared_ptr<fakes::FakeFilePicker> picker = std::make_shared<fakes::FakeFilePicker>();
    std::unique_ptr<WriterCardFooter> footer_;
};

// The texts the palette menu lists (hidden rows left out).
std::vector<std::string> listed(const QComboBox& menu) {
    const auto* list = qobject_cast<const QListView*>(menu.view());
    std::vector<std::string> texts;
    for (int i = 0; i < menu.count(); ++i) {
        if (list == nullptr || !list->isRowHidden(i)) {
            texts.push_back(menu.itemText(i).toStdString());
        }
    }
    return texts;
}

TEST(WriterCardFooter, ThePaletteMenuListsWhatTheAchievementsUnlock) {
    FooterGround ground;
    WriterCardFooter& footer = ground.footer();
    EXPECT_EQ(listed(footer.paletteMenu()), (std::vector<std::string>{"Ember", "Slate"}));
    EXPECT_EQ(footer.paletteMenu().currentText(), "Ember");
    EXPECT_EQ(footer.motionMenu().currentText(), "Embers");
    EXPECT_EQ(footer.motionMenu().count(), 6);

    // A million words also reach 1,000, 10,000 and 100,000, but not 100 sessions or a
    // 30-day streak. The list follows the state's published change.
    ground.addWords(1'000'000);
    EXPECT_EQ(listed(footer.paletteMenu()),
              (std::vector<std::string>{"Ember", "Gold", "Rose", "Forest", "Ocean", "Slate"}));
}

TEST(WriterCardFooter, ALockedStoredPaletteStaysSelectedUnlistedAndOnTheCard) {
    FooterGround ground;
    ground.state->changeSettings([](UserSettings& s) {
        s.cardPalette = CardPalette::gold;
        s.cardAnimation = CardAnimation::smoke;
    });
    WriterCardFooter& footer = ground.footer();
    EXPECT_EQ(footer.paletteMenu().currentText(), "Gold");
    EXPECT_EQ(listed(footer.paletteMenu()), (std::vector<std::string>{"Ember", "Slate"}));
    EXPECT_EQ(footer.motionMenu().currentText(), "Smoke");

    // The host's data still says ember and embers; the picture uses what is stored.
    const app::WriterCardData current = footer.current();
    EXPECT_EQ(current.palette, CardPalette::gold);
    EXPECT_EQ(current.animation, CardAnimation::smoke);
    app::WriterCardData gold = sampleCardData();
    gold.palette = CardPalette::gold;
    gold.animation = CardAnimation::smoke;
    const auto png = WriterCardExporter::pngData(current, 2);
    ASSERT_TRUE(png);
    EXPECT_EQ(png, WriterCardExporter::pngData(gold, 2));
    EXPECT_NE(png, WriterCardExporter::pngData(sampleCardData(), 2));
}

TEST(WriterCardFooter, AChoiceSavesOnce) {
    FooterGround ground;
    WriterCardFooter& footer = ground.footer();
    int published = 0;
    QObject::connect(ground.state, &app::AppState::settingsChanged, &footer, [&] { ++published; });
    // What one run of the settings path publishes.
    ground.state->changeSettings([](UserSettings&) {});
    const int perSave = published;
    ASSERT_GT(perSave, 0);
    published = 0;

    QComboBox& palettes = footer.paletteMenu();
    Q_EMIT palettes.activated(palettes.findText(QStringLiteral("Slate")));
    EXPECT_EQ(published, perSave);
    EXPECT_EQ(ground.state->settings().cardPalette, std::optional(CardPalette::slate));
    EXPECT_EQ(palettes.currentText(), "Slate");

    QComboBox& motions = footer.motionMenu();
    Q_EMIT motions.activated(motions.findText(QStringLiteral("Heat haze")));
    EXPECT_EQ(published, 2 * perSave);
    EXPECT_EQ(ground.state->settings().cardAnimation, std::optional(CardAnimation::heatHaze));
    EXPECT_EQ(footer.current().animation, CardAnimation::heatHaze);
}

// Copy leaves the card on the clipboard; to a screen reader it says what it copies, and that
// it did, as nothing on the screen changes.
TEST(WriterCardFooter, CopyLeavesTheCardOnTheClipboard) {
    FooterGround ground;
    WriterCardFooter& footer = ground.footer();
    auto* copy = footer.findChild<QAbstractButton*>(QStringLiteral("copyCard"));
    ASSERT_NE(copy, nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(copy);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Copy writer card"));
    EXPECT_EQ(spoken->text(QAccessible::Description),
              QStringLiteral("Puts the card on the clipboard as a picture"));
    QGuiApplication::clipboard()->clear();
    copy->click();
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(1520, 880));
    const QList<QWidget*> notices =
        footer.window()->findChildren<QWidget*>(QStringLiteral("spokenNotice"));
    ASSERT_FALSE(notices.isEmpty()) << "no notice that the card was copied";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notices.back())->text(QAccessible::Name),
              QStringLiteral("Writer card copied"));
}

TEST(WriterCardFooter, ExportWritesThePNGWhereTheWriterChoseAndTellsAFailure) {
    FooterGround ground;
    WriterCardFooter& footer = ground.footer();
    const std::filesystem::path folder = ground.harness.home.path() / "cards";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "card.png";
    std::ofstream(folder / "plain-file") << "not a folder";

    // Cancelled: nothing written, nothing said.
    footer.exportCard();
    EXPECT_EQ(ground.picker->lastSuggestedName, QStringLiteral("Quorvane-Writer-Card.png"));
    EXPECT_FALSE(ground.state->alertMessage());

    ground.picker->saveAnswers = {target, target, folder / "plain-file" / "card.png"};
    footer.exportCard();
    footer.exportCard();  // a second export replaces the file
    QFile written(QString::fromStdString(target.string()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), WriterCardExporter::pngData(footer.current(), 2));
    EXPECT_FALSE(ground.state->alertMessage());

    footer.exportCard();
    ASSERT_TRUE(ground.state->alertMessage());
    EXPECT_TRUE(QString::fromStdString(*ground.state->alertMessage())
                    .startsWith("The writer card could not be written: "))
        << *ground.state->alertMessage();
}

TEST(WriterCardFooter, RepaintingReadsNothing) {
    FooterGround ground;
    WriterCardFooter& footer = ground.footer();
    grab(footer, QSize(760, 64));
    for (auto& database : ground.harness.databases) {
        database->mark();
    }
    footer.repaint();
    for (auto& database : ground.harness.databases) {
        EXPECT_EQ(database->statementsSinceMark(), 0u);
    }
}

// The card as the author page hosts it, its footer laid over the bottom band, clipped to the
// card's outline: how a writer sees it, in every palette.
QImage hostedCard(app::AppState& state, const app::WriterCardData& data, bool withFooter,
                  std::shared_ptr<fakes::FakeFilePicker> picker) {
    QWidget host;
    host.setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QStackedLayout(&host);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* card = new WriterCardView(data, false, 760, withFooter ? 64 : 0, 14);
    QWidget* footerLayer = nullptr;
    if (withFooter) {
        footerLayer = new QWidget;
        auto* column = new QVBoxLayout(footerLayer);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        column->addWidget(new WriterCardFooter(state, data, std::move(picker)));
        stack->addWidget(footerLayer);
    }
    stack->addWidget(card);
    if (footerLayer != nullptr) {
        footerLayer->raise();
    }
    const QSize size(760, withFooter ? 504 : 440);
    QImage picture = renderTransparent(host, size);
    // Clipped as the host clips it, then over a page-coloured ground.
    QImage clipped(picture.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.fill(QColor(0xec, 0xec, 0xec));
    QPainter painter(&clipped);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(app::design::continuousRoundedRect(QRectF(QPointF(0, 0), size), 14));
    painter.drawImage(0, 0, picture);
    return clipped;
}

TEST(WriterCardFooter, GrabsOfTheCardInEachPalette) {
    FooterGround ground;
    for (const auto& palette : EnumTable<CardPalette>::entries) {
        SCOPED_TRACE(std::string(palette.raw));
        app::WriterCardData data = sampleCardData();
        data.palette = palette.value;
        for (const bool withFooter : {false, true}) {
            const QImage picture = hostedCard(*ground.state, data, withFooter, ground.picker);
            EXPECT_EQ(picture.height(), withFooter ? 504 : 440);
            saveArtifact(picture, QStringLiteral("card-writer-%1%2")
                                      .arg(QLatin1String(palette.raw.data()))
                                      .arg(withFooter ? QStringLiteral("-footer") : QString()));
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
