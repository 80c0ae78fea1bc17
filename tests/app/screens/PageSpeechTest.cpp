// What a screen reader says when Tab lands on a page, and what it says with the controls the
// page's prose explains.
//
// A screen reader on this desktop speaks a group or pane it lands on (a "panel") by its name and
// role and then reads out every loose text under it: each label of three words or more that is
// tied to no control. On a page of prose that is the whole page before its first control. A
// page is heard by its name alone; its text stays under it, where the screen reader's review
// reads it line by line; and a note that explains a control is that control's description,
// heard after its name, role and state.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "design/GlassSwitch.h"
#include "fakes/FakeFileRevealing.h"
#include "screens/community/CommunityView.h"
#include "screens/review/AchievementsView.h"
#include "screens/settings/PermissionCenterView.h"
#include "screens/settings/PrivacyView.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

// The roles a screen reader speaks with every loose text under them.
bool readsLooseText(QAccessible::Role role) {
    return role == QAccessible::Grouping || role == QAccessible::Pane ||
           role == QAccessible::Dialog;
}

// Every label under `root` that is on screen, tied to no control (no relation) and at least
// three words long, as the screen reader gathers them; it skips what a picker, list or table
// holds.
void gatherLooseText(QAccessibleInterface& root, QStringList& texts) {
    for (int index = 0; index < root.childCount(); ++index) {
        QAccessibleInterface* child = root.child(index);
        if (child == nullptr || child->state().invisible) {
            continue;
        }
        const QAccessible::Role role = child->role();
        if (role == QAccessible::ComboBox || role == QAccessible::List ||
            role == QAccessible::Table || role == QAccessible::Tree) {
            continue;
        }
        const QString text = child->text(QAccessible::Name).simplified();
        if (role == QAccessible::StaticText && child->relations().isEmpty() &&
            text.count(QLatin1Char(' ')) >= 2) {
            texts.append(text);
        }
        gatherLooseText(*child, texts);
    }
}

QStringList looseTextUnder(QAccessibleInterface& root) {
    QStringList texts;
    gatherLooseText(root, texts);
    return texts;
}

struct Pages {
    Pages() : settings(ground.state()) {}

    ScreenFixture ground;
    SettingsPage settings;
};

TEST(PageSpeech, LandingOnAPageSaysItsNameAndItsTextStaysForReview) {
    qtTestApplication();
    Pages pages;
    app::AppState& state = pages.ground.state();
    const auto revealer = std::make_shared<fakes::FakeFileRevealing>();
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const struct {
        QString title;
        Make make;
        // A sentence of the page's prose, which the review still reads.
        QString prose;
    } cases[] = {
        {"Settings", nullptr,
         "At rest the tray icon's tooltip and menu show today's words; while a session is active "
         "they show the live word count and elapsed time."},
        {"Privacy", [&] { return std::make_unique<app::settings::PrivacyView>(state, revealer); },
         "Your statistics are stored in a local database on this computer."},
        {"Achievements", [&] { return std::make_unique<app::screens::AchievementsView>(state); },
         "Achievements are optional and never used to judge your progress. They simply mark "
         "milestones."},
        {"Community", [&] { return std::make_unique<app::screens::CommunityView>(state); },
         "Publish an aggregate snapshot of your stats to appear on leaderboards. Only numbers are "
         "shared — never documents, project names, or text. You can turn this off at any time."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title.toStdString());
        std::unique_ptr<QWidget> made = test.make ? test.make() : nullptr;
        QWidget& view = made ? *made : static_cast<QWidget&>(pages.settings.view);
        showScreen(view);
        pages.ground.settle();
        nextTurns();
        auto* area = view.findChild<QAbstractScrollArea*>(QStringLiteral("screenScroller"));
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(area);
        ASSERT_NE(page, nullptr);

        EXPECT_EQ(page->text(QAccessible::Name), test.title);
        EXPECT_FALSE(readsLooseText(page->role()))
            << "landing on the page reads out: "
            << looseTextUnder(*page).join(QStringLiteral(" / ")).toStdString();
        EXPECT_NE(page->role(), QAccessible::Client);
        EXPECT_NE(page->role(), QAccessible::NoRole);
        EXPECT_TRUE(looseTextUnder(*page).contains(test.prose));
    }
}

// The control a note explains, and the note: heard as the control's description.
TEST(PageSpeech, ANoteIsHeardWithTheControlItExplains) {
    qtTestApplication();
    Pages pages;
    app::AppState& state = pages.ground.state();
    state.changeSettings([](UserSettings& s) { s.publishStatsEnabled = false; });
    const auto revealer = std::make_shared<fakes::FakeFileRevealing>();
    app::settings::PrivacyView privacy(state, revealer);
    app::screens::CommunityView community(state);
    for (QWidget* view : {static_cast<QWidget*>(&pages.settings.view),
                          static_cast<QWidget*>(&privacy), static_cast<QWidget*>(&community)}) {
        showScreen(*view);
    }
    pages.ground.settle();
    nextTurns();

    // A switch of Settings, by its object name; a note by the start of its text.
    const auto settingSwitch = [&](const char* name) -> QWidget* {
        auto* toggle =
            pages.settings.view.findChild<app::design::GlassToggle*>(QString::fromLatin1(name));
        return toggle != nullptr ? &toggle->glassSwitch() : nullptr;
    };
    const auto noteStarting = [](QWidget& view, const QString& start) -> QLabel* {
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&view) && label->text().startsWith(start)) {
                return label;
            }
        }
        return nullptr;
    };
    const struct {
        const char* what;
        QWidget* control;
        QLabel* note;
    } cases[] = {
        {"tray", settingSwitch("menuBarShowsWordCount"),
         noteStarting(pages.settings.view, "At rest the tray icon's tooltip")},
        {"HUD", settingSwitch("hudEnabled"),
         noteStarting(pages.settings.view, "Off by default. A small always-on-top panel")},
        {"island", settingSwitch("writingIslandEnabled"),
         noteStarting(pages.settings.view, "On by default. The timer and word count")},
        {"publish", settingSwitch("publishStatsEnabled"),
         noteStarting(pages.settings.view, "Only aggregate numbers are shared")},
        {"samples", settingSwitch("showSampleCommunity"),
         noteStarting(pages.settings.view, "Placeholder entries")},
        {"diagnostics", settingSwitch("diagnosticsEnabled"),
         noteStarting(pages.settings.view, "Diagnostics never include")},
        {"reveal database", privacy.findChild<QWidget*>(QStringLiteral("revealDatabase")),
         privacy.findChild<QLabel*>(QStringLiteral("databasePath"))},
        {"enable sharing", community.findChild<QWidget*>(QStringLiteral("enableSharing")),
         community.findChild<QLabel*>(QStringLiteral("sharingNote"))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_NE(test.control, nullptr);
        ASSERT_NE(test.note, nullptr);
        ASSERT_FALSE(test.note->text().isEmpty());
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(test.control);
        EXPECT_EQ(heard->text(QAccessible::Description), test.note->text().simplified());
        EXPECT_FALSE(heard->text(QAccessible::Name).contains(test.note->text()));
    }

    // The permission center's buttons read alike ("Grant", "Open Settings"): each is named by
    // the permission it is for, and says why as its description.
    auto* permissions = pages.settings.view.findChild<app::settings::PermissionCenterView*>();
    ASSERT_NE(permissions, nullptr);
    QStringList told;
    for (QAbstractButton* button : permissions->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(button);
        const QString name = heard->text(QAccessible::Name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(button->text() + QLatin1Char(' ')));
        EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty());
        EXPECT_FALSE(told.contains(name));
        told.append(name);
    }
    EXPECT_TRUE(told.contains(QStringLiteral("Grant Notifications")))
        << told.join(u'|').toStdString();

    // Sharing switched on: the page's button stops it, heard with whom it publishes as.
    state.changeSettings([](UserSettings& s) {
        s.publishStatsEnabled = true;
        s.communityDisplayName = "Wren";
    });
    pages.ground.settle();
    nextTurns();
    auto* stop = community.findChild<QWidget*>(QStringLiteral("stopSharing"));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Description),
              QStringLiteral("Publishing as Wren — updates automatically after each session."));
}

}  // namespace
}  // namespace lexmoor::testing
