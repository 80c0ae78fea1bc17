#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/LaptopWindow.h"
#include "app/support/ScreenFixture.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/writing/SessionDetailView.h"
#include "services/AppContainer.h"
#include "services/SessionService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;

// Opens the sheet over the laptop window and checks that it fits the screen's free area with
// every button of its content inside it; saves it in both schemes.
void checkOnLaptop(BrandedSheet& sheet, const QString& name) {
    ASSERT_NE(laptopScreen(), nullptr);
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    nextTurns();
    const QRect frame = sheet.frameGeometry();
    EXPECT_TRUE(kLaptopAvailableArea.contains(frame))
        << frame.width() << " × " << frame.height() << " at " << frame.x() << ", " << frame.y();
    // Still over the middle of its window, where the screen leaves room.
    EXPECT_NEAR(sheet.geometry().center().x(), sheet.parentWidget()->geometry().center().x(), 1);
    for (const app::design::BrandButton* button : sheet.findChildren<app::design::BrandButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        const QRect place(button->mapTo(&sheet, QPoint()), button->size());
        EXPECT_TRUE(sheet.rect().contains(place));
        EXPECT_TRUE(button->isVisibleTo(&sheet));
    }
    for (const bool dark : {false, true}) {
        sheet.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        nextTurns();
        saveArtifact(sheet.grab().toImage(),
                     name + (dark ? QStringLiteral("-1366-dark") : QStringLiteral("-1366-light")));
    }
}

TEST(SmallScreenSheets, SessionDetailKeepsItsButtonsOnA1366By768Screen) {
    qtTestApplication();
    ScreenFixture ground;
    LaptopWindow laptop;
    const std::optional<Session> session =
        ground.container().sessions()->session(ground.ground().characterSession);
    ASSERT_TRUE(session.has_value());
    QPointer<BrandedSheet> sheet =
        app::screens::SessionDetailView::makeSheet(ground.state(), *session, &laptop.window);
    checkOnLaptop(*sheet, QStringLiteral("small-screen-session-detail"));
    delete sheet.data();
}

TEST(SmallScreenSheets, ThePostEditorKeepsItsButtonsOnA1366By768Screen) {
    StandInFixture ground;
    LaptopWindow laptop;
    QPointer<BrandedSheet> sheet =
        app::screens::PostEditorView::present(ground.state(), &laptop.window);
    checkOnLaptop(*sheet, QStringLiteral("small-screen-post-editor"));
    delete sheet.data();
}

}  // namespace
}  // namespace lexmoor::testing
