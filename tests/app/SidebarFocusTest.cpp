#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Contrast.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/ControlStyle.h"
#include "design/FocusRing.h"
#include "shell/Navigation.h"
#include "shell/views/MainWindowView.h"

namespace lexmoor::testing {
namespace {

using app::Hub;
using app::views::HubList;
using app::views::MainWindowView;
using app::views::Screen;
using app::views::ScreenRegistry;

// The dashboard window, active, each section a page with one button: the sidebar's list is
// what Tab reaches before it.
struct SidebarWindow {
    static constexpr QSize kSize{1160, 760};

    explicit SidebarWindow(AppAppearance appearance = AppAppearance::light) {
        pinFonts();
        if (ground.state().isOnboardingPresented()) {
            ground.state().completeOnboarding();
        }
        UserSettings settings = ground.state().container().settings();
        settings.appearance = appearance;
        EXPECT_FALSE(ground.state().container().saveSettings(settings).has_value());
        ground.state().refresh();
        ScreenRegistry screens;
        for (const app::SidebarSection section : allCases<app::SidebarSection>()) {
            screens.add(section, [](app::AppState&) {
                auto* page = new QWidget;
                auto* button = new QPushButton(QStringLiteral("On the page"), page);
                button->setObjectName(QStringLiteral("pageButton"));
                return Screen{page, {}};
            });
        }
        window = std::make_unique<MainWindowView>(ground.state(), screens);
        window->resize(kSize);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }

    HubList& list() const { return *window->sidebar()->list(); }

    // The pill of the list's current row, in the window's coordinates.
    QRect currentPill() const {
        const QRect row = list().visualRect(list().currentIndex());
        const int reach = app::design::FocusRing::kReach;
        return QRect(list().viewport()->mapTo(window.get(), row.topLeft()), row.size())
            .adjusted(reach, reach, -reach, -reach);
    }

    ScreenFixture ground;
    std::unique_ptr<MainWindowView> window;
};

// Whether the window's picture shows the focus ring around the current row's pill: the ring's
// colour in the middle of its band on every side, 3:1 or more from the sidebar beyond it, and
// the pixel of sidebar between ring and pill left as the sidebar, so the ring stands apart from
// the accent pill and reads as a frame around it rather than a larger pill.
::testing::AssertionResult ringsCurrentRow(const SidebarWindow& rig, const QImage& picture) {
    const QRect pill = rig.currentPill();
    const QColor ring = app::design::focusRingColour(rig.list().palette());
    const int midX = pill.center().x();
    const int midY = pill.center().y();
    const struct {
        const char* side;
        QPoint band, gap, beyond;
    } sides[] = {
        {"top", {midX, pill.top() - 2}, {midX, pill.top() - 1}, {midX, pill.top() - 5}},
        {"bottom", {midX, pill.bottom() + 2}, {midX, pill.bottom() + 1}, {midX, pill.bottom() + 5}},
        {"left", {pill.left() - 2, midY}, {pill.left() - 1, midY}, {pill.left() - 5, midY}},
        {"right", {pill.right() + 2, midY}, {pill.right() + 1, midY}, {pill.right() + 5, midY}},
    };
    for (const auto& side : sides) {
        const QColor band = picture.pixelColor(side.band);
        const QColor gap = picture.pixelColor(side.gap);
        const QColor beyond = picture.pixelColor(side.beyond);
        if (!colourNear(band, ring.redF(), ring.greenF(), ring.blueF(), 1.0, 0.06)) {
            return ::testing::AssertionFailure()
                   << side.side << ": " << band.name().toStdString() << ", not the ring's "
                   << ring.name().toStdString();
        }
        if (contrastRatio(band, beyond) < 3.0) {
            return ::testing::AssertionFailure()
                   << side.side << ": the ring stands only " << contrastRatio(band, beyond)
                   << ":1 from the sidebar";
        }
        if (contrastRatio(gap, beyond) > 1.2) {
            return ::testing::AssertionFailure()
                   << side.side << ": no sidebar between ring and pill ("
                   << gap.name().toStdString() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Tab brings the keyboard to the list, and its current row, the selected one, wears the ring
// around its pill in either scheme; the page's button taking the focus again takes it away.
TEST(SidebarFocus, TabShowsTheRingAroundTheCurrentRowInBothSchemes) {
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        const char* scheme = appearance == AppAppearance::dark ? "dark" : "light";
        SCOPED_TRACE(scheme);
        SidebarWindow rig(appearance);
        rig.ground.state().setSelectedSection(app::SidebarSection::projects);
        QCoreApplication::processEvents();
        // The writer's last input was the pointer (the last scheme's Tab came before it).
        const QList<QPushButton*> onPage =
            visibleNamed<QPushButton>(*rig.window, QStringLiteral("pageButton"));
        ASSERT_EQ(onPage.size(), 1);
        QTest::mouseClick(onPage.front(), Qt::LeftButton);
        EXPECT_FALSE(ringsCurrentRow(rig, grab(*rig.window, SidebarWindow::kSize)));

        tabTo(rig.list());
        ASSERT_TRUE(rig.list().hasFocus());
        EXPECT_EQ(rig.list().highlighted(), Hub::work);
        EXPECT_EQ(rig.list().currentItem(), rig.list().item(Hub::work));
        const QImage ringed = grab(*rig.window, SidebarWindow::kSize);
        EXPECT_TRUE(ringsCurrentRow(rig, ringed));
        saveArtifact(ringed, QStringLiteral("sidebar-focus-%1").arg(scheme));

        QTest::keyClick(&rig.list(), Qt::Key_Tab);
        EXPECT_FALSE(rig.list().hasFocus());
        EXPECT_FALSE(ringsCurrentRow(rig, grab(*rig.window, SidebarWindow::kSize)));
    }
}

// The focus the mouse gives the list shows no ring: a click picks a row, nothing more, even
// right after Tab showed the ring there.
TEST(SidebarFocus, AClickOnARowShowsNoRing) {
    SidebarWindow rig;
    tabTo(rig.list());
    ASSERT_TRUE(rig.list().hasFocus());
    ASSERT_TRUE(ringsCurrentRow(rig, grab(*rig.window, SidebarWindow::kSize)));
    const QRect row = rig.list().visualItemRect(rig.list().item(Hub::community));
    QTest::mouseClick(rig.list().viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.list().hasFocus());
    EXPECT_EQ(rig.list().highlighted(), Hub::community);
    EXPECT_FALSE(ringsCurrentRow(rig, grab(*rig.window, SidebarWindow::kSize)));
}

// A group's heading takes no key press: Down from a group's last row reaches the next group's
// first row and shows its hub, Up comes back, each in one press; Home, End and the page keys
// land on hub rows too, and the ring follows.
TEST(SidebarFocus, TheKeysGoFromHubToHubOverTheHeadings) {
    SidebarWindow rig;
    HubList& list = rig.list();
    tabTo(list);
    ASSERT_TRUE(list.hasFocus());
    const auto hubAt = [&list](int row) {
        return static_cast<Hub>(list.QListWidget::item(row)->data(Qt::UserRole).toInt());
    };
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&list, key);
        QCoreApplication::processEvents();
        return list.highlighted();
    };
    int headings = 0;
    for (int heading = 1; heading + 1 < list.count(); ++heading) {
        if (list.QListWidget::item(heading)->flags().testFlag(Qt::ItemIsSelectable)) {
            continue;
        }
        ++headings;
        const Hub last = hubAt(heading - 1);
        const Hub first = hubAt(heading + 1);
        SCOPED_TRACE(list.QListWidget::item(heading)->text().toStdString());
        list.highlight(last);
        EXPECT_EQ(press(Qt::Key_Down), first);
        EXPECT_EQ(list.currentRow(), heading + 1);
        EXPECT_EQ(app::hub(rig.ground.state().selectedSection()), first);
        EXPECT_EQ(press(Qt::Key_Up), last);
        EXPECT_EQ(list.currentRow(), heading - 1);
        EXPECT_EQ(app::hub(rig.ground.state().selectedSection()), last);
    }
    EXPECT_EQ(headings, 2);

    const Hub firstHub = hubAt(1);
    const Hub lastHub = hubAt(list.count() - 1);
    EXPECT_EQ(press(Qt::Key_End), lastHub);
    EXPECT_EQ(press(Qt::Key_Down), lastHub);
    EXPECT_EQ(press(Qt::Key_Home), firstHub);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(press(Qt::Key_Up), firstHub);
    EXPECT_EQ(list.currentRow(), 1);
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        press(key);
        EXPECT_TRUE(list.currentItem()->flags().testFlag(Qt::ItemIsSelectable))
            << list.currentItem()->text().toStdString();
        EXPECT_EQ(list.currentItem(), list.item(list.highlighted()));
    }
    EXPECT_TRUE(ringsCurrentRow(rig, grab(*rig.window, SidebarWindow::kSize)));
}

}  // namespace
}  // namespace lexmoor::testing
