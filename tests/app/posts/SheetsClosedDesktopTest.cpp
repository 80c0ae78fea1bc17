// Where the keys go when sheets close, on a real X server under a real window manager (a
// laptop's 1366 × 768 screen managed by openbox). Profile → New post, a title and text typed,
// Escape, then Discard, all by keys typed through the server: the question and the post editor
// beneath it close in the same turn; the window manager alone may then give the keys to the
// editor just going, and on to nothing. And a sheet that closes by itself (a reply arriving)
// while the writer types in another application leaves the keys there: after the writer glanced
// at the tray's quick view, and when the reply comes before the toolkit has heard of the
// switch. The window runs in a
// second process of this test program (SheetsClosedDesktopProcess below), on the platform the
// application uses, and types to itself through XTEST, so every key goes wherever the server
// sends it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "app/support/SectionTour.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/KeyboardFocusLocating.h"
#include "live/MenuBarPopover.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"
#include "screens/profiles/PostEditorView.h"
#include "shell/linux/X11KeyboardFocusLocator.h"

namespace lexmoor::testing {
namespace {

using tray::DesktopProgram;
using tray::pumpUntil;

// Rounds of the whole discard in one run: the fault showed in about one run of eight.
constexpr int kRounds = 20;

// Runs the window's process `test` on the laptop's display, which says at its end that every
// check held or which one failed.
void expectEveryCheckHeld(const char* test) {
    std::string reason;
    const auto display = PlatformHarness::instance().laptopDisplay(reason);
    ASSERT_TRUE(display) << reason;
    DesktopProgram window(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests",
         QStringLiteral("--gtest_filter=SheetsClosedDesktopProcess.") + QString::fromLatin1(test)},
        DesktopProgram::desktopEnvironment(*display, {}), true);
    // A few seconds a round, longer on a loaded machine.
    ASSERT_TRUE(
        pumpUntil([&] { return window.output().contains("sheets: "); }, std::chrono::minutes(4)))
        << window.output().toStdString();
    EXPECT_TRUE(window.output().contains("sheets: every check held\n"))
        << window.output().toStdString();
}

TEST(SheetsClosedDesktop, DiscardingAPostByKeysLeavesTheKeysOnNewPost) {
    qtTestApplication();
    expectEveryCheckHeld("DISABLED_DiscardsPostsByKeys");
}

// The writer opened New post, maybe was asked whether to discard it, and went back to their
// editor in another application; then the post's reply closes the sheet. The keys stay in the
// editor: the dashboard neither comes forward nor takes them.
TEST(SheetsClosedDesktop, ASheetClosingByItselfLeavesTheKeysInAnotherApplication) {
    qtTestApplication();
    expectEveryCheckHeld("DISABLED_ClosesSheetsWhileAway");
}

// --- The window's process ---

constexpr std::uint32_t kTab = 0xff09;
constexpr std::uint32_t kEscape = 0xff1b;
constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kShift = 0xffe1;

// The window that has the X server's keyboard focus, as the window manager left it.
xcb_window_t keyboardFocus(TestXClient& server) {
    auto* reply =
        xcb_get_input_focus_reply(server.get(), xcb_get_input_focus(server.get()), nullptr);
    xcb_window_t focus = XCB_WINDOW_NONE;
    if (reply != nullptr) {
        focus = reply->focus;
    }
    std::free(reply);
    return focus;
}

QString describe(const QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("nothing");
    }
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Keys typed through the server. Its auto-repeat is off meanwhile: on a loaded machine the
// release may reach it late enough for a letter to repeat.
class KeysByServer {
  public:
    explicit KeysByServer(TestXClient& server) : server_(server) { setAutoRepeat(false); }
    ~KeysByServer() { setAutoRepeat(true); }
    KeysByServer(const KeysByServer&) = delete;
    KeysByServer& operator=(const KeysByServer&) = delete;

    void tap(std::uint32_t keysym) { server_.tap(server_.keycodeFor(keysym)); }
    void shiftTap(std::uint32_t keysym) {
        const xcb_keycode_t shift = server_.keycodeFor(kShift);
        server_.press(shift);
        tap(keysym);
        server_.release(shift);
    }
    void type(const char* letters) {
        for (const char* letter = letters; *letter != '\0'; ++letter) {
            tap(static_cast<std::uint32_t>(*letter));
        }
    }

  private:
    void setAutoRepeat(bool on) {
        const std::uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
        xcb_change_keyboard_control(server_.get(), XCB_KB_AUTO_REPEAT_MODE, &mode);
        server_.sync();
    }

    TestXClient& server_;
};

// The shown sheet named `name`, active: the server gave it the keys.
app::design::BrandedSheet* activeSheet(const char* name) {
    auto* sheet = qobject_cast<app::design::BrandedSheet*>(QApplication::activeWindow());
    return sheet != nullptr && sheet->isVisible() && sheet->objectName() == QLatin1String(name)
               ? sheet
               : nullptr;
}

// One round: New post by Space, a title and text typed, Escape, Discard by Shift+Tab and Space.
// Empty when every step went as a writer would see it; else what went wrong.
std::optional<std::string> discardOnce(QWidget& window, KeysByServer& keys, TestXClient& server) {
    const auto fail = [](const QString& what) { return std::optional(what.toStdString()); };
    keys.tap(kSpace);
    if (!pumpUntil([] { return activeSheet("postEditorSheet") != nullptr; })) {
        return fail(
            QStringLiteral("Space opened no active editor; active: %1, focus on %2, the "
                           "server's focus %3 (the window is %4)")
                .arg(describe(QApplication::activeWindow()), describe(QApplication::focusWidget()))
                .arg(keyboardFocus(server))
                .arg(window.winId()));
    }
    auto* editor = activeSheet("postEditorSheet")->findChild<app::screens::PostEditorView*>();
    if (editor == nullptr) {
        return fail(QStringLiteral("the sheet holds no post editor"));
    }
    if (!pumpUntil([&] { return QApplication::focusWidget() == &editor->titleField(); })) {
        return fail(QStringLiteral("the editor opened on ") +
                    describe(QApplication::focusWidget()));
    }
    keys.type("dawn");
    if (!pumpUntil([&] { return editor->titleField().text() == QStringLiteral("dawn"); })) {
        return fail(QStringLiteral("the title reads \"") + editor->titleField().text() + '"');
    }
    QWidget* body = &editor->editor();
    for (int stop = 0; stop < 4 && QApplication::focusWidget() != body; ++stop) {
        keys.tap(kTab);
        QWidget* before = QApplication::focusWidget();
        pumpUntil([&] { return QApplication::focusWidget() != before; });
    }
    if (QApplication::focusWidget() != body) {
        return fail(QStringLiteral("Tab never reached the text; on ") +
                    describe(QApplication::focusWidget()));
    }
    keys.type("tide");
    if (!pumpUntil([&] { return editor->editor().toPlainText() == QStringLiteral("tide"); })) {
        return fail(QStringLiteral("the text reads \"") + editor->editor().toPlainText() + '"');
    }

    keys.tap(kEscape);
    if (!pumpUntil([] { return activeSheet("discardPostConfirmation") != nullptr; })) {
        return fail(QStringLiteral("Escape asked no active question; active: ") +
                    describe(QApplication::activeWindow()));
    }
    keys.shiftTap(kTab);
    if (!pumpUntil([] {
            return QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->objectName() == QStringLiteral("confirmDiscard");
        })) {
        return fail(QStringLiteral("Shift+Tab went to ") + describe(QApplication::focusWidget()));
    }
    keys.tap(kSpace);

    // Both sheets gone, the window active on the server and in the toolkit, the focus back on
    // New post, the button that opened them.
    const xcb_window_t own = static_cast<xcb_window_t>(window.winId());
    const bool back = pumpUntil([&] {
        server.sync();
        const QWidget* focused = QApplication::focusWidget();
        return window.findChildren<app::design::BrandedSheet*>().isEmpty() &&
               keyboardFocus(server) == own && QApplication::activeWindow() == &window &&
               focused != nullptr && focused->objectName() == QStringLiteral("newPost");
    });
    if (!back) {
        return fail(QStringLiteral("after Discard: sheets left %1, the server's focus %2 "
                                   "(the window is %3), active %4, focus on %5")
                        .arg(window.findChildren<app::design::BrandedSheet*>().size())
                        .arg(keyboardFocus(server))
                        .arg(own)
                        .arg(describe(QApplication::activeWindow()),
                             describe(QApplication::focusWidget())));
    }
    return std::nullopt;
}

TEST(SheetsClosedDesktopProcess, DISABLED_DiscardsPostsByKeys) {
    qtTestApplication();
    section_tour::TourRig rig(
        {section_tour::Place::section, app::SidebarSection::profile, AppAppearance::light});
    ASSERT_NE(rig.window(), nullptr);
    // A writer who has a profile is past the onboarding, which would hold every key.
    rig.state().completeOnboarding();
    rig.settle();
    TestXClient server(qgetenv("DISPLAY").toStdString());
    ASSERT_TRUE(server.connected());
    KeysByServer keys(server);
    // The page is drawn again as its posts arrive: the New post shown.
    QAbstractButton* newPost = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        rig.settle();
        for (QAbstractButton* button :
             rig.window()->findChildren<QAbstractButton*>(QStringLiteral("newPost"))) {
            if (button->isVisible() && button->isEnabled()) {
                newPost = button;
            }
        }
        return newPost != nullptr;
    })) << "the profile page shows no New post";
    newPost->setFocus(Qt::TabFocusReason);
    std::string outcome = "every check held";
    for (int round = 1; round <= kRounds; ++round) {
        if (const std::optional<std::string> wrong = discardOnce(*rig.window(), keys, server)) {
            outcome = "round " + std::to_string(round) + ": " + *wrong;
            break;
        }
        rig.settle();
    }
    std::printf("sheets: %s\n", outcome.c_str());
    std::fflush(stdout);
}

xcb_atom_t atomNamed(TestXClient& server, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        server.get(),
        xcb_intern_atom(server.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply != nullptr) {
        atom = reply->atom;
    }
    std::free(reply);
    return atom;
}

// Whether the window manager has marked `window` as kept above the others.
bool keptAbove(TestXClient& server, xcb_window_t window) {
    const xcb_atom_t above = atomNamed(server, "_NET_WM_STATE_ABOVE");
    auto* reply = xcb_get_property_reply(
        server.get(),
        xcb_get_property(server.get(), 0, window, atomNamed(server, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                         0, 64),
        nullptr);
    bool found = false;
    if (reply != nullptr) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        found = std::find(states, states + count, above) != states + count;
    }
    std::free(reply);
    return found;
}

// Waits until the window manager has handled every request made of it before this call (the
// application's asking for the keys among them): it handles them in turn, so once it answers
// one made now (turning `window`'s "kept above" over), the earlier ones are done.
bool windowManagerCaughtUp(TestXClient& server, xcb_window_t window) {
    const bool before = keptAbove(server, window);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atomNamed(server, "_NET_WM_STATE");
    event.data.data32[0] = 2;  // toggle
    event.data.data32[1] = atomNamed(server, "_NET_WM_STATE_ABOVE");
    event.data.data32[3] = 2;  // from a pager
    xcb_send_event(server.get(), 0, server.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    server.sync();
    return pumpUntil([&] { return keptAbove(server, window) != before; });
}

// How the writer is away when the reply comes.
enum class Away {
    // In the other application, and the app has seen it has no window with the keys.
    settled,
    // As settled, after a glance at the tray's quick view: a popup that the toolkit takes for
    // the window with the keys while the X focus stays in the other application.
    afterQuickView,
    // Just switched: the server's focus is in the other application, and the reply comes
    // `replyAfter` later, whether or not the app has heard of it yet.
    justSwitched,
};

struct AwayRound {
    Away away;
    // With the discard question over the editor.
    bool asked;
    std::chrono::milliseconds replyAfter{0};
};

constexpr AwayRound kAwayRounds[] = {
    {Away::settled, false},
    {Away::settled, true},
    {Away::settled, false},
    {Away::settled, true},
    {Away::settled, false},
    {Away::settled, true},
    {Away::afterQuickView, false},
    {Away::afterQuickView, true},
    {Away::afterQuickView, false},
    {Away::afterQuickView, true},
    {Away::justSwitched, false, std::chrono::milliseconds(0)},
    {Away::justSwitched, true, std::chrono::milliseconds(0)},
    {Away::justSwitched, false, std::chrono::milliseconds(50)},
    {Away::justSwitched, true, std::chrono::milliseconds(50)},
    {Away::justSwitched, false, std::chrono::milliseconds(100)},
    {Away::justSwitched, true, std::chrono::milliseconds(100)},
    {Away::justSwitched, false, std::chrono::milliseconds(0)},
    {Away::justSwitched, false, std::chrono::milliseconds(50)},
};

std::string describe(const AwayRound& round) {
    std::string text;
    switch (round.away) {
        case Away::settled:
            text = "settled";
            break;
        case Away::afterQuickView:
            text = "after the quick view";
            break;
        case Away::justSwitched:
            text = "reply " + std::to_string(round.replyAfter.count()) + " ms after the switch";
            break;
    }
    return round.asked ? text + ", asked" : text;
}

// One round: New post opened (and, asked, a title typed and Cancel pressed, so that the
// discard question is over it), the writer goes to `elsewhere` as `round` says, then the post's
// reply closes the sheet. Empty when the keys stayed in `elsewhere`; else what went wrong.
std::optional<std::string> closeWhileAway(QWidget& window, QAbstractButton& newPost,
                                          app::MenuBarPopover& quickView, TestXClient& server,
                                          xcb_window_t elsewhere, const AwayRound& round) {
    const auto fail = [](const QString& what) { return std::optional(what.toStdString()); };
    const auto keysIn = [&](xcb_window_t x, const QWidget* active) {
        return pumpUntil([&] {
            server.sync();
            return keyboardFocus(server) == x && QApplication::activeWindow() == active;
        });
    };
    const xcb_window_t own = static_cast<xcb_window_t>(window.winId());
    // The writer comes back to the dashboard and opens New post.
    server.requestActivation(own);
    if (!keysIn(own, &window)) {
        return fail(QStringLiteral("the dashboard did not come back; the server's focus %1, "
                                   "active %2")
                        .arg(keyboardFocus(server))
                        .arg(describe(QApplication::activeWindow())));
    }
    newPost.click();
    if (!pumpUntil([] { return activeSheet("postEditorSheet") != nullptr; })) {
        return fail(QStringLiteral("New post opened no active editor"));
    }
    auto* editor = activeSheet("postEditorSheet")->findChild<app::screens::PostEditorView*>();
    if (editor == nullptr) {
        return fail(QStringLiteral("the sheet holds no post editor"));
    }
    if (round.asked) {
        editor->titleField().setText(QStringLiteral("dawn"));
        editor->cancelButton().click();
        if (!pumpUntil([] { return activeSheet("discardPostConfirmation") != nullptr; })) {
            return fail(QStringLiteral("Cancel asked no active question"));
        }
    }

    // Back to the other application.
    server.requestActivation(elsewhere);
    if (round.away == Away::justSwitched) {
        // Only the server is asked, so that the app goes on without hearing of it meanwhile.
        QElapsedTimer waited;
        waited.start();
        while (keyboardFocus(server) != elsewhere && waited.elapsed() < 10000) {
            server.sync();
        }
        if (keyboardFocus(server) != elsewhere) {
            return fail(QStringLiteral("the other application did not take the keys"));
        }
        QElapsedTimer since;
        since.start();
        pumpUntil([&] { return since.elapsed() >= round.replyAfter.count(); });
    } else if (!keysIn(elsewhere, nullptr)) {
        return fail(QStringLiteral("the other application did not take the keys; active %1")
                        .arg(describe(QApplication::activeWindow())));
    }
    if (round.away == Away::afterQuickView) {
        // A click on the tray's icon opens it; it becomes the toolkit's focus window, as it
        // does for the writer, while the X focus stays in the other application.
        const QRect screen = window.screen()->availableGeometry();
        quickView.popUpAt(QRect(screen.right() - 60, screen.top(), 22, 22), screen);
        if (!pumpUntil([&] {
                return quickView.isVisible() &&
                       QGuiApplication::focusWindow() == quickView.windowHandle();
            })) {
            return fail(QStringLiteral("the quick view did not take the toolkit's focus"));
        }
        // A click elsewhere closes it; the writer goes back to writing.
        quickView.close();
        if (!keysIn(elsewhere, nullptr)) {
            return fail(QStringLiteral("the keys left the other application (%1) for %2 with "
                                       "the quick view; active %3")
                            .arg(elsewhere)
                            .arg(keyboardFocus(server))
                            .arg(describe(QApplication::activeWindow())));
        }
    }
    // The reply: the editor is done and its sheet closes, with the question if one is open.
    Q_EMIT editor->finished();
    bool turned = false;
    // Runs after whatever the closing left for the next turn.
    QTimer::singleShot(0, [&turned] { turned = true; });
    if (!pumpUntil([&] {
            return turned && window.findChildren<app::design::BrandedSheet*>().isEmpty();
        })) {
        return fail(QStringLiteral("the sheet did not close"));
    }
    if (!windowManagerCaughtUp(server, elsewhere)) {
        return fail(QStringLiteral("the window manager did not answer"));
    }
    server.sync();
    if (keyboardFocus(server) != elsewhere || QApplication::activeWindow() != nullptr) {
        return fail(QStringLiteral("the keys left the other application (%1) for %2; active %3")
                        .arg(elsewhere)
                        .arg(keyboardFocus(server))
                        .arg(describe(QApplication::activeWindow())));
    }
    return std::nullopt;
}

TEST(SheetsClosedDesktopProcess, DISABLED_ClosesSheetsWhileAway) {
    qtTestApplication();
    section_tour::TourRig rig(
        {section_tour::Place::section, app::SidebarSection::profile, AppAppearance::light});
    ASSERT_NE(rig.window(), nullptr);
    rig.state().completeOnboarding();
    rig.settle();
    // As the application installs it at start-up.
    app::design::installKeyboardFocusLocator(app::X11KeyboardFocusLocator::forApplication());
    TestXClient server(qgetenv("DISPLAY").toStdString());
    ASSERT_TRUE(server.connected());
    // The tray's quick view, as the tray makes it, once.
    app::MenuBarPopover quickView(rig.state());
    // The writer's editor: a window of another client of the server, as another program's.
    const xcb_window_t elsewhere = server.createWindow("editor", "Editor", std::nullopt);
    server.map(elsewhere);
    QAbstractButton* newPost = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        rig.settle();
        for (QAbstractButton* button :
             rig.window()->findChildren<QAbstractButton*>(QStringLiteral("newPost"))) {
            if (button->isVisible() && button->isEnabled()) {
                newPost = button;
            }
        }
        return newPost != nullptr;
    })) << "the profile page shows no New post";
    std::string outcome = "every check held";
    int number = 0;
    for (const AwayRound& round : kAwayRounds) {
        ++number;
        if (const std::optional<std::string> wrong =
                closeWhileAway(*rig.window(), *newPost, quickView, server, elsewhere, round)) {
            outcome = "round " + std::to_string(number) + " (" + describe(round) + "): " + *wrong;
            break;
        }
        rig.settle();
    }
    std::printf("sheets: %s\n", outcome.c_str());
    std::fflush(stdout);
}

}  // namespace
}  // namespace lexmoor::testing
