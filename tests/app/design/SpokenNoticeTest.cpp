#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <chrono>

#include "app/QtTestApplication.h"
#include "design/BrandedSheet.h"

namespace lexmoor::testing {
namespace {

QWidget* shownNotice(const QWidget& window) {
    auto* notice = window.findChild<QWidget*>(QStringLiteral("spokenNotice"));
    return notice != nullptr && notice->isVisible() ? notice : nullptr;
}

void runTurns() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A notice made while its window is away (the dashboard closed to the tray, another window in
// front) is heard when the window is back, if it is back within a few seconds; one that waited
// longer is dropped, not spoken late with every other that piled up meanwhile.
TEST(SpokenNotice, ANoticeIsHeardWhenItsWindowIsBackUnlessItWaitedTooLong) {
    qtTestApplication();
    const struct {
        const char* name;
        std::chrono::seconds age;
        bool heard;
    } cases[] = {
        {"made a moment ago", std::chrono::seconds(0), true},
        {"made a second ago", std::chrono::seconds(1), true},
        {"made ten seconds ago", std::chrono::seconds(10), false},
        {"made a minute ago", std::chrono::seconds(60), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QWidget other;
        window.resize(400, 300);
        other.resize(400, 300);
        window.show();
        other.show();
        // Through the platform, as a click on another window does: QApplication::setActiveWindow
        // alone leaves the platform's active window (the last one shown) where it is.
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(window.isActiveWindow());

        app::design::speakNotice(window, QStringLiteral("Project saved"),
                                 std::chrono::steady_clock::now() - c.age);
        runTurns();
        EXPECT_EQ(shownNotice(window), nullptr) << "heard before its window is back";

        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        runTurns();
        QWidget* notice = shownNotice(window);
        if (!c.heard) {
            EXPECT_EQ(notice, nullptr);
            EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("spokenNotice")), nullptr)
                << "a dropped notice is gone";
            continue;
        }
        ASSERT_NE(notice, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(notice);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::Notification);
        EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Project saved"));
    }
}

// Over an active window a fresh notice is heard at once; one made long ago is not.
TEST(SpokenNotice, OverAnActiveWindowOnlyAFreshNoticeIsHeard) {
    qtTestApplication();
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    app::design::speakNotice(window, QStringLiteral("Old"),
                             std::chrono::steady_clock::now() - std::chrono::seconds(30));
    runTurns();
    EXPECT_EQ(shownNotice(window), nullptr);
    app::design::speakNotice(window, QStringLiteral("Goal added"));
    runTurns();
    QWidget* notice = shownNotice(window);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->accessibleName(), QStringLiteral("Goal added"));
}

}  // namespace
}  // namespace lexmoor::testing
