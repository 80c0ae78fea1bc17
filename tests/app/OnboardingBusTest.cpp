// The onboarding's steps, the welcome window and signing out as a screen reader meets them:
// through QAccessible on the offscreen platform where the tree alone tells, and on the real
// accessibility bus (app/support/BusWindow.h) where the bridge's events and their order count.
// The windows the bus tests listen to are disabled tests here, run on purpose by BusWindow and
// by tools/hear.sh (--onboarding, --welcome, --signed-in).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/BusWindow.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "design/FocusRing.h"
#include "design/GlassSwitch.h"
#include "model/EnumTable.h"
#include "model/Project.h"
#include "screens/settings/OnboardingView.h"
#include "shell/views/DashboardContentView.h"
#include "shell/views/LaunchViews.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/SignInFlowView.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::settings::OnboardingView;
using app::views::DashboardContentView;
using app::views::SignInFlowView;

// --- The account service the welcome window talks to ---

const char* const kUserCode = "BCDF-GHJK";
const char* const kSpokenCode = "B C D F, G H J K";

// Hands out one sign-in code and waits for its approval; with a stored token, the account is
// signed in. Sign-out's request is answered like the others: only its end matters.
std::shared_ptr<ScriptedTransport> accountService() {
    return std::make_shared<ScriptedTransport>(
        [](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/auth/device/start")) {
                return HTTPResponse{200, std::string(R"({"device_code":"dev","user_code":")") +
                                             kUserCode +
                                             R"(","verification_uri":"https://service.example/)"
                                             R"(device","expires_in":600,"interval":5})"};
            }
            if (request.url.ends_with("/v1/auth/device/token")) {
                return HTTPResponse{400, R"({"error":{"code":"authorization_pending"}})"};
            }
            return HTTPResponse{200, R"({"user":{"id":"acct-1","email":"ann@example.com",)"
                                     R"("status":"active","email_verified":true}})"};
        });
}

// The window's content over the harness's state: signed in (on the account page, the
// onboarding done) or signed out; `browserStarts` false: as a desktop with no browser to open
// the sign-in page in.
struct AccountRig {
    explicit AccountRig(bool signedIn, bool browserStarts = true) {
        harness.accountTransport = accountService();
        harness.urlOpener->starts = browserStarts;
        if (signedIn) {
            harness.secrets->set("token", AccountService::kTokenKey);
        }
        AppState& state = harness.make();
        state.start();
        harness.settle();
        if (signedIn) {
            state.completeOnboarding();
            state.setSelectedSection(app::SidebarSection::account);
        }
        window = std::make_unique<DashboardContentView>(state);
        window->setWindowTitle(QStringLiteral("Quorvane"));
        window->resize(1160, 760);
        settle();
    }

    AppState& state() { return *harness.state; }
    void settle() {
        for (int round = 0; round < 3; ++round) {
            harness.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            nextTurns();
        }
    }
    void showActive() {
        // The content's own show(Content) hides the widget's.
        window->QWidget::show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }
    QAbstractButton* button(const char* name) const {
        return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    AppStateHarness harness;
    std::unique_ptr<DashboardContentView> window;
};

// --- The windows the bus tests and tools/hear.sh listen to ---

// A fresh account's window with the onboarding over it, the onboarding active on its first
// step.
TEST(OnboardingBusWindow, DISABLED_ShowsTheOnboardingUntilTold) {
    qtTestApplication();
    pinFonts();
    section_tour::TourRig rig(
        {section_tour::Place::section, app::SidebarSection::dashboard, AppAppearance::light});
    ASSERT_NE(rig.window(), nullptr);
    ASSERT_TRUE(rig.state().isOnboardingPresented());
    app::views::OnboardingDialog* dialog = rig.window()->onboarding();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    accessibility_bus::runUntilTold([&] { rig.settle(); });
}

// The window of an account, QUORVANE_BUS_SECTION saying which: "signed-in" (on the account page,
// for signing out), "no-browser" (signed out on a desktop whose browser does not start) or
// anything else, signed out (the welcome screen).
TEST(WelcomeBusWindow, DISABLED_ShowsTheWelcomeUntilTold) {
    qtTestApplication();
    pinFonts();
    const QByteArray section = qgetenv("QUORVANE_BUS_SECTION");
    AccountRig rig(section == "signed-in", section != "no-browser");
    rig.showActive();
    accessibility_bus::runUntilTold([&] { rig.settle(); });
}

// --- Offscreen, through QAccessible ---

// The welcome window opens with the focus on Sign in, so Return signs in; the focus then goes
// to Open Browser, which says the code.
TEST(WelcomeWindowFocus, OpensOnSignInAndReturnShowsTheCodeThatOpenBrowserSays) {
    qtTestApplication();
    AccountRig rig(false);
    rig.showActive();
    ASSERT_EQ(rig.window->content(), DashboardContentView::Content::welcome);
    QAbstractButton* signIn = rig.button("signInButton");
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), signIn);

    QTest::keyClick(signIn, Qt::Key_Return);
    rig.settle();
    const auto* flow = rig.window->findChild<SignInFlowView*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->showsCode());
    QAbstractButton* open = rig.button("openBrowserButton");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), open);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(open);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Open Browser"));
    EXPECT_EQ(spoken->text(QAccessible::Description),
              QStringLiteral("Enter this code in your browser to approve this computer: ") +
                  QString::fromLatin1(kSpokenCode));
}

// Signing out leaves the focus on Sign in, in a screen named for what happened.
TEST(WelcomeWindowFocus, SigningOutLandsOnSignInInAScreenCalledSignedOut) {
    qtTestApplication();
    AccountRig rig(true);
    rig.showActive();
    ASSERT_EQ(rig.window->content(), DashboardContentView::Content::signedIn);
    QAbstractButton* signOut = rig.button("signOutButton");
    ASSERT_NE(signOut, nullptr);
    signOut->setFocus(Qt::TabFocusReason);
    QTest::keyClick(signOut, Qt::Key_Space);
    rig.settle();
    ASSERT_EQ(rig.window->content(), DashboardContentView::Content::welcome);
    QAbstractButton* signIn = rig.button("signInButton");
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), signIn);
    auto* welcome = rig.window->findChild<app::views::WelcomeView*>();
    ASSERT_NE(welcome, nullptr);
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(welcome);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->role(), QAccessible::Grouping);
    EXPECT_EQ(screen->text(QAccessible::Name), QStringLiteral("Signed out"));
}

TEST(SpokenCode, ACodeIsSaidOneCharacterAtATimeWithAPauseBetweenGroups) {
    const struct {
        const char* code;
        const char* spoken;
    } rows[] = {
        {"BCDF-GHJK", "B C D F, G H J K"},
        {"482917", "4 8 2 9 1 7"},
        {"482 917", "4 8 2, 9 1 7"},
        {"-AB--C-", "A B, C"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(SignInFlowView::spokenCode(QString::fromLatin1(row.code)).toStdString(),
                  row.spoken);
    }
}

// The onboarding in its dialog, active, over a started fresh account.
struct OnboardingRig {
    // `writer`: an installed writing application the first step offers as a switch.
    explicit OnboardingRig(bool writer = false) {
        qtTestApplication();
        if (writer) {
            harness.locator.backend().install(
                "org.libreoffice.script",
                {"/apps/libreoffice-writer.desktop", "LibreOffice Writer"});
        }
        AppState& state = harness.make();
        state.start();
        harness.settle();
        dialog = std::make_unique<app::views::OnboardingDialog>(state, nullptr);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        settle();
        view = dialog->findChild<OnboardingView*>();
        steps = dialog->findChild<QStackedWidget*>(QStringLiteral("onboardingSteps"));
        forward = dialog->findChild<QAbstractButton*>(QStringLiteral("onboardingForward"));
        back = dialog->findChild<QAbstractButton*>(QStringLiteral("onboardingBack"));
    }
    void settle() {
        harness.settle();
        nextTurns();
    }
    // Presses `button` as the keyboard does, with the focus on it.
    void press(QAbstractButton& button) {
        button.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&button, Qt::Key_Space);
        settle();
    }

    AppStateHarness harness;
    std::unique_ptr<app::views::OnboardingDialog> dialog;
    OnboardingView* view = nullptr;
    QStackedWidget* steps = nullptr;
    QAbstractButton* forward = nullptr;
    QAbstractButton* back = nullptr;
};

// The panel a screen reader says as the focus enters it: the nearest named grouping around (or
// at) the focus.
QAccessibleInterface* namedPanelAround(QWidget* focused) {
    for (QAccessibleInterface* at = QAccessible::queryAccessibleInterface(focused); at != nullptr;
         at = at->parent()) {
        if (at->role() == QAccessible::Grouping && !at->text(QAccessible::Name).isEmpty()) {
            return at;
        }
    }
    return nullptr;
}

struct StepArrival {
    const char* page;
    const char* title;
    const char* focused;  // the object name of what takes the focus; the page's own when empty
};

// The dialog opens on its first step, and each step, after Continue or Back pressed by keys,
// takes the focus into itself: a screen reader says the step's title (the panel the focus
// entered), then the control it landed on. A step with no control of its own takes the focus
// itself, and Return there goes on.
TEST(OnboardingSteps, EachStepTakesTheFocusUnderItsTitleAfterContinueAndBack) {
    OnboardingRig rig;
    ASSERT_NE(rig.view, nullptr);
    const StepArrival onward[] = {
        {"applicationsStep", "Choose writing applications", nullptr},
        {"modeStep", "Choose a tracking mode", nullptr},
        {"projectStep", "Create your first project", "projectTitle"},
        {"doneStep", "Quorvane is ready", ""},
    };
    const auto expectArrived = [&](const StepArrival& step) {
        SCOPED_TRACE(step.page);
        ASSERT_EQ(rig.steps->currentWidget()->objectName(), QString::fromLatin1(step.page));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(rig.steps->currentWidget() == focused ||
                    rig.steps->currentWidget()->isAncestorOf(focused))
            << "the focus stayed on " << focused->objectName().toStdString();
        if (step.focused != nullptr && *step.focused == '\0') {
            EXPECT_EQ(focused, rig.steps->currentWidget())
                << "the focus went to " << focused->objectName().toStdString();
        } else if (step.focused != nullptr) {
            EXPECT_EQ(focused->objectName(), QString::fromLatin1(step.focused));
        }
        QAccessibleInterface* panel = namedPanelAround(focused);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text(QAccessible::Name), QString::fromLatin1(step.title));
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(focused)->state().focused);
    };
    // The dialog opens with the focus on its first step, as a later step arrives.
    expectArrived({"welcomeStep", "Track your writing without changing where you write", ""});
    for (const StepArrival& step : onward) {
        rig.press(*rig.forward);
        expectArrived(step);
        if (std::string(step.page) == "modeStep") {
            // The chosen mode, said as a checked radio button.
            QAccessibleInterface* mode =
                QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            EXPECT_EQ(mode->role(), QAccessible::RadioButton);
            EXPECT_TRUE(mode->state().checked);
            // Back from here and on again lands on the same places.
            rig.press(*rig.back);
            expectArrived({"applicationsStep", "Choose writing applications", nullptr});
            rig.press(*rig.forward);
            expectArrived(step);
        }
    }
    // Back to the first step: the Back button goes, and the welcome takes the focus.
    while (rig.back->isVisible()) {
        rig.press(*rig.back);
    }
    expectArrived({"welcomeStep", "Track your writing without changing where you write", ""});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    rig.settle();
    expectArrived(onward[0]);
}

// By the mouse alone, the field a step gives the focus to shows no ring: the writer did not put
// it there. The next key shows it where the key takes the focus.
TEST(OnboardingSteps, ClickedOnTheFieldTheStepFocusesShowsNoRing) {
    OnboardingRig rig;
    while (rig.steps->currentWidget()->objectName() != QStringLiteral("projectStep")) {
        QTest::mouseClick(rig.forward, Qt::LeftButton);
        rig.settle();
    }
    QWidget* title = QApplication::focusWidget();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->objectName(), QStringLiteral("projectTitle"));
    EXPECT_FALSE(app::design::showsFocusRing(*title));
    QTest::keyClick(title, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("projectTarget"));
    EXPECT_TRUE(app::design::showsFocusRing(*QApplication::focusWidget()));
}

// A click on Continue moves the focus as the keys do; an alert over the dialog keeps its own.
TEST(OnboardingSteps, TheFocusFollowsOnlyFromWithinTheFlow) {
    OnboardingRig rig;
    QTest::mouseClick(rig.forward, Qt::LeftButton);
    rig.settle();
    ASSERT_EQ(rig.steps->currentWidget()->objectName(), QStringLiteral("applicationsStep"));
    EXPECT_TRUE(rig.steps->currentWidget()->isAncestorOf(QApplication::focusWidget()));

    // A step changed while the focus is in another window of the app leaves it there.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    auto* field = new QLineEdit(&other);
    field->show();
    field->setFocus();
    rig.view->model().forward();
    rig.settle();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Return on a step's own control (an application's switch, the chosen mode, the project's
// title) goes on, as a desktop dialog's default button takes it, and changes nothing else.
TEST(OnboardingSteps, ReturnOnAStepsControlGoesOn) {
    OnboardingRig rig(true);
    rig.press(*rig.forward);
    ASSERT_NE(qobject_cast<app::design::GlassSwitch*>(QApplication::focusWidget()), nullptr)
        << "the first step did not land on the application's switch";
    const char* const arrivals[] = {"modeStep", "projectStep", "doneStep"};
    for (const char* next : arrivals) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        SCOPED_TRACE(focused->objectName().toStdString());
        auto* control = qobject_cast<QAbstractButton*>(focused);
        const bool checked = control != nullptr && control->isChecked();
        if (auto* title = qobject_cast<QLineEdit*>(focused)) {
            QTest::keyClicks(title, QStringLiteral("Harbour Lights"));
        }
        QTest::keyClick(focused, Qt::Key_Return);
        rig.settle();
        ASSERT_EQ(rig.steps->currentWidget()->objectName(), QString::fromLatin1(next));
        if (control != nullptr) {
            EXPECT_EQ(control->isChecked(), checked) << "Return changed the control it left";
        }
    }
}

// Return in the first project's target goes on only with a count it takes, and the project is
// stored with exactly that count; anything else stays as typed, with the reason under the field.
// A blank name skips the step, but never drops a typed target: the name is asked for.
TEST(OnboardingSteps, ReturnInTheTargetStoresTheCountOrSaysWhy) {
    enum class Then { stored, targetRefused, nameAsked, skipped };
    const struct {
        const char* title;
        const char* typed;
        Then then;
    } rows[] = {
        {"Harbour Lights", "12,000", Then::stored},
        {"Harbour Lights", "1.5", Then::targetRefused},
        {"Harbour Lights", "-50", Then::targetRefused},
        {"Harbour Lights", "abc", Then::targetRefused},
        {"", "-50", Then::targetRefused},
        {"", "12,000", Then::nameAsked},
        {"", "", Then::skipped},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.title) + " / " + row.typed);
        OnboardingRig rig;
        while (rig.steps->currentWidget()->objectName() != QStringLiteral("projectStep")) {
            rig.press(*rig.forward);
        }
        auto* title = rig.view->findChild<QLineEdit*>(QStringLiteral("projectTitle"));
        auto* target = rig.view->findChild<QLineEdit*>(QStringLiteral("projectTarget"));
        auto* nameWord = rig.view->findChild<QLabel*>(QStringLiteral("projectTitleMissing"));
        ASSERT_NE(target, nullptr);
        ASSERT_NE(nameWord, nullptr);
        QTest::keyClicks(title, QString::fromLatin1(row.title));
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(target, QString::fromLatin1(row.typed));
        QTest::keyClick(target, Qt::Key_Return);
        rig.settle();
        const auto stored = [&]() -> std::optional<Project> {
            for (const Project& project :
                 rig.harness.state->container().projects()->allProjects(true)) {
                if (project.title == "Harbour Lights") {
                    return project;
                }
            }
            return std::nullopt;
        };
        const QString step = rig.steps->currentWidget()->objectName();
        switch (row.then) {
            case Then::stored:
                EXPECT_EQ(step, QStringLiteral("doneStep"));
                ASSERT_TRUE(stored().has_value());
                EXPECT_EQ(stored()->targetWordCount, 12000);
                break;
            case Then::targetRefused:
                EXPECT_EQ(step, QStringLiteral("projectStep"));
                EXPECT_FALSE(stored().has_value());
                EXPECT_EQ(target->text(), QString::fromLatin1(row.typed));
                EXPECT_FALSE(target->accessibleDescription().isEmpty()) << "no reason given";
                break;
            case Then::nameAsked:
                EXPECT_EQ(step, QStringLiteral("projectStep"));
                EXPECT_EQ(target->text(), QString::fromLatin1(row.typed));
                EXPECT_TRUE(nameWord->isVisibleTo(rig.view));
                EXPECT_EQ(title->accessibleDescription(), nameWord->text());
                EXPECT_EQ(QApplication::focusWidget(), title);
                // A name typed takes the word away, and Return then makes the project.
                QTest::keyClicks(title, QStringLiteral("Harbour Lights"));
                EXPECT_FALSE(nameWord->isVisibleTo(rig.view));
                QTest::keyClick(title, Qt::Key_Return);
                rig.settle();
                ASSERT_TRUE(stored().has_value());
                EXPECT_EQ(stored()->targetWordCount, 12000);
                break;
            case Then::skipped:
                EXPECT_EQ(step, QStringLiteral("doneStep"));
                EXPECT_FALSE(stored().has_value());
                break;
        }
    }
}

// A tracking mode is one radio button to a screen reader, named by the mode, its explanation
// its description, with nothing inside it to be read again as the step's loose text.
TEST(OnboardingSteps, AModesExplanationIsItsDescription) {
    OnboardingRig rig;
    for (const auto& entry : EnumTable<TrackingMode>::entries) {
        SCOPED_TRACE(entry.raw);
        auto* row = rig.view->findChild<QAbstractButton*>(QStringLiteral("mode-") +
                                                          QString::fromUtf8(entry.raw.data()));
        ASSERT_NE(row, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::RadioButton);
        EXPECT_EQ(spoken->text(QAccessible::Name),
                  QString::fromUtf8(displayName(entry.value).data()));
        EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty());
        EXPECT_EQ(spoken->childCount(), 0);
        EXPECT_EQ(spoken->state().checked,
                  rig.harness.state->settings().trackingMode == entry.value);
    }
    const auto description = [&](const char* name) {
        return QAccessible::queryAccessibleInterface(
                   rig.view->findChild<QAbstractButton*>(QString::fromLatin1(name)))
            ->text(QAccessible::Description);
    };
    EXPECT_EQ(description("mode-manual"),
              QStringLiteral("You explicitly start and stop each writing session."));
    EXPECT_EQ(description("mode-automatic"),
              QStringLiteral("Any recognized writing application is tracked automatically."));
}

// --- On the real accessibility bus ---

namespace bus = accessibility_bus;
constexpr atspi::Role kPanel = static_cast<atspi::Role>(39);
constexpr atspi::Role kRadioButton = static_cast<atspi::Role>(44);
// AT-SPI's notification role (atspi-constants.h), which Orca speaks as it shows.
constexpr atspi::Role kNotification = static_cast<atspi::Role>(101);
constexpr std::uint32_t kReturn = 0xff0d;

// The nearest named panel at or around `object`, as a screen reader says it on entering.
std::optional<atspi::Object> panelAround(atspi::AtspiListener& ear, const atspi::Object& object) {
    atspi::Object at = object;
    for (int depth = 0; depth < 16 && at.valid(); ++depth) {
        const std::optional<atspi::Role> role = ear.role(at);
        if (role == kPanel && !ear.name(at).empty()) {
            return at;
        }
        if (role == atspi::Role::application) {
            break;
        }
        at = ear.parent(at);
    }
    return std::nullopt;
}

// From the first step to the dashboard by keys (Return wherever each step put the focus): the
// dialog opens on its first step, heard by its title; each later step's first focus report
// after the key is inside the step, under a panel named by its title, and the control it names
// comes after it.
TEST(OnboardingBus, EachStepIsHeardByItsTitleAndThenItsControlAsItArrives) {
    qtTestApplication();
    bus::BusWindow window("", "OnboardingBusWindow.DISABLED_*");
    ASSERT_EQ(window.failure(), "");
    atspi::AtspiListener& ear = window.ear();
    const std::optional<atspi::Object> start = ear.focusSince(0);
    ASSERT_TRUE(start.has_value());
    const std::optional<atspi::Object> first = panelAround(ear, *start);
    ASSERT_TRUE(first.has_value()) << "the dialog opened on " << ear.name(*start);
    EXPECT_EQ(*first, *start) << "the dialog opened on " << ear.name(*start);
    EXPECT_EQ(ear.name(*first), "Track your writing without changing where you write");
    // Its text is its description, said after the title; no loose label of it, which the dialog
    // opening would read out before the title, and the step again after it.
    EXPECT_TRUE(ear.description(*first).starts_with("Quorvane runs quietly"))
        << ear.description(*first);
    for (int index = 0; index < ear.childCount(*first); ++index) {
        const atspi::Object child = ear.child(*first, index);
        if (ear.name(child).starts_with("Quorvane runs quietly")) {
            EXPECT_NE(ear.role(child), atspi::Role::label) << "the text is a loose label";
        }
    }

    const struct {
        const char* title;
        std::optional<atspi::Role> role;  // of the control the focus lands on; none: the page
        const char* name;
    } steps[] = {
        {"Choose writing applications", std::nullopt, nullptr},
        {"Choose a tracking mode", kRadioButton, nullptr},
        {"Create your first project", atspi::Role::text, nullptr},
        {"Quorvane is ready", kPanel, "Quorvane is ready"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        const std::optional<atspi::Object> focused = window.pressForFocus(kReturn);
        ASSERT_TRUE(focused.has_value()) << "no focus report after Return";
        const std::optional<atspi::Object> panel = panelAround(ear, *focused);
        ASSERT_TRUE(panel.has_value()) << ear.name(*focused) << " is in no named panel";
        EXPECT_EQ(ear.name(*panel), step.title);
        EXPECT_TRUE(ear.has(*focused, atspi::State::focused));
        if (step.role) {
            EXPECT_EQ(ear.role(*focused), step.role);
        }
        if (step.name != nullptr) {
            EXPECT_EQ(ear.name(*focused), step.name);
        }
        if (step.role == kRadioButton) {
            // The chosen mode says its explanation as its description.
            EXPECT_FALSE(ear.description(*focused).empty());
        }
        // The first report after the key is the step's: no stop on the way (Continue again).
        for (std::size_t index = window.lastPress(); index < ear.events().size(); ++index) {
            const atspi::Event& event = ear.events()[index];
            if (event.name == "object:state-changed:focused" && event.detail1 == 1) {
                EXPECT_EQ(event.source, *focused)
                    << "the focus went first to " << ear.name(event.source);
                break;
            }
        }
        if (step.role == kPanel) {
            break;
        }
    }
    // Return on the last step ends the onboarding: the focus goes to the window beneath.
    const std::optional<atspi::Object> after = window.pressForFocus(kReturn);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(panelAround(ear, *after).has_value() &&
                 ear.name(*panelAround(ear, *after)) == "Quorvane is ready");
}

// The welcome window starts on Sign in; Return shows the code, and Open Browser, which takes the
// focus, says it as its description.
TEST(WelcomeBus, TheWindowStartsOnSignInAndTheCodeIsSaidWithOpenBrowser) {
    qtTestApplication();
    bus::BusWindow window("signed-out", "WelcomeBusWindow.DISABLED_*");
    ASSERT_EQ(window.failure(), "");
    atspi::AtspiListener& ear = window.ear();
    const std::optional<atspi::Object> start = ear.focusSince(0);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(ear.name(*start), "Sign in with your browser");
    const std::optional<atspi::Object> panel = panelAround(ear, *start);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(ear.name(*panel), "Welcome to Quorvane");

    const std::optional<atspi::Object> open = window.pressForFocus(kReturn);
    ASSERT_TRUE(open.has_value()) << "Return did not sign in";
    EXPECT_EQ(ear.name(*open), "Open Browser");
    EXPECT_NE(ear.description(*open).find(kSpokenCode), std::string::npos)
        << ear.description(*open);
}

// Where no browser starts, the focus stays on Open Browser as the address appears: it says the
// code, why the address is shown and the address. Copy, just before it, says what it copies,
// and pressing it is heard.
TEST(WelcomeBus, WithNoBrowserOpenBrowserSaysTheAddressAndCopyIsHeard) {
    qtTestApplication();
    bus::BusWindow window("no-browser", "WelcomeBusWindow.DISABLED_*");
    ASSERT_EQ(window.failure(), "");
    atspi::AtspiListener& ear = window.ear();
    const char* const address = "https://service.example/device";
    const std::optional<atspi::Object> open = window.pressForFocus(kReturn);
    ASSERT_TRUE(open.has_value()) << "Return did not sign in";
    ASSERT_EQ(ear.name(*open), "Open Browser");
    // The note may come a moment after the code: the new Open Browser then takes the focus.
    const auto said = [&](const atspi::Object& object) {
        const std::string description = ear.description(object);
        return description.find(kSpokenCode) != std::string::npos &&
               description.find("The browser could not be opened.") != std::string::npos &&
               description.find(address) != std::string::npos;
    };
    EXPECT_TRUE(window.waitUntil([&] {
        const std::optional<atspi::Object> focused = ear.focusSince(0);
        return focused && ear.name(*focused) == "Open Browser" && said(*focused);
    })) << ear.description(*ear.focusSince(0));

    std::string trail;
    const std::optional<atspi::Object> copy = window.tabTo(
        [&](const atspi::Object& object) {
            return ear.role(object) == atspi::Role::pushButton &&
                   ear.name(object).starts_with("Copy");
        },
        20, trail);
    ASSERT_TRUE(copy.has_value()) << "Tab never reached Copy:" << trail;
    EXPECT_EQ(ear.name(*copy), "Copy address");
    EXPECT_EQ(ear.description(*copy), address);
    window.press(bus::kSpace);
    const std::size_t from = window.lastPress();
    EXPECT_TRUE(window.waitUntil([&] {
        for (std::size_t index = from; index < ear.events().size(); ++index) {
            const atspi::Event& event = ear.events()[index];
            if (event.name == "object:state-changed:showing" && event.detail1 == 1 &&
                ear.role(event.source) == kNotification &&
                ear.name(event.source) == "Address copied") {
                return true;
            }
        }
        return false;
    })) << "no notice that the address was copied";
}

// Signing out is heard: the focus lands on Sign in, inside a screen called "Signed out".
TEST(WelcomeBus, SigningOutIsHeardOnTheWelcomeScreen) {
    qtTestApplication();
    bus::BusWindow window("signed-in", "WelcomeBusWindow.DISABLED_*");
    ASSERT_EQ(window.failure(), "");
    atspi::AtspiListener& ear = window.ear();
    std::string trail;
    ASSERT_TRUE(
        window
            .tabTo([&](const atspi::Object& object) { return ear.name(object) == "Sign out"; }, 60,
                   trail)
            .has_value())
        << "Tab never reached Sign out:" << trail;
    const std::optional<atspi::Object> signIn = window.pressForFocus(bus::kSpace);
    ASSERT_TRUE(signIn.has_value()) << "no focus after signing out";
    EXPECT_EQ(ear.name(*signIn), "Sign in with your browser");
    const std::optional<atspi::Object> panel = panelAround(ear, *signIn);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(ear.name(*panel), "Signed out");
}

}  // namespace
}  // namespace lexmoor::testing
