#pragma once

// The keyboard's tour of the whole window at 1366 × 768: every section the sidebar reaches (its
// hub's tabs and the window's toolbar strip above it), the sidebar itself, the notifications
// sheet, a writer's author page and the tray's popover, each over data that makes its controls
// show (the generated history, or the stand-in service with two writers who follow each other,
// post and keep links). The focus sweep and the accessibility sweep walk the same places.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QSplitter>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/ScreenFixture.h"
#include "app/support/StandInFixture.h"
#include "fakes/FakeFilePicker.h"
#include "fakes/FakeFileRevealing.h"
#include "fakes/FakeKeysymSource.h"
#include "live/MenuBarPopover.h"
#include "model/AppAppearance.h"
#include "model/Json.h"
#include "screens/community/NotificationsView.h"
#include "screens/settings/SettingsView.h"
#include "services/AppContainer.h"
#include "shell/AppState.h"
#include "shell/Navigation.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::testing::section_tour {

using app::AppState;
using app::SidebarSection;
using app::views::MainWindowView;
using app::views::ScreenRegistry;

// Where the tour looks: a section's page in the window, or one of the places around them.
enum class Place { section, sidebar, notifications, authorPage, trayPopover };

struct TourCase {
    Place place;
    SidebarSection section;  // the section shown in the window
    AppAppearance appearance;
};

inline const QSize kWindow(1366, 768);

inline bool social(const TourCase& c) {
    return c.place == Place::notifications || c.place == Place::authorPage ||
           c.section == SidebarSection::profile || c.section == SidebarSection::community ||
           c.section == SidebarSection::discover;
}

inline QString schemeName(AppAppearance appearance) {
    return appearance == AppAppearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

inline QString sectionName(SidebarSection section) {
    const std::string_view name = id(section);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

inline QString tourName(const TourCase& c) {
    QString place;
    switch (c.place) {
        case Place::section:
            place = sectionName(c.section);
            break;
        case Place::sidebar:
            place = QStringLiteral("sidebar");
            break;
        case Place::notifications:
            place = QStringLiteral("notifications");
            break;
        case Place::authorPage:
            place = QStringLiteral("author-page");
            break;
        case Place::trayPopover:
            place = QStringLiteral("tray-popover");
            break;
    }
    return place + QLatin1Char('-') + schemeName(c.appearance);
}

// The window over one of the two grounds: the generated history for the writing and account
// hubs and the tray, the stand-in service for the social ones.
class TourRig {
  public:
    explicit TourRig(const TourCase& c)
        : scheme_(c.appearance == AppAppearance::dark ? app::design::ColorScheme::dark
                                                      : app::design::ColorScheme::light) {
        if (social(c)) {
            standIn_.emplace();
            fillStandIn(*standIn_);
        } else {
            history_.emplace();
        }
        AppState& shown = state();
        UserSettings settings = shown.container().settings();
        settings.appearance = c.appearance;
        EXPECT_FALSE(shown.container().saveSettings(settings).has_value());
        shown.refresh();
        settle();
        if (c.place == Place::trayPopover) {
            popover_ = std::make_unique<app::MenuBarPopover>(shown);
            // Opened from an icon at the top right, as a top panel holds it.
            popover_->popUpAt(QRect(kWindow.width() - 66, 2, 22, 22),
                              QRect(0, 28, kWindow.width(), kWindow.height() - 28));
            settle();
            return;
        }
        ScreenRegistry screens = ScreenRegistry::standard();
        screens.add(SidebarSection::settings, [this](AppState& state) {
            return app::views::Screen{
                new app::settings::SettingsView(
                    state, app::settings::SettingsView::Dependencies{revealer_, keysyms_, picker_}),
                {}};
        });
        window_ = std::make_unique<MainWindowView>(shown, screens);
        window_->resize(kWindow);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        shown.setSelectedSection(c.section);
        settle();
        if (c.place == Place::authorPage) {
            shown.openProfile(std::string("bob"));
            settle();
        }
    }

    AppState& state() const { return history_ ? history_->state() : standIn_->state(); }

    // Calls end, their replies reach the screens, and the shows a layout defers run.
    void settle() {
        for (int round = 0; round < (standIn_ ? 6 : 2); ++round) {
            if (standIn_) {
                standIn_->settle();
            } else {
                history_->settle();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            nextTurns();
        }
    }

    MainWindowView* window() const { return window_.get(); }
    app::MenuBarPopover* popover() const { return popover_.get(); }

  private:
    // Ann, signed in, and Bob follow each other (Ann has a notification of it), each has a
    // public post and links on the profile.
    static void fillStandIn(StandInFixture& ground) {
        const auto links = [](const char* site) {
            return json::Value{
                {"links", json::Value::array({
                              {{"label", "Blog"}, {"url", site}, {"kind", "website"}},
                              {{"label", "Newsletter"}, {"url", site}, {"kind", "social"}},
                          })}};
        };
        EXPECT_EQ(
            ground.send(&ground.ann(), "PATCH", "/v1/me/profile", links("https://ann.example"))
                .statusCode,
            200);
        EXPECT_EQ(
            ground.send(&ground.bob(), "PATCH", "/v1/me/profile", links("https://bob.example"))
                .statusCode,
            200);
        EXPECT_EQ(ground.send(&ground.bob(), "POST", "/v1/users/ann/follow").statusCode, 200);
        EXPECT_EQ(ground.send(&ground.ann(), "POST", "/v1/users/bob/follow").statusCode, 200);
        ground.postAsBob("Rain", "<p>Words about rain, and more words after them.</p>");
        ground.postAs(ground.ann(), "Harbour", "<p>The harbour at dawn.</p>");
        ground.settle();
    }

    ScopedApplicationScheme scheme_;
    std::optional<ScreenFixture> history_;
    std::optional<StandInFixture> standIn_;
    std::shared_ptr<fakes::FakeFileRevealing> revealer_ =
        std::make_shared<fakes::FakeFileRevealing>();
    std::shared_ptr<fakes::FakeKeysymSource> keysyms_ = std::make_shared<fakes::FakeKeysymSource>();
    std::shared_ptr<fakes::FakeFilePicker> picker_ = std::make_shared<fakes::FakeFilePicker>();
    std::unique_ptr<MainWindowView> window_;
    std::unique_ptr<app::MenuBarPopover> popover_;
};

// What the tour walks in `rig`: the detail column (toolbar strip, hub tabs, page) for a
// section or an author page, else the place itself.
inline QWidget* tourArea(TourRig& rig, const TourCase& c) {
    switch (c.place) {
        case Place::trayPopover:
            return rig.popover();
        case Place::sidebar:
            return rig.window()->sidebar();
        case Place::notifications: {
            auto* bell =
                rig.window()->findChild<QAbstractButton*>(QStringLiteral("notificationsBell"));
            if (bell == nullptr) {
                ADD_FAILURE() << "no notifications bell";
                return nullptr;
            }
            bell->click();
            rig.settle();
            auto* sheet = rig.window()->findChild<app::screens::NotificationsView*>();
            if (sheet != nullptr) {
                sheet->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
                rig.settle();
            }
            return sheet;
        }
        case Place::section:
        case Place::authorPage:
            return rig.window()->splitter()->widget(1);
    }
    return nullptr;
}

}  // namespace lexmoor::testing::section_tour
