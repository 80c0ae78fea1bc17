#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "design/GlassSwitch.h"
#include "model/EnumTable.h"
#include "model/Uuid.h"
#include "screens/settings/PaletteGrid.h"
#include "screens/settings/SettingsStepper.h"

namespace lexmoor::testing {
namespace {

using app::settings::PaletteGrid;

// The settings page shown and active, the week starting on Monday, no achievement reached:
// ember and slate open, the other palettes locked.
struct ShownSettings {
    ShownSettings() {
        pinFonts();
        harness.settle();
        state.changeSettings([](UserSettings& s) {
            s.weekStart = WeekStart::monday;
            s.streakThresholdKind = StreakThresholdKind::custom;
        });
        page.view.resize(1060, 800);
        page.view.show();
        page.view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page.view));
        harness.settle();
    }

    PaletteGrid& grid() { return page.child<PaletteGrid>(QStringLiteral("cardPalette")); }

    AppStateHarness harness;
    app::AppState& state = harness.make();
    SettingsPage page{state};
};

QString colourName(CardPalette palette) {
    const std::string_view name = displayName(palette);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QAccessibleInterface& accessible(QWidget& widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&widget);
    if (found == nullptr) {
        ADD_FAILURE() << "no accessible interface for " << describeControl(widget);
        throw std::runtime_error("no accessible interface");
    }
    return *found;
}

// The page's controls that have no label tied to them in the layout speak a name of their own:
// the fields with only a placeholder, each weekday's switch (its label is set as the week
// turns), and the page itself, which Tab reaches.
TEST(SettingsAccessible, ControlsWithoutATiedLabelSpeakTheirNames) {
    ShownSettings rig;
    auto& page = rig.page;
    const struct {
        const char* object;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        {"communityDisplayName", QStringLiteral("Display name"), QAccessible::EditableText},
        {"streakCustomWords", QStringLiteral("Custom words"), QAccessible::EditableText},
        {"screenScroller", QStringLiteral("Settings"), QAccessible::Section},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.object);
        QAccessibleInterface& control = accessible(page.child<QWidget>(test.object));
        EXPECT_EQ(control.text(QAccessible::Name), test.name);
        EXPECT_EQ(control.role(), test.role);
    }

    const QStringList week{"Monday", "Tuesday",  "Wednesday", "Thursday",
                           "Friday", "Saturday", "Sunday"};
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto& day =
            page.child<app::design::GlassToggle>(QStringLiteral("schedule-%1").arg(weekday));
        const QString expected = week[(weekday + 5) % 7];
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(accessible(day.glassSwitch()).text(QAccessible::Name), expected);
    }
    // A stepper's buttons say which value they change, as it now reads.
    auto& stepper = page.child<app::settings::SettingsStepper>("minimumAutomaticSessionMinutes");
    const QList<QToolButton*> buttons = stepper.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(accessible(*button).text(QAccessible::Description), stepper.labelText());
    }

    // A week that starts on Sunday moves every switch's day, and its name with it.
    rig.state.changeSettings([](UserSettings& s) { s.weekStart = WeekStart::sunday; });
    rig.harness.settle();
    auto& first = page.child<app::design::GlassToggle>(QStringLiteral("schedule-1"));
    EXPECT_EQ(accessible(first.glassSwitch()).text(QAccessible::Name), QStringLiteral("Sunday"));
}

// Each application's switch and bin say which application they act on.
TEST(SettingsAccessible, EachApplicationsSwitchAndBinSayItsName) {
    ShownSettings rig;
    const Date now = rig.state.container().dateProvider()->now();
    for (const std::string name : {"Ghostwriter", "Mousepad"}) {
        rig.state.container().applicationRepository().insert(WritingApplication{
            .id = makeUUIDString(),
            .bundleIdentifier = "org.example." + name,
            .displayName = name,
            .adapterType = AdapterType::generic,
            .enabled = name == "Mousepad",
            .automaticTrackingEnabled = true,
            .createdAt = now,
            .updatedAt = now,
        });
    }
    rig.state.refresh();
    rig.harness.settle();
    nextTurns();
    const QList<QWidget*> rows =
        rig.page.view.findChildren<QWidget*>(QStringLiteral("application"));
    ASSERT_EQ(rows.size(), 2);
    for (QWidget* row : rows) {
        const QString name = row->findChild<QLabel*>(QStringLiteral("applicationName"))->text();
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface& enabled =
            accessible(*row->findChild<QWidget*>(QStringLiteral("applicationEnabled")));
        EXPECT_EQ(enabled.text(QAccessible::Name), name);
        EXPECT_TRUE(enabled.state().checkable);
        EXPECT_EQ(bool(enabled.state().checked), name == QStringLiteral("Mousepad"));
        QAccessibleInterface& remove =
            accessible(*row->findChild<QWidget*>(QStringLiteral("removeApplication")));
        EXPECT_EQ(remove.text(QAccessible::Name), QStringLiteral("Remove ") + name);
        EXPECT_EQ(remove.role(), QAccessible::Button);
    }
}

// The colour grid is a named group of radio buttons, one per palette in its order, named by
// the colour the grid shows under it: the chosen one checked, a locked one saying so in its
// name, unavailable, and telling what unlocks it as the pointer's tooltip does.
TEST(SettingsAccessible, EachColourIsANamedRadioButtonChosenAndLockedSaid) {
    ShownSettings rig;
    rig.state.changeSettings([](UserSettings& s) { s.cardPalette = CardPalette::slate; });
    rig.harness.settle();
    PaletteGrid& grid = rig.grid();
    QAccessibleInterface& group = accessible(grid);
    EXPECT_EQ(group.role(), QAccessible::Grouping);
    EXPECT_FALSE(group.text(QAccessible::Name).isEmpty());
    const auto& palettes = EnumTable<CardPalette>::entries;
    ASSERT_EQ(group.childCount(), static_cast<int>(palettes.size()));
    for (int index = 0; index < group.childCount(); ++index) {
        const CardPalette palette = palettes[static_cast<std::size_t>(index)].value;
        const QString colour = colourName(palette);
        SCOPED_TRACE(colour.toStdString());
        QAccessibleInterface* swatch = group.child(index);
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(group.indexOfChild(swatch), index);
        EXPECT_EQ(swatch->parent(), &group);
        EXPECT_EQ(swatch->role(), QAccessible::RadioButton);
        EXPECT_EQ(bool(swatch->state().checked), palette == CardPalette::slate);
        const bool locked = !grid.isUnlocked(palette);
        EXPECT_EQ(bool(swatch->state().disabled), locked);
        EXPECT_EQ(swatch->text(QAccessible::Name),
                  locked ? colour + QStringLiteral(", locked") : colour);
        EXPECT_EQ(swatch->text(QAccessible::Description),
                  locked ? grid.toolTipFor(palette) : QString());
        const QRect cell = grid.cellRect(palette);
        EXPECT_EQ(swatch->rect(), QRect(grid.mapToGlobal(cell.topLeft()), cell.size()));
        const QPoint middle = grid.mapToGlobal(cell.center());
        EXPECT_EQ(group.childAt(middle.x(), middle.y()), swatch);
    }
    EXPECT_GE(std::count_if(palettes.begin(), palettes.end(),
                            [&grid](const auto& entry) { return !grid.isUnlocked(entry.value); }),
              1);
}

// A screen reader finds the focus on the colour the keyboard is on: the chosen one when Tab
// arrives, then each as the arrows, Home and End move, locked ones too; none once Tab leaves.
TEST(SettingsAccessible, TheFocusIsOnTheSwatchTheKeysAreOn) {
    ShownSettings rig;
    PaletteGrid& grid = rig.grid();
    QAccessibleInterface& group = accessible(grid);
    EXPECT_EQ(group.focusChild(), nullptr);
    tabTo(grid);
    ASSERT_TRUE(grid.hasFocus());
    for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_Right, Qt::Key_End, Qt::Key_Home}) {
        if (key != Qt::Key_unknown) {
            QTest::keyClick(&grid, key);
        }
        SCOPED_TRACE(colourName(grid.current()).toStdString());
        QAccessibleInterface* focused = accessible(rig.page.view).focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, group.child(static_cast<int>(grid.current())));
        EXPECT_TRUE(focused->text(QAccessible::Name).startsWith(colourName(grid.current())));
        EXPECT_TRUE(focused->state().focused);
        for (int index = 0; index < group.childCount(); ++index) {
            EXPECT_EQ(bool(group.child(index)->state().focused), group.child(index) == focused);
        }
    }
    EXPECT_TRUE(group.child(static_cast<int>(CardPalette::ember))->state().checked);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(group.focusChild(), nullptr);
}

}  // namespace
}  // namespace lexmoor::testing
