// The keyboard's tour of the whole window at 1366 × 768, light and dark: every section the
// sidebar reaches (its hub's tabs and the window's toolbar strip above it), the sidebar itself,
// the notifications sheet, a writer's author page and the tray's popover, each over data that
// makes its controls show (the generated history, or the stand-in service with two writers who
// follow each other, post and keep links). On each, every control Tab reaches shows a focus
// ring that reads (tabStopsWithoutVisibleFocus) and Tab follows the reading order, Shift+Tab
// the same chain back (tabOrderOutOfReadingOrder).
//
// Pictures kept among the test artifacts: every-section-<case>-mouse.png, the screen as a
// writer who never presses Tab sees it (before any key), and every-section-<case>-tab-<n>.png,
// the first, a middle and the last stop focused by Tab.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/StandInFixture.h"
#include "fakes/FakeFilePicker.h"
#include "fakes/FakeFileRevealing.h"
#include "fakes/FakeKeysymSource.h"
#include "live/MenuBarPopover.h"
#include "model/Json.h"
#include "screens/community/NotificationsView.h"
#include "screens/settings/SettingsView.h"
#include "shell/Navigation.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::testing {
namespace {
namespace every_section_focus {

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

const QSize kWindow(1366, 768);

bool social(const TourCase& c) {
    return c.place == Place::notifications || c.place == Place::authorPage ||
           c.section == SidebarSection::profile || c.section == SidebarSection::community ||
           c.section == SidebarSection::discover;
}

QString tourName(const TourCase& c) {
    QString place;
    switch (c.place) {
        case Place::section:
            place = QString::fromLatin1(id(c.section).data(),
                                        static_cast<qsizetype>(id(c.section).size()));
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
    return place + (c.appearance == AppAppearance::dark ? QStringLiteral("-dark")
                                                        : QStringLiteral("-light"));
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
            popover_->popUpAt(QRect(1300, 2, 22, 22), QRect(0, 28, kWindow.width(), 740));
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
QWidget* tourArea(TourRig& rig, const TourCase& c) {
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

class EverySectionFocus : public ::testing::TestWithParam<TourCase> {};

TEST_P(EverySectionFocus, EveryStopShowsARingThatReadsAndTabReadsInOrder) {
    qtTestApplication();
    pinFonts();
    const TourCase& c = GetParam();
    const QString name = QStringLiteral("every-section-") + tourName(c);
    TourRig rig(c);
    QWidget* area = tourArea(rig, c);
    ASSERT_NE(area, nullptr);
    if (c.place == Place::authorPage) {
        ASSERT_NE(rig.window()->authorPage(), nullptr);
    }
    QWidget& window = *area->window();
    // As the writer who never pressed Tab sees it.
    saveArtifact(renderOpaque(window), name + QStringLiteral("-mouse"));

    const std::vector<QPointer<QWidget>> stops = tabStopsIn(*area);
    EXPECT_FALSE(stops.empty()) << "nothing for Tab to reach";
    EXPECT_EQ(tabStopsWithoutVisibleFocus(*area), std::vector<std::string>{});
    EXPECT_EQ(tabOrderOutOfReadingOrder(*area), std::vector<std::string>{});

    // The first, a middle and the last stop, as Tab brings the focus there.
    std::vector<std::size_t> pictured{0, stops.size() / 2, stops.size() - 1};
    // And the first of the controls that showed a second mark or lost part of the ring.
    for (std::size_t index = 0; index < stops.size(); ++index) {
        if (stops[index] != nullptr &&
            (stops[index]->objectName() == QStringLiteral("authorLinkButton") ||
             stops[index]->objectName() == QStringLiteral("notificationRow"))) {
            pictured.push_back(index);
            break;
        }
    }
    std::sort(pictured.begin(), pictured.end());
    pictured.erase(std::unique(pictured.begin(), pictured.end()), pictured.end());
    for (const std::size_t index : stops.empty() ? std::vector<std::size_t>{} : pictured) {
        QWidget* stop = stops[index];
        if (stop == nullptr) {
            continue;
        }
        tabTo(*stop);
        EXPECT_TRUE(stop->hasFocus()) << describeControl(*stop);
        scrollIntoSight(*stop);
        saveArtifact(renderOpaque(window), name + QStringLiteral("-tab-%1").arg(index));
    }
}

std::vector<TourCase> tourCases() {
    std::vector<TourCase> cases;
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        for (const SidebarSection section : allCases<SidebarSection>()) {
            cases.push_back({Place::section, section, appearance});
        }
        cases.push_back({Place::sidebar, SidebarSection::dashboard, appearance});
        cases.push_back({Place::notifications, SidebarSection::community, appearance});
        cases.push_back({Place::authorPage, SidebarSection::discover, appearance});
        cases.push_back({Place::trayPopover, SidebarSection::dashboard, appearance});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Window, EverySectionFocus, ::testing::ValuesIn(tourCases()),
    [](const ::testing::TestParamInfo<TourCase>& info) {
        return tourName(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

}  // namespace every_section_focus
}  // namespace
}  // namespace lexmoor::testing
