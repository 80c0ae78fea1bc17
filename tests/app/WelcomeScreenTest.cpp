#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/AppStateHarness.h"
#include "app/community/RemoteImagesSupport.h"
#include "app/support/SchemeGrab.h"
#include "design/BrandButton.h"
#include "design/TextPieces.h"
#include "service-client/linux/CurlTransport.h"
#include "shell/DashboardWindow.h"
#include "shell/linux/DesktopUrlOpener.h"
#include "shell/views/LaunchViews.h"
#include "shell/views/SignInFlowView.h"
#include "support/RefusingAddress.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::views::SignInFlowView;
using app::views::WelcomeView;

const char* const kComplete = "https://service.example/device?user_code=BCDF-GHJK";

// The service hands out one code and then waits for its approval.
std::shared_ptr<ScriptedTransport> pendingService() {
    return std::make_shared<ScriptedTransport>(
        [](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/auth/device/start")) {
                return HTTPResponse{
                    200, R"({"device_code":"dev","user_code":"BCDF-GHJK","verification_uri":)"
                         R"("https://service.example/device","verification_uri_complete":)"
                         R"("https://service.example/device?user_code=BCDF-GHJK",)"
                         R"("expires_in":600,"interval":5})"};
            }
            return HTTPResponse{400, R"({"error":{"code":"authorization_pending"}})"};
        });
}

// Every text and button of the screen gets the room it needs at the size it is laid out at:
// a wrapped text the height of its lines at its width, any other its full hinted size, and
// all of it inside the screen.
void expectNothingClipped(const QWidget& screen) {
    const QRect inside = screen.rect();
    for (const QLabel* label : screen.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&screen)) {
            continue;
        }
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        } else {
            EXPECT_GE(label->height(), label->sizeHint().height());
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        EXPECT_TRUE(inside.contains(QRect(label->mapTo(&screen, QPoint()), label->size())));
    }
    for (const auto* button : screen.findChildren<app::design::BrandButton*>()) {
        if (!button->isVisibleTo(&screen)) {
            continue;
        }
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->height(), button->sizeHint().height());
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(inside.contains(QRect(button->mapTo(&screen, QPoint()), button->size())));
    }
}

// The screen in both schemes, at the window's default size, at 1280×900, 1280×800 and
// 1366×768, and at its smallest.
void grabEverywhere(WelcomeView& screen, const QString& state) {
    for (const QSize size : {QSize(1160, 760), QSize(1280, 900), QSize(1280, 800), QSize(1366, 768),
                             app::DashboardWindow::kMinimumContentSize}) {
        SCOPED_TRACE(size.width());
        saveLightAndDark(
            screen,
            QStringLiteral("welcome-%1-%2x%3").arg(state).arg(size.width()).arg(size.height()),
            size);
        expectNothingClipped(screen);
    }
}

const QLabel* labelNamed(const QWidget& root, const char* name) {
    return root.findChild<QLabel*>(QString::fromLatin1(name));
}

TEST(WelcomeScreen, EveryStateOfTheSignInHasRoomInBothSchemesAndSizes) {
    AppStateHarness harness;
    harness.accountTransport = pendingService();
    AppState& state = harness.make();
    state.start();
    harness.settle();
    WelcomeView screen(state);
    const auto* flow = screen.findChild<SignInFlowView*>();
    ASSERT_NE(flow, nullptr);

    auto* note = screen.findChild<app::design::SymbolView*>("privacySymbol");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->name(), "lock.shield");
    grabEverywhere(screen, QStringLiteral("idle"));

    // The start request is on its way: the button stays, no code yet.
    state.beginDeviceSignIn();
    grabEverywhere(screen, QStringLiteral("waiting"));
    EXPECT_FALSE(flow->showsCode());

    harness.settle();
    ASSERT_TRUE(flow->showsCode());
    EXPECT_EQ(labelNamed(screen, "userCode")->text(), "BCDF-GHJK");
    EXPECT_EQ(labelNamed(screen, "verificationAddress"), nullptr) << "the browser did open";
    grabEverywhere(screen, QStringLiteral("code"));

    // A desktop without a browser: the address to open by hand, and Copy.
    state.cancelDeviceSignIn();
    harness.urlOpener->starts = false;
    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(flow->showsCode());
    const QLabel* address = labelNamed(screen, "verificationAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->text(), kComplete);
    EXPECT_EQ(address->textFormat(), Qt::PlainText);
    EXPECT_TRUE(address->textInteractionFlags() & Qt::TextSelectableByMouse);
    ASSERT_NE(labelNamed(screen, "browserNote"), nullptr);
    grabEverywhere(screen, QStringLiteral("no-browser"));
    screen.findChild<QAbstractButton*>("copyAddressButton")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kComplete);

    // Open Browser that works this time takes the note away.
    harness.urlOpener->starts = true;
    screen.findChild<QAbstractButton*>("openBrowserButton")->click();
    EXPECT_EQ(labelNamed(screen, "verificationAddress"), nullptr);

    // Last: rendered on its own, the symbol is shown for the picture and hidden after it, which
    // would leave it out of every later grab.
    EXPECT_GT(inkOf(renderTransparent(*note)).alpha(), 0)
        << "the privacy note's symbol draws nothing";
}

TEST(WelcomeScreen, AServiceOutOfReachIsToldInPlainWords) {
    const RefusingAddress refusing;
    const std::string closed = refusing.origin();
    AppStateHarness harness;
    AppState::Environment environment = harness.makeEnvironment();
    environment.configuration = PlatformConfiguration{closed, "1.0"};
    environment.accountTransport = std::make_shared<CurlTransport>();
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    state.start();
    harness.settle();
    WelcomeView screen(state);
    state.beginDeviceSignIn();
    harness.settle();

    const QLabel* error = labelNamed(screen, "signInError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text().toStdString(),
              "Quorvane's service at " + closed + " could not be reached.");
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    ASSERT_NE(screen.findChild<QAbstractButton*>("signInButton"), nullptr);
    grabEverywhere(screen, QStringLiteral("error"));
}

// The desktop opener itself: a browser that cannot start is known, whether xdg-open is
// missing or finds no browser; one that starts is handed the address.
TEST(DesktopUrlOpener, TellsWhetherTheBrowserStarted) {
    struct Row {
        const char* name;
        const char* xdgOpen;  // the script's body; none: no xdg-open on PATH
        bool started;
    };
    const Row rows[] = {
        {"no xdg-open", nullptr, false},
        {"xdg-open finds no browser", "exit 3\n", false},
        // Its complaints about each browser it tried never reach the terminal.
        {"xdg-open names the browsers it did not find",
         "echo 'xdg-open: 1: links2: not found' >&2\nexit 3\n", false},
        // Only the shell's own words: PATH holds nothing but the script's folder.
        {"xdg-open opens it", "printf '%s' \"$1\" > \"${0%/*}/opened\"\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qtTestApplication();
        TemporaryFolder bin;
        if (row.xdgOpen != nullptr) {
            const std::string script = bin.file("xdg-open");
            std::ofstream(script) << "#!/bin/sh\n" << row.xdgOpen;
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        ScopedVariable path("PATH", QByteArray::fromStdString(bin.path().string()));
        std::optional<bool> started;
        app::DesktopUrlOpener opener;
        // This process's standard error, as the terminal would show it.
        const std::string errors = bin.file("stderr");
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        opener.openReporting(kComplete, [&](bool answer) { started = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return started.has_value(); }, 20000));
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        EXPECT_EQ(started, row.started);
        std::ifstream shown(errors);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shown), {}).find("not found"),
                  std::string::npos);
        if (row.started) {
            std::ifstream opened(bin.file("opened"));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(opened), {}), kComplete);
        }
    }
}

TEST(DesktopUrlOpener, WithoutXdgOpenTheSignInShowsTheAddressToCopy) {
    TemporaryFolder empty;
    ScopedVariable path("PATH", QByteArray::fromStdString(empty.path().string()));
    AppStateHarness harness;
    harness.accountTransport = pendingService();
    AppState::Environment environment = harness.makeEnvironment();
    environment.urlOpener = std::make_shared<app::DesktopUrlOpener>();
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    state.start();
    harness.settle();
    SignInFlowView flow(state);
    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(flow.showsCode());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return labelNamed(flow, "verificationAddress") != nullptr; }, 20000));
    EXPECT_EQ(labelNamed(flow, "verificationAddress")->text(), kComplete);
    EXPECT_NE(flow.findChild<QAbstractButton*>("copyAddressButton"), nullptr);
}

// Where the browser does not start, Open Browser, which keeps the focus as the note appears,
// says why and where to go after the code; Copy says what it copies, and that it did.
TEST(WelcomeScreen, WithNoBrowserOpenBrowserSaysTheAddressAndCopySaysWhatItCopies) {
    AppStateHarness harness;
    harness.accountTransport = pendingService();
    harness.urlOpener->starts = false;
    AppState& state = harness.make();
    state.start();
    harness.settle();
    QWidget window;
    auto* flow = new SignInFlowView(state, &window);
    (new QVBoxLayout(&window))->addWidget(flow);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(flow->showsCode());
    ASSERT_NE(labelNamed(*flow, "verificationAddress"), nullptr) << "no address shown";

    const auto spoken = [&](const char* name, QAccessible::Text kind) {
        auto* button = flow->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button == nullptr ? QStringLiteral("(no %1)").arg(QLatin1String(name))
                                 : QAccessible::queryAccessibleInterface(button)->text(kind);
    };
    EXPECT_EQ(spoken("openBrowserButton", QAccessible::Description),
              QStringLiteral("Enter this code in your browser to approve this computer: "
                             "B C D F, G H J K. The browser could not be opened. Open this "
                             "address in a browser to approve this computer: ") +
                  QString::fromLatin1(kComplete));
    EXPECT_EQ(spoken("copyAddressButton", QAccessible::Name), QStringLiteral("Copy address"));
    EXPECT_EQ(spoken("copyAddressButton", QAccessible::Description),
              QString::fromLatin1(kComplete));

    QGuiApplication::clipboard()->clear();
    auto* copy = flow->findChild<QAbstractButton*>(QStringLiteral("copyAddressButton"));
    ASSERT_NE(copy, nullptr);
    copy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copy, Qt::Key_Space);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(kComplete));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto notices = window.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
        for (const QWidget* notice : notices) {
            if (notice->isVisible() &&
                notice->accessibleName() == QStringLiteral("Address copied")) {
                return true;
            }
        }
        return false;
    })) << "no notice that the address was copied";
    EXPECT_EQ(QApplication::focusWidget(), copy);
}

}  // namespace
}  // namespace lexmoor::testing
