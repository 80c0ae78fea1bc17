#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/KeyboardTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "community/SocialService.h"
#include "design/ColorScheme.h"
#include "design/GlassSwitch.h"
#include "design/SmallViews.h"
#include "design/Theme.h"
#include "design/WordCountField.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/RecordingDatabase.h"
#include "model/EnumTable.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/PaletteGrid.h"
#include "screens/settings/PermissionCenterView.h"
#include "screens/settings/SettingsStepper.h"
#include "services/AppContainer.h"
#include "services/BackupService.h"
#include "support/TemporaryFolder.h"
#include "tracking/linux/XdgAutostartLoginItem.h"

namespace lexmoor::testing {
namespace {

using app::settings::PaletteGrid;
using app::settings::SettingsStepper;
using app::settings::SettingsView;

void click(app::design::GlassToggle& toggle) {
    toggle.glassSwitch().click();
}

template <class Enum>
void choose(QComboBox& picker, Enum value) {
    const auto& entries = EnumTable<Enum>::entries;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].value == value) {
            Q_EMIT picker.activated(static_cast<int>(index));
            return;
        }
    }
    ADD_FAILURE() << "no such option";
}

void clickPalette(PaletteGrid& grid, CardPalette palette) {
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(palette).center());
}

void commit(QLineEdit& field, const QString& text) {
    field.setText(text);
    Q_EMIT field.editingFinished();
}

// Every control of the page writes exactly its own field, through the whole settings path:
// the record published, the permissions, the settings and data version of the refresh.
TEST(SettingsView, EveryControlWritesOnlyItsFieldThroughTheWholePath) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    state.changeSettings([](UserSettings& settings) { settings.notificationsEnabled = true; });
    SettingsPage page(state);
    using Toggle = app::design::GlassToggle;

    struct Case {
        const char* name;
        std::function<void(SettingsPage&)> act;
        std::function<void(UserSettings&)> expect;
    };
    const std::vector<Case> cases{
        {"launch at login", [](auto& p) { click(p.template child<Toggle>("launchAtLogin")); },
         [](UserSettings& s) { s.launchAtLogin = true; }},
        {"start tracking",
         [](auto& p) { click(p.template child<Toggle>("startTrackingAtLaunch")); },
         [](UserSettings& s) { s.startTrackingAtLaunch = false; }},
        {"tray", [](auto& p) { click(p.template child<Toggle>("menuBarShowsWordCount")); },
         [](UserSettings& s) { s.menuBarShowsWordCount = false; }},
        {"hud", [](auto& p) { click(p.template child<Toggle>("hudEnabled")); },
         [](UserSettings& s) { s.hudEnabled = true; }},
        {"island", [](auto& p) { click(p.template child<Toggle>("writingIslandEnabled")); },
         [](UserSettings& s) { s.writingIslandEnabled = false; }},
        {"appearance",
         [](auto& p) { choose(p.template child<QComboBox>("appearance"), AppAppearance::dark); },
         [](UserSettings& s) { s.appearance = AppAppearance::dark; }},
        {"palette",
         [](auto& p) {
             clickPalette(p.template child<PaletteGrid>("cardPalette"), CardPalette::slate);
         },
         [](UserSettings& s) { s.cardPalette = CardPalette::slate; }},
        {"card motion",
         [](auto& p) {
             choose(p.template child<QComboBox>("cardAnimation"), CardAnimation::smoke);
         },
         [](UserSettings& s) { s.cardAnimation = CardAnimation::smoke; }},
        {"tracking mode",
         [](auto& p) { choose(p.template child<QComboBox>("trackingMode"), TrackingMode::manual); },
         [](UserSettings& s) { s.trackingMode = TrackingMode::manual; }},
        {"timeout",
         [](auto& p) {
             choose(p.template child<QComboBox>("inactivityTimeout"), InactivityTimeout::never);
         },
         [](UserSettings& s) { s.inactivityTimeout = InactivityTimeout::never; }},
        {"session type",
         [](auto& p) {
             choose(p.template child<QComboBox>("defaultSessionType"), SessionType::research);
         },
         [](UserSettings& s) { s.defaultSessionType = SessionType::research; }},
        {"project matching",
         [](auto& p) { click(p.template child<Toggle>("automaticProjectMatching")); },
         [](UserSettings& s) { s.automaticProjectMatching = false; }},
        {"minimum minutes",
         [](auto& p) {
             p.template child<SettingsStepper>("minimumAutomaticSessionMinutes").stepDown();
         },
         [](UserSettings& s) { s.minimumAutomaticSessionMinutes = 4; }},
        {"tolerance",
         [](auto& p) {
             p.template child<SettingsStepper>("automaticSessionNetToleranceWords").stepUp();
         },
         [](UserSettings& s) { s.automaticSessionNetToleranceWords = 1; }},
        {"schedule", [](auto& p) { click(p.template child<Toggle>("schedule-2")); },
         [](UserSettings& s) {
             for (WritingSchedule& entry : s.writingSchedule) {
                 if (entry.weekday == 2) {
                     entry.enabled = !entry.enabled;
                     break;
                 }
             }
         }},
        {"streak kind",
         [](auto& p) {
             choose(p.template child<QComboBox>("streakThresholdKind"),
                    StreakThresholdKind::words500);
         },
         [](UserSettings& s) { s.streakThresholdKind = StreakThresholdKind::words500; }},
        {"custom words",
         [](auto& p) { commit(p.template child<QLineEdit>("streakCustomWords"), "300"); },
         [](UserSettings& s) { s.streakCustomWords = 300; }},
        {"week start",
         [](auto& p) { choose(p.template child<QComboBox>("weekStart"), WeekStart::monday); },
         [](UserSettings& s) { s.weekStart = WeekStart::monday; }},
        {"goals", [](auto& p) { click(p.template child<Toggle>("notifyOnGoals")); },
         [](UserSettings& s) { s.notifyOnGoals = false; }},
        {"streaks", [](auto& p) { click(p.template child<Toggle>("notifyOnStreaks")); },
         [](UserSettings& s) { s.notifyOnStreaks = false; }},
        {"milestones", [](auto& p) { click(p.template child<Toggle>("notifyOnMilestones")); },
         [](UserSettings& s) { s.notifyOnMilestones = false; }},
        // After the kinds: off, they cannot be switched.
        {"notifications", [](auto& p) { click(p.template child<Toggle>("notificationsEnabled")); },
         [](UserSettings& s) { s.notificationsEnabled = false; }},
        {"display name",
         [](auto& p) {
             QTest::keyClicks(&p.template child<QLineEdit>("communityDisplayName"), "A");
         },
         [](UserSettings& s) { s.communityDisplayName = "A"; }},
        {"sharing", [](auto& p) { click(p.template child<Toggle>("publishStatsEnabled")); },
         [](UserSettings& s) { s.publishStatsEnabled = true; }},
        {"samples", [](auto& p) { click(p.template child<Toggle>("showSampleCommunity")); },
         [](UserSettings& s) { s.showSampleCommunity = true; }},
        {"preview",
         [](auto& p) { p.template child<SettingsStepper>("postPreviewWordLimit").stepUp(); },
         [](UserSettings& s) { s.postPreviewWordLimit = 210; }},
        {"diagnostics", [](auto& p) { click(p.template child<Toggle>("diagnosticsEnabled")); },
         [](UserSettings& s) { s.diagnosticsEnabled = true; }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ground.settle();
        UserSettings expected = state.settings();
        entry.expect(expected);
        PublicationLog log(state);
        entry.act(page);
        EXPECT_EQ(state.settings(), expected);
        EXPECT_EQ(state.container().settings(), expected) << "stored, not only shown";
        EXPECT_EQ(log.entries,
                  (std::vector<std::string>{"settings", "permissions", "settings", "data"}));
    }
}

// The same value again still runs the whole path; the page never compares.
TEST(SettingsView, AnEqualValueStillRunsThePath) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    state.changeSettings([](UserSettings& settings) {
        settings.globalHotkey = HotkeyConfiguration{0x6b, 4608, "Ctrl+Shift+K", true};
    });
    const UserSettings before = state.settings();
    const int grabs = ground.harness().hotkey->registerCalls;
    PublicationLog log(state);

    choose(page.child<QComboBox>("trackingMode"), before.trackingMode);
    commit(page.child<QLineEdit>("streakCustomWords"), QString::number(before.streakCustomWords));

    EXPECT_EQ(state.settings(), before);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"settings", "permissions", "settings", "data", "settings",
                                        "permissions", "settings", "data"}));
    EXPECT_EQ(ground.harness().hotkey->registerCalls, grabs + 2) << "the hotkey is grabbed again";
}

TEST(SettingsView, AFailingStoreAlertsAndShowsTheStoredValue) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        ground.database().execute(std::string("CREATE TRIGGER refuse_settings_") + event +
                                  " BEFORE " + event +
                                  " ON user_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    auto& hud = page.child<app::design::GlassToggle>("hudEnabled");
    ASSERT_FALSE(hud.isChecked());

    click(hud);

    EXPECT_TRUE(state.alertMessage().has_value());
    EXPECT_FALSE(state.settings().hudEnabled.has_value());
    EXPECT_FALSE(hud.isChecked()) << "the switch snaps back to what is stored";
}

TEST(SettingsView, TheGeneralCardSpeaksOfThisDesktop) {
    qtTestApplication();
    ScreenFixture ground;
    SettingsPage page(ground.state());

    EXPECT_EQ(page.child<app::design::GlassToggle>("menuBarShowsWordCount").label().text(),
              "Show live session in tray");
    EXPECT_EQ(page.child<app::design::GlassToggle>("writingIslandEnabled").label().text(),
              "Writing island at the top of the screen");
    EXPECT_TRUE(page.showsText(
        "At rest the tray icon's tooltip and menu show today's words; while a session is active "
        "they show the live word count and elapsed time."));
    EXPECT_TRUE(page.showsText(
        "On by default. The timer and word count sit at the top of the screen, only while a "
        "session or sprint is active. Click it to open the dashboard."));
}

TEST(SettingsView, UnsetPanelsShowTheirDefaultsAndHoldAValueOnceTouched) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    auto& hud = page.child<app::design::GlassToggle>("hudEnabled");
    auto& island = page.child<app::design::GlassToggle>("writingIslandEnabled");
    ASSERT_FALSE(state.settings().hudEnabled.has_value());
    ASSERT_FALSE(state.settings().writingIslandEnabled.has_value());
    EXPECT_FALSE(hud.isChecked());
    EXPECT_TRUE(island.isChecked());

    click(hud);
    click(hud);

    EXPECT_EQ(state.settings().hudEnabled, std::optional<bool>(false));
    EXPECT_FALSE(hud.isChecked());
}

TEST(SettingsView, WithoutAchievementsOnlyTheStarterPalettesOpen) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    harness.settle();
    SettingsPage page(state);
    page.view.model().setShown(true);
    auto& grid = page.child<PaletteGrid>("cardPalette");

    for (const auto& entry : EnumTable<CardPalette>::entries) {
        SCOPED_TRACE(std::string(entry.raw));
        EXPECT_EQ(grid.isUnlocked(entry.value), isStarter(entry.value));
    }
    EXPECT_FALSE(page.child<QLabel>("lockedNote").isHidden());
    EXPECT_EQ(grid.toolTipFor(CardPalette::gold), "Locked — One million words");
    EXPECT_EQ(grid.toolTipFor(CardPalette::slate), "Slate");

    // A locked palette ignores clicks.
    clickPalette(grid, CardPalette::gold);
    EXPECT_FALSE(state.settings().cardPalette.has_value());
}

TEST(SettingsView, EveryAchievementReachedLocksNothing) {
    std::vector<Achievement> all;
    for (const char* id : {"1m", "first1k", "sessions100", "10k", "100k", "streak30"}) {
        Achievement reached;
        reached.id = id;
        reached.title = id;
        reached.isUnlocked = true;
        all.push_back(reached);
    }
    const auto locks = SettingsView::paletteLocks(all);
    EXPECT_EQ(locks.unlocked.size(), EnumTable<CardPalette>::entries.size());
    EXPECT_FALSE(locks.hasLocked);

    // An unlock achievement missing from the list keeps its palette locked, hinted plainly.
    all.erase(all.begin());
    EXPECT_EQ(SettingsView::paletteLocks(all).hints.at(CardPalette::gold), "Locked");
}

TEST(SettingsView, ALockedStoredPaletteKeepsItsRing) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    harness.settle();
    state.changeSettings([](UserSettings& s) { s.cardPalette = CardPalette::gold; });
    SettingsPage page(state);
    page.view.model().setShown(true);
    auto& grid = page.child<PaletteGrid>("cardPalette");
    grid.resize(grid.sizeHint());
    const QImage picture = renderTransparent(grid);
    saveArtifact(picture, "settings-palettes-locked");

    // On the ring, inside the swatch's edge, and well inside the fill, below the lock.
    const auto probe = [&](CardPalette palette) {
        const QRect swatch = grid.swatchRect(palette);
        const QColor ring = picture.pixelColor(swatch.left() + 1, swatch.center().y());
        const QColor fill = picture.pixelColor(swatch.center().x(), swatch.bottom() - 6);
        return std::pair{ring, fill};
    };
    const auto [goldRing, goldFill] = probe(CardPalette::gold);
    const auto [roseEdge, roseFill] = probe(CardPalette::rose);
    EXPECT_LT(goldRing.valueF(), goldFill.valueF() - 0.15) << "the ring shows under the lock";
    EXPECT_NEAR(roseEdge.valueF(), roseFill.valueF(), 0.1) << "no ring on an unselected palette";
}

TEST(SettingsView, ANegativeBuddySprintCountCountsNone) {
    qtTestApplication();
    ScreenFixture ground;
    ground.state().changeSettings([](UserSettings& s) { s.completedBuddySprints = -1; });
    SettingsPage page(ground.state());
    page.view.model().setShown(true);

    const auto& achievements = page.view.model().data().achievements;
    const auto buddy = std::find_if(achievements.begin(), achievements.end(),
                                    [](const Achievement& a) { return a.id == "buddySprint"; });
    ASSERT_NE(buddy, achievements.end());
    EXPECT_EQ(buddy->currentValue, 0);
}

// The real autostart entry in a temporary configuration folder.
TEST(SettingsView, LaunchAtLoginStoresWhatTheDesktopHas) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    TemporaryFolder config;
    ground.harness().permissions->loginItem =
        std::make_shared<XdgAutostartLoginItem>(config.path(), "/usr/bin/quorvane");
    SettingsPage page(state);
    auto& launch = page.child<app::design::GlassToggle>("launchAtLogin");
    const auto entry = config.path() / "autostart" / "quorvane.desktop";
    // The permission center on the same page reads the same entry: no entry is "Not
    // Applicable" (nothing registered), a written one "Granted".
    const auto badge = [&] {
        const auto* center = page.view.findChild<app::settings::PermissionCenterView*>();
        return center->row(PermissionKind::launchAtLogin).badge->text();
    };

    click(launch);
    ASSERT_TRUE(std::filesystem::exists(entry));
    std::ifstream file(entry);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("--autostart"), std::string::npos);
    EXPECT_TRUE(state.settings().launchAtLogin);
    EXPECT_FALSE(state.alertMessage().has_value());
    EXPECT_EQ(badge(), QStringLiteral("Granted"));

    click(launch);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(state.settings().launchAtLogin);
    EXPECT_EQ(badge(), QStringLiteral("Not Applicable"));

    // A file where the folder should be: the entry cannot be written (root ignores modes).
    std::filesystem::remove_all(config.path() / "autostart");
    std::ofstream(config.path() / "autostart") << "not a folder";
    click(launch);
    EXPECT_FALSE(state.settings().launchAtLogin);
    EXPECT_FALSE(launch.isChecked());
    EXPECT_EQ(state.alertMessage(),
              "Launch at Login could not be enabled; start the app manually after restarting.");
}

TEST(SettingsView, ALoginItemThatCannotBeRemovedStaysOnAndSaysSo) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    auto item = std::make_shared<fakes::FakeLoginItemService>();
    ground.harness().permissions->loginItem = item;
    SettingsPage page(state);
    auto& launch = page.child<app::design::GlassToggle>("launchAtLogin");
    click(launch);
    ASSERT_TRUE(state.settings().launchAtLogin);

    item->failure = LexmoorError::invalidData("busy");
    click(launch);

    EXPECT_TRUE(state.settings().launchAtLogin);
    EXPECT_TRUE(launch.isChecked());
    EXPECT_EQ(state.alertMessage(), "Launch at Login could not be switched off.");
}

TEST(SettingsView, SteppersShowEffectiveValuesAndStayInRange) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    auto& minimum = page.child<SettingsStepper>("minimumAutomaticSessionMinutes");
    auto& tolerance = page.child<SettingsStepper>("automaticSessionNetToleranceWords");
    auto& preview = page.child<SettingsStepper>("postPreviewWordLimit");
    const auto store = [&](std::function<void(UserSettings&)> change) {
        state.changeSettings(change);
    };

    struct Label {
        std::optional<std::int64_t> stored;
        const char* text;
    };
    for (const Label& label : {Label{std::nullopt, "Keep automatic sessions of at least 5 minutes"},
                               Label{1, "Keep automatic sessions of at least 1 minute"},
                               Label{0, "Keep automatic sessions of at least 0 minutes"},
                               Label{-3, "Keep automatic sessions of at least 0 minutes"}}) {
        store([&](UserSettings& s) { s.minimumAutomaticSessionMinutes = label.stored; });
        EXPECT_EQ(minimum.labelText(), label.text);
    }
    EXPECT_FALSE(minimum.canStepDown());
    minimum.stepUp();
    EXPECT_EQ(state.settings().minimumAutomaticSessionMinutes, 1) << "-3 read as 0, one up";
    store([](UserSettings& s) { s.minimumAutomaticSessionMinutes = 120; });
    EXPECT_FALSE(minimum.canStepUp());

    store([](UserSettings& s) { s.automaticSessionNetToleranceWords = 1; });
    EXPECT_EQ(tolerance.labelText(), "…unless the net change is within ±1 word");
    store([](UserSettings& s) { s.automaticSessionNetToleranceWords = 200; });
    EXPECT_FALSE(tolerance.canStepUp());
    store([](UserSettings& s) { s.automaticSessionNetToleranceWords = std::nullopt; });
    EXPECT_FALSE(tolerance.canStepDown());

    EXPECT_EQ(preview.labelText(), "Preview length: 200 words");
    preview.stepUp();
    EXPECT_EQ(state.settings().postPreviewWordLimit, 210);
    store([](UserSettings& s) { s.postPreviewWordLimit = 20; });
    EXPECT_FALSE(preview.canStepDown());
    EXPECT_FALSE(preview.downButton().isEnabled());
    store([](UserSettings& s) { s.postPreviewWordLimit = 1000; });
    EXPECT_FALSE(preview.canStepUp());
    EXPECT_EQ(preview.labelText(), "Preview length: 1000 words");
}

TEST(SettingsView, TheScheduleFollowsTheWeekAndChangesOnlyTheFirstEntryOfADay) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    state.changeSettings([](UserSettings& s) {
        s.weekStart = WeekStart::monday;
        s.writingSchedule = {WritingSchedule{.id = "a", .weekday = 3, .enabled = false},
                             WritingSchedule{.id = "b", .weekday = 3, .enabled = true},
                             WritingSchedule{.id = "c", .weekday = 1, .enabled = true}};
    });
    SettingsPage page(state);
    std::vector<app::design::GlassToggle*> days;
    for (auto* toggle : page.view.findChildren<app::design::GlassToggle*>()) {
        if (toggle->objectName().startsWith("schedule-")) {
            days.push_back(toggle);
        }
    }
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.front()->label().text(), "Monday");
    EXPECT_EQ(days.back()->label().text(), "Sunday");

    auto& tuesday = page.child<app::design::GlassToggle>("schedule-3");
    EXPECT_FALSE(tuesday.isChecked()) << "the first of two entries counts";
    click(tuesday);
    auto schedule = state.settings().writingSchedule;
    ASSERT_EQ(schedule.size(), 3u);
    EXPECT_TRUE(schedule[0].enabled);
    EXPECT_TRUE(schedule[1].enabled);

    auto& thursday = page.child<app::design::GlassToggle>("schedule-5");
    EXPECT_TRUE(thursday.isChecked()) << "a day without an entry is on";
    click(thursday);
    schedule = state.settings().writingSchedule;
    ASSERT_EQ(schedule.size(), 4u);
    EXPECT_EQ(schedule[2].id, "c") << "the others keep their order";
    EXPECT_EQ(schedule[3].weekday, 5);
    EXPECT_FALSE(schedule[3].enabled);
    EXPECT_FALSE(schedule[3].id.empty());
    EXPECT_FALSE(schedule[3].targetWords.has_value());
}

TEST(SettingsView, CustomWordsAreWrittenOnlyWhenTheyReadAsANumberElseKept) {
    qtTestApplication();
    ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = "de_DE"});
    app::AppState& state = berlin.state();
    state.changeSettings([](UserSettings& s) {
        s.streakThresholdKind = StreakThresholdKind::custom;
        s.streakCustomWords = 250;
    });
    SettingsPage page(state);
    auto& field = page.child<QLineEdit>("streakCustomWords");
    // The field sits in a column with its refusal's place: the column is what shows or hides.
    EXPECT_TRUE(field.isVisibleTo(&page.view));

    // Kept as typed with the word under the field, nothing written, until mended.
    auto& count = *app::design::WordCountField::of(field);
    for (const char* bad : {"12x", "99999999999999999999", "-50", "1,5", "1.5", ""}) {
        SCOPED_TRACE(bad);
        commit(field, bad);
        EXPECT_EQ(state.settings().streakCustomWords, 250);
        EXPECT_EQ(field.text(), bad) << "kept as typed";
        EXPECT_TRUE(count.isRefusing());
        EXPECT_EQ(count.refusal(), QStringLiteral("Enter whole words, 0 or more"));
    }
    commit(field, "1.000");
    EXPECT_FALSE(count.isRefusing());
    EXPECT_EQ(state.settings().streakCustomWords, 1000);
    EXPECT_EQ(field.text(), "1.000");

    choose(page.child<QComboBox>("weekStart"), WeekStart::sunday);
    choose(page.child<QComboBox>("streakThresholdKind"), StreakThresholdKind::anyWriting);
    EXPECT_FALSE(field.isVisibleTo(&page.view));
    EXPECT_EQ(state.settings().streakCustomWords, 1000);
}

// The custom words at the window's bottom edge, "abc" typed: the page scrolls to show the word
// under the field whole, not the field alone, at 1280 × 800 and 1366 × 768, light and dark.
TEST(SettingsView, ARefusedCustomCountScrollsItsWordIntoSight) {
    qtTestApplication();
    ScreenFixture ground;
    ground.state().changeSettings(
        [](UserSettings& s) { s.streakThresholdKind = StreakThresholdKind::custom; });
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        SettingsPage page(ground.state());
        page.view.resize(size);
        page.view.show();
        QApplication::setActiveWindow(&page.view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.view));
        auto& field = page.child<QLineEdit>("streakCustomWords");
        QScrollArea& area = page.view.scrollArea();
        // The field's glass just inside the bottom edge, as Tab leaves it coming from above.
        area.verticalScrollBar()->setValue(0);
        area.ensureWidgetVisible(field.parentWidget(), 0, 4);
        nextTurns();
        field.setFocus(Qt::TabFocusReason);
        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("abc"));
        const auto& count = *app::design::WordCountField::of(field);
        ASSERT_TRUE(count.isRefusing());
        const QLabel& word = count.message();
        const auto wordShows = [&] {
            const QRect at(word.mapTo(area.viewport(), QPoint()), word.size());
            return area.viewport()->rect().contains(at);
        };
        QTRY_VERIFY(wordShows());
        saveLightAndDark(page.view,
                         QStringLiteral("settings-streak-custom-refused-%1x%2")
                             .arg(size.width())
                             .arg(size.height()),
                         size);
    }
}

// A settings change elsewhere (another control, a refresh of the state) while the writer is
// half-way through a number leaves the number alone.
TEST(SettingsView, ARefreshKeepsCustomWordsBeingTyped) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    state.changeSettings([](UserSettings& s) {
        s.streakThresholdKind = StreakThresholdKind::custom;
        s.streakCustomWords = 250;
    });
    SettingsPage page(state);
    auto& field = page.child<QLineEdit>("streakCustomWords");
    field.clear();
    QTest::keyClicks(&field, "12");

    state.changeSettings([](UserSettings& s) { s.showSampleCommunity = !s.showSampleCommunity; });
    state.refresh();
    ground.settle();
    EXPECT_EQ(field.text(), "12");

    // The stored value changing under it does show: that is news, not a refresh.
    UserSettings changed = state.container().settings();
    changed.streakCustomWords = 900;
    ASSERT_FALSE(state.container().saveSettings(changed).has_value());
    state.refresh();
    EXPECT_EQ(field.text(), "900");
}

TEST(SettingsView, NotificationsAskOnlyWhenTurnedOn) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    auto& permissions = *ground.harness().permissions;
    SettingsPage page(state);
    auto& enabled = page.child<app::design::GlassToggle>("notificationsEnabled");
    auto& goals = page.child<app::design::GlassToggle>("notifyOnGoals");
    ASSERT_FALSE(enabled.isChecked());
    EXPECT_FALSE(goals.isEnabled());

    click(enabled);
    EXPECT_EQ(permissions.requests, std::vector<PermissionKind>{PermissionKind::notifications});
    EXPECT_TRUE(goals.isEnabled());
    click(enabled);
    EXPECT_EQ(permissions.requests.size(), 1u);
    EXPECT_FALSE(goals.isEnabled());
    EXPECT_TRUE(goals.isChecked()) << "the kinds keep their values";
}

TEST(SettingsView, TheCommunityCardWritesNamesSharingAndTheFile) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    auto& name = page.child<QLineEdit>("communityDisplayName");
    QTest::keyClicks(&name, "Jo");
    EXPECT_EQ(state.settings().communityDisplayName, "Jo");
    name.selectAll();
    QTest::keyClick(&name, Qt::Key_Backspace);
    EXPECT_FALSE(state.settings().communityDisplayName.has_value()) << "cleared is none";

    const auto file = state.container().dataDirectory() / "community.json";
    std::filesystem::remove(file);
    auto& sharing = page.child<app::design::GlassToggle>("publishStatsEnabled");
    click(sharing);
    ground.settle();
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto read = [&] {
        std::ifstream in(file);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const auto hasOwnEntry = [&] {
        const auto profiles = state.container().social()->loadCommunity().profiles;
        return std::any_of(profiles.begin(), profiles.end(), [](const CommunityProfile& p) {
            return p.id == SocialService::currentUserID;
        });
    };
    EXPECT_TRUE(hasOwnEntry());
    click(sharing);
    EXPECT_FALSE(hasOwnEntry()) << "the own entry is gone";

    std::filesystem::remove(file);
    page.child<QAbstractButton>("revealCommunityData").click();
    EXPECT_EQ(read(), "{}");
    EXPECT_EQ(page.revealer->revealed, std::vector<std::filesystem::path>{file});
    std::ofstream(file) << R"({"profiles":[]})";
    page.view.revealCommunityData();
    EXPECT_EQ(read(), R"({"profiles":[]})") << "an existing file is shown unchanged";

    page.child<QAbstractButton>("openCommunity").click();
    EXPECT_EQ(state.selectedSection(), app::SidebarSection::community);
    page.child<QAbstractButton>("openPrivacy").click();
    EXPECT_EQ(state.selectedSection(), app::SidebarSection::privacy);
}

// Sharing switched off while the settings cannot be saved stays on, and so does the own entry
// on the local boards: removing it would tell the writer a change that never happened.
TEST(SettingsView, SharingOffKeepsTheOwnEntryWhenTheSaveFails) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    SettingsPage page(state);
    auto& sharing = page.child<app::design::GlassToggle>("publishStatsEnabled");
    click(sharing);
    ground.settle();
    const auto hasOwnEntry = [&] {
        const auto profiles = state.container().social()->loadCommunity().profiles;
        return std::any_of(profiles.begin(), profiles.end(), [](const CommunityProfile& p) {
            return p.id == SocialService::currentUserID;
        });
    };
    ASSERT_TRUE(hasOwnEntry());
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        ground.database().execute(std::string("CREATE TRIGGER refuse_settings_") + event +
                                  " BEFORE " + event +
                                  " ON user_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }

    click(sharing);
    EXPECT_TRUE(state.alertMessage().has_value());
    EXPECT_TRUE(state.settings().publishStatsEnabled);
    EXPECT_TRUE(sharing.isChecked());
    EXPECT_TRUE(hasOwnEntry()) << "the own entry stays while sharing does";
}

// The colour of the most opaque pixel: the ink of a one-colour picture.
bool nearRGB(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

TEST(SettingsView, ASwitchOfSchemeReachesPickersIconsAndDividers) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    auto* remove = page.view.findChild<QToolButton*>(QStringLiteral("removeApplication"));
    auto* divider = page.view.findChild<QWidget*>(QStringLiteral("permissionCenter"))
                        ->findChild<QFrame*>(QStringLiteral("divider"));
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(divider, nullptr);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        const QPalette palette = dark ? app::design::darkPalette() : app::design::lightPalette();
        page.view.setPalette(palette);
        for (const QComboBox* picker : page.view.findChildren<QComboBox*>()) {
            EXPECT_TRUE(nearRGB(picker->palette().color(QPalette::ButtonText),
                                palette.color(QPalette::ButtonText)))
                << picker->currentText().toStdString();
        }
        const QColor trash = inkOf(remove->icon().pixmap(16).toImage());
        EXPECT_TRUE(nearRGB(trash, app::design::Theme::secondaryText(palette)))
            << trash.name().toStdString();
        // The confirmation, a window of its own, wears the page's scheme too.
        page.child<QAbstractButton>(QStringLiteral("deleteHistory")).click();
        auto* box = page.view.findChild<QMessageBox*>(QStringLiteral("dataConfirmation"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->palette().color(QPalette::Window), palette.color(QPalette::Window));
        box->button(QMessageBox::Cancel)->click();
        nextTurns();
        const QImage line = renderTransparent(*divider);
        EXPECT_GT(qAlpha(line.pixel(line.width() / 2, line.height() / 2)), 0);
        EXPECT_TRUE(nearRGB(
            QColor::fromRgba(qUnpremultiply(line.pixel(line.width() / 2, line.height() / 2))),
            palette.color(QPalette::WindowText)));
    }
}

TEST(SettingsView, PaintingAndHoverQueryNothingAndADataChangeLoadsOnce) {
    qtTestApplication();
    ScreenFixture ground;
    SettingsPage page(ground.state());
    const QImage top = grab(page.view);
    saveArtifact(top, "settings-page");
    QWidget& content = *page.view.scrollArea().widget();
    const QSize full(1280, content.heightForWidth(1280) > 0 ? content.heightForWidth(1280)
                                                            : content.sizeHint().height());
    saveLightAndDark(content, QStringLiteral("settings-page-full"), full);
    page.view.show();
    QCoreApplication::processEvents();
    const auto loads = page.view.model().loadCount();

    ground.database().mark();
    page.view.repaint();
    auto& grid = page.child<PaletteGrid>("cardPalette");
    QTest::mouseMove(&grid, grid.cellRect(CardPalette::ocean).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);

    ground.state().refresh();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.view.model().loadCount(), loads + 1);
}

// Whether `next` comes after `previous` as the page reads: on a later line, or further along
// the same line. Two controls whose heights overlap stand on one line.
bool readsAfter(const QRect& previous, const QRect& next) {
    const bool sameLine = next.top() <= previous.bottom() && previous.top() <= next.bottom();
    return sameLine ? next.left() > previous.left() : next.top() > previous.top();
}

// Tab walks the whole page as it reads, top to bottom and leading to trailing on a line, once
// over every control it may reach, the rows built after a load included (Google Docs's, the
// applications', the backups'); each control it reaches shows whole in the page's scroll area;
// Shift+Tab walks the same way back.
TEST(SettingsView, TabWalksTheWholePageInReadingOrder) {
    ScreenFixture ground;
    for (const app::settings::ApplicationCandidate& candidate :
         {app::settings::ApplicationCandidate{"org.example.docs", "Google Docs",
                                              AdapterType::googleDocs},
          app::settings::ApplicationCandidate{"org.kde.kate", "Kate", AdapterType::generic}}) {
        ASSERT_TRUE(app::settings::recordApplication(ground.state(), candidate));
    }
    ground.container().backup()->createBackup("manual");
    ground.state().refresh();
    SettingsPage page(ground.state());
    page.view.resize(1060, 800);
    page.view.show();
    page.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.view));
    nextTurns();
    page.child<QAbstractButton>(QStringLiteral("backupsTitle")).click();
    nextTurns();
    ASSERT_FALSE(visibleNamed(page.view, QStringLiteral("revealBackup")).isEmpty());
    ASSERT_FALSE(visibleNamed(page.view, QStringLiteral("googleDocsEnabled")).isEmpty());

    QWidget& content = *page.view.scrollArea().widget();
    std::set<QWidget*> reachable;
    for (QWidget* widget : content.findChildren<QWidget*>()) {
        if (widget->isVisibleTo(&page.view) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            widget->focusProxy() == nullptr) {
            reachable.insert(widget);
        }
    }
    auto& first =
        page.child<app::design::GlassToggle>(QStringLiteral("launchAtLogin")).glassSwitch();
    first.setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> forward{&first};
    for (int press = 0; press < 500; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (focused == &first) {
            break;
        }
        // The page's scroll area itself is a stop between its last control and its first.
        if (content.isAncestorOf(focused)) {
            forward.push_back(focused);
            EXPECT_TRUE(wholeInSight(*focused)) << focusName();
        }
    }
    EXPECT_EQ(std::set<QWidget*>(forward.begin(), forward.end()), reachable);
    EXPECT_EQ(forward.size(), reachable.size());
    const auto place = [&content](const QWidget* widget) {
        return QRect(widget->mapTo(&content, QPoint()), widget->size());
    };
    for (std::size_t index = 1; index < forward.size(); ++index) {
        EXPECT_TRUE(readsAfter(place(forward[index - 1]), place(forward[index])))
            << forward[index - 1]->metaObject()->className() << " "
            << forward[index - 1]->objectName().toStdString() << " then "
            << forward[index]->metaObject()->className() << " "
            << forward[index]->objectName().toStdString();
    }

    std::vector<QWidget*> back;
    for (int press = 0; press < 500; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (content.isAncestorOf(focused)) {
            back.push_back(focused);
            EXPECT_TRUE(wholeInSight(*focused)) << focusName();
        }
        if (focused == &first) {
            break;
        }
    }
    EXPECT_EQ(back, std::vector<QWidget*>(forward.rbegin(), forward.rend()));
}

}  // namespace
}  // namespace lexmoor::testing
