#include <gtest/gtest.h>

#include <QTest>
#include <QToolTip>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/settings/KeyboardTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "design/FocusRing.h"
#include "screens/settings/PaletteGrid.h"

namespace lexmoor::testing {
namespace {

using app::settings::PaletteGrid;

// The settings page shown and active, no achievement reached: ember and slate open, the other
// palettes locked.
struct PalettePage {
    static constexpr QSize kSize{1060, 800};

    PalettePage() {
        pinFonts();
        harness.settle();
        page.view.resize(kSize);
        page.view.show();
        page.view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page.view));
        harness.settle();
    }

    PaletteGrid& grid() { return page.child<PaletteGrid>(QStringLiteral("cardPalette")); }
    QWidget& outline() { return page.child<QWidget>(QStringLiteral("paletteFocusOutline")); }
    std::optional<CardPalette> stored() const { return state.settings().cardPalette; }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&grid(), key, modifiers);
        harness.settle();
    }

    AppStateHarness harness;
    app::AppState& state = harness.make();
    SettingsPage page{state};
};

// Tab reaches the writer card's swatches, on the chosen one, which wears the controls' ring in
// sight in either scheme; a click gives no ring.
TEST(PaletteGridKeyboard, TabReachesTheChosenSwatchWithItsRing) {
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        PalettePage page;
        page.state.changeSettings([](UserSettings& s) { s.cardPalette = CardPalette::slate; });
        page.harness.settle();
        ASSERT_EQ(page.grid().selected(), CardPalette::slate);

        tabTo(page.grid());
        ASSERT_TRUE(page.grid().hasFocus());
        EXPECT_EQ(page.grid().current(), CardPalette::slate);
        EXPECT_EQ(page.outline().geometry(), page.grid().cellRect(CardPalette::slate));
        EXPECT_TRUE(wholeInSight(page.outline(), app::design::FocusRing::kReach));
        QWidget& window = page.page.view;
        const QImage picture = grab(window, window.size());
        EXPECT_TRUE(showsRingAround(picture, window, page.outline()));
        const QRect card = QRect(page.grid().mapTo(&window, QPoint()), page.grid().size())
                               .adjusted(-24, -24, 24, 24);
        saveArtifact(picture.copy(card),
                     QStringLiteral("settings-palette-keyboard-%1").arg(dark ? "dark" : "light"));
    }
}

// The arrows, Home and End move from swatch to swatch; Space, Return and Enter choose the one
// the keyboard is on, as a click does. A locked one tells what unlocks it in the pointer's
// tooltip, and choosing it changes nothing.
TEST(PaletteGridKeyboard, TheKeysMoveAndChooseAndALockedSwatchSaysWhatUnlocksIt) {
    PalettePage page;
    tabTo(page.grid());
    ASSERT_EQ(page.grid().current(), CardPalette::ember);

    page.press(Qt::Key_Right);
    EXPECT_EQ(page.grid().current(), CardPalette::gold);
    EXPECT_EQ(page.outline().geometry(), page.grid().cellRect(CardPalette::gold));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), page.grid().toolTipFor(CardPalette::gold));
    page.press(Qt::Key_Space);
    EXPECT_FALSE(page.stored().has_value());

    const struct {
        const char* name;
        Qt::Key move;
        CardPalette reached;
        Qt::Key choose;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"End, then Space", Qt::Key_End, CardPalette::slate, Qt::Key_Space, Qt::NoModifier},
        {"Home, then Return", Qt::Key_Home, CardPalette::ember, Qt::Key_Return, Qt::NoModifier},
        {"End, then Enter", Qt::Key_End, CardPalette::slate, Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        page.press(test.move);
        EXPECT_EQ(page.grid().current(), test.reached);
        // A tooltip fades out.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        page.press(test.choose, test.modifiers);
        EXPECT_EQ(page.stored(), test.reached);
        EXPECT_TRUE(page.grid().hasFocus());
        EXPECT_EQ(page.grid().selected(), test.reached);
    }

    // Up and Down go a row at a time, and stay at the edge.
    int perRow = 0;
    for (const auto& entry : EnumTable<CardPalette>::entries) {
        perRow += page.grid().swatchRect(entry.value).top() ==
                  page.grid().swatchRect(CardPalette::ember).top();
    }
    const int count = static_cast<int>(EnumTable<CardPalette>::entries.size());
    page.press(Qt::Key_Home);
    page.press(Qt::Key_Up);
    EXPECT_EQ(page.grid().current(), CardPalette::ember);
    page.press(Qt::Key_Down);
    EXPECT_EQ(static_cast<int>(page.grid().current()), perRow < count ? perRow : 0);
}

}  // namespace
}  // namespace lexmoor::testing
