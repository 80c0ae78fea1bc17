#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTest>
#include <algorithm>
#include <map>

#include "app/AppStateHarness.h"
#include "app/CommunityHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/ColorScheme.h"
#include "design/GlassSwitch.h"
#include "fakes/FakeColorSchemeSource.h"
#include "fakes/RecordingDatabase.h"
#include "screens/profiles/AuthorPageModel.h"
#include "screens/profiles/AuthorPageView.h"
#include "shell/Navigation.h"
#include "shell/views/DashboardContentView.h"
#include "shell/views/MainWindowView.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::Hub;
using app::SidebarSection;
using app::views::MainWindowView;
using app::views::Screen;
using app::views::ScreenRegistry;
using app::views::WindowAlerts;
using S = SidebarSection;

// A screen that counts how often it is made and keeps a piece of local state (its field's
// text), so a test sees whether it was made anew.
class CountingScreen final : public QWidget {
  public:
    explicit CountingScreen(SidebarSection section) : section(section), field(new QLineEdit(this)) {
        field->setObjectName(QStringLiteral("localState"));
    }
    SidebarSection section;
    QLineEdit* field;
};

struct CountingScreens {
    // Every section counts; calendar hands a control to the window's toolbar.
    ScreenRegistry registry() {
        ScreenRegistry screens;
        for (const SidebarSection section : allCases<SidebarSection>()) {
            screens.add(section, [this, section](AppState&) {
                ++made[section];
                Screen screen{new CountingScreen(section), {}};
                if (section == S::calendar) {
                    auto* control = new QPushButton(QStringLiteral("Metric"));
                    control->setObjectName(QStringLiteral("calendarControl"));
                    screen.toolbar.push_back(control);
                }
                return screen;
            });
        }
        return screens;
    }
    int total() const {
        int sum = 0;
        for (const auto& [section, count] : made) {
            sum += count;
        }
        return sum;
    }
    std::map<SidebarSection, int> made;
};

// The window at the dashboard's default size over the screen ground, onboarding done.
struct WindowRig {
    explicit WindowRig(std::optional<ScreenRegistry> screens = std::nullopt) {
        if (ground.state().isOnboardingPresented()) {
            ground.state().completeOnboarding();
        }
        window = std::make_unique<MainWindowView>(ground.state(),
                                                  screens ? *screens : counting.registry());
        window->resize(1160, 760);
        window->show();
        settle();
    }
    // Runs the deferred deletions of replaced screens too.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    AppState& state() const { return ground.state(); }
    app::views::HubList& list() const { return *window->sidebar()->list(); }
    void clickHub(Hub hub, Qt::KeyboardModifiers modifiers = {}) {
        const QRect row = list().visualItemRect(list().item(hub));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, row.center());
        settle();
    }
    void clickTab(int index) {
        QTest::mouseClick(window->hubView()->tabBar()->tab(index), Qt::LeftButton);
        settle();
    }
    CountingScreen* screen() const {
        return dynamic_cast<CountingScreen*>(window->hubView()->screen());
    }

    ScreenFixture ground;
    CountingScreens counting;
    std::unique_ptr<MainWindowView> window;
};

TEST(MainWindow, SidebarClicksFollowTheChoosingRuleAndTheHighlightFollowsTheState) {
    WindowRig rig;
    for (const SidebarSection current : allCases<SidebarSection>()) {
        for (const Hub chosen : allCases<Hub>()) {
            SCOPED_TRACE(std::string(app::id(current)) + " + " + std::string(app::id(chosen)));
            rig.state().setSelectedSection(current);
            rig.settle();
            EXPECT_EQ(rig.list().highlighted(), app::hub(current));
            rig.clickHub(chosen);
            EXPECT_EQ(rig.state().selectedSection(), app::sectionForChosenHub(current, chosen));
            EXPECT_EQ(rig.list().highlighted(), chosen);
            EXPECT_EQ(rig.window->hubView()->hub(), chosen);
        }
    }
    // Ctrl+click on the selected row, or a click on a group header, leaves one row selected.
    rig.clickHub(Hub::work, Qt::ControlModifier);
    EXPECT_EQ(rig.list().selectedItems().size(), 1);
    QTest::mouseClick(rig.list().viewport(), Qt::LeftButton, {},
                      rig.list().visualItemRect(rig.list().QListWidget::item(0)).center());
    EXPECT_EQ(rig.list().highlighted(), Hub::work);
    EXPECT_EQ(rig.list().selectedItems().size(), 1);
    // Every hub is listed, none hidden or disabled, under three headers that cannot be picked.
    int headers = 0;
    for (int row = 0; row < rig.list().count(); ++row) {
        const QListWidgetItem* item = rig.list().QListWidget::item(row);
        EXPECT_FALSE(item->isHidden());
        EXPECT_TRUE(item->flags().testFlag(Qt::ItemIsEnabled));
        headers += item->flags().testFlag(Qt::ItemIsSelectable) ? 0 : 1;
    }
    EXPECT_EQ(headers, 3);
    EXPECT_EQ(rig.list().count(), 12);
    // Set in code, settings and privacy highlight the account hub.
    for (const SidebarSection section : {S::settings, S::privacy}) {
        rig.state().setSelectedSection(section);
        EXPECT_EQ(rig.list().item(Hub::account)->text(), QStringLiteral("Account"));
        EXPECT_EQ(rig.list().highlighted(), Hub::account);
    }
}

TEST(MainWindow, TabsReplaceTheScreenAndTheSameTabKeepsIt) {
    WindowRig rig;
    rig.state().setSelectedSection(S::calendar);
    rig.settle();
    rig.screen()->field->setText(QStringLiteral("chosen day"));
    ASSERT_EQ(rig.window->hubView()->tabBar()->sections(),
              (std::vector<SidebarSection>{S::dashboard, S::calendar}));
    const int calendarsBefore = rig.counting.made[S::calendar];
    rig.clickTab(0);
    EXPECT_EQ(rig.state().selectedSection(), S::dashboard);
    EXPECT_EQ(rig.screen()->section, S::dashboard);
    rig.clickTab(1);
    EXPECT_EQ(rig.counting.made[S::calendar], calendarsBefore + 1);
    EXPECT_EQ(rig.screen()->field->text(), QString());

    // The selected tab again: the write happens, the screen stays.
    QPointer<QWidget> kept = rig.window->hubView()->screen();
    QSignalSpy writes(&rig.state(), &AppState::selectedSectionChanged);
    const int madeBefore = rig.counting.total();
    rig.clickTab(1);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(rig.window->hubView()->screen(), kept.data());
    EXPECT_EQ(rig.counting.total(), madeBefore);
    EXPECT_EQ(rig.window->hubView()->tabBar()->selectedIndex(), 1);
}

TEST(MainWindow, TabGeometryAndTheOneSectionHubs) {
    WindowRig rig;
    rig.state().setSelectedSection(S::settings);
    rig.settle();
    const app::views::HubTabBar& bar = *rig.window->hubView()->tabBar();
    ASSERT_EQ(bar.sections().size(), 3U);
    for (int index = 1; index < 3; ++index) {
        EXPECT_NEAR(bar.tab(index)->width(), bar.tab(0)->width(), 1);
    }
    EXPECT_EQ(bar.selectedIndex(), 1);
    // The bar's surface sits 28 from the sides and 14 from the top of the detail column.
    const QRect surface =
        bar.surfaceRect().toRect().translated(bar.mapTo(rig.window->hubView(), QPoint(0, 0)));
    EXPECT_EQ(surface.left(), 28);
    EXPECT_EQ(surface.top(), 14);
    EXPECT_EQ(rig.window->hubView()->width() - surface.right() - 1, 28);
    EXPECT_EQ(rig.screen()->mapTo(rig.window->hubView(), QPoint(0, 0)).y(),
              surface.bottom() + 1 + 6);

    for (const SidebarSection single : {S::statistics, S::profile, S::community, S::discover}) {
        SCOPED_TRACE(app::id(single));
        rig.state().setSelectedSection(single);
        rig.settle();
        EXPECT_EQ(rig.window->hubView()->tabBar(), nullptr);
        EXPECT_FALSE(rig.window->toolbarStrip()->isVisible());
        EXPECT_EQ(rig.screen()->mapTo(rig.window.get(), QPoint(0, 0)).y(), 0);
    }
}

TEST(MainWindow, AScreensToolbarControlSitsTrailingInTheStripAndLeavesWithIt) {
    WindowRig rig;
    EXPECT_FALSE(rig.window->toolbarStrip()->isVisible());
    rig.state().setSelectedSection(S::calendar);
    rig.settle();
    QWidget* strip = rig.window->toolbarStrip();
    QPointer<QWidget> control = strip->findChild<QWidget*>(QStringLiteral("calendarControl"));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(rig.window->backButton()->isVisible());
    EXPECT_EQ(strip->width() - control->geometry().right() - 1,
              strip->layout()->contentsMargins().right());
    rig.state().setSelectedSection(S::dashboard);
    rig.settle();
    EXPECT_TRUE(control.isNull());
    EXPECT_FALSE(strip->isVisible());
}

TEST(MainWindow, TheSidebarStaysBetween200And280) {
    WindowRig rig;
    QSplitter& splitter = *rig.window->splitter();
    EXPECT_EQ(splitter.sizes().front(), MainWindowView::kSidebarInitial);
    EXPECT_FALSE(splitter.childrenCollapsible());
    // Free drags land within the handle's widened grip of the pointer; the bounds hold exactly.
    const struct {
        int dragTo;
        int width;
        int tolerance;
    } drags[] = {{100, 200, 0}, {400, 280, 0}, {240, 240, 2}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.dragTo);
        QSplitterHandle* handle = splitter.handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        const QPoint from = handle->mapToGlobal(grip);
        const QPoint to = from + QPoint(drag.dragTo - rig.window->sidebar()->width(), 0);
        QMouseEvent press(QEvent::MouseButtonPress, grip, from, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &press);
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(to), to, Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(to), to,
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
        EXPECT_NEAR(rig.window->sidebar()->width(), drag.width, drag.tolerance);
    }
}

TEST(MainWindow, AnAuthorPageIsOwnOnlyForTheSameNameByteForByte) {
    const auto profile = [](std::optional<std::string> username) {
        MyCommunityProfile made;
        made.username = std::move(username);
        return std::optional<MyCommunityProfile>(made);
    };
    const struct {
        const char* name;
        std::string viewed;
        std::optional<MyCommunityProfile> mine;
        bool own;
    } cases[] = {
        {"same name", "ann", profile("ann"), true},
        {"other case", "Ann", profile("ann"), false},
        {"no profile", "ann", std::nullopt, false},
        {"no username", "ann", profile(std::nullopt), false},
        {"composed differently", "e\xCC\x81", profile("\xC3\xA9"), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MainWindowView::isOwnAuthorPage(row.viewed, row.mine), row.own);
    }
}

TEST(MainWindow, TheAuthorPageLiesOverTheHubUntilBack) {
    StandInAppState app;
    std::optional<std::string> failure = "not called";
    app.state().changeUsername("ann", [&](std::optional<std::string> text) { failure = text; });
    app.harness.settle();
    ASSERT_EQ(failure, std::nullopt);
    if (app.state().isOnboardingPresented()) {
        app.state().completeOnboarding();
    }
    CountingScreens counting;
    MainWindowView window(app.state(), counting.registry());
    window.resize(1160, 760);
    window.show();

    const auto page = [&] {
        return dynamic_cast<app::screens::AuthorPageView*>(window.authorPage());
    };
    app.state().openProfile("ann");
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->model().isOwn());
    EXPECT_EQ(window.hubView(), nullptr);
    EXPECT_TRUE(window.backButton()->isVisible());
    app.state().openProfile("Ann");
    EXPECT_FALSE(page()->model().isOwn());
    EXPECT_EQ(page()->model().username(), "Ann");

    // Another hub meanwhile moves only the highlight.
    const int made = counting.total();
    window.sidebar()->list()->highlight(Hub::daily);
    app.state().setSelectedSection(S::goals);
    EXPECT_NE(page(), nullptr);
    EXPECT_EQ(window.sidebar()->list()->highlighted(), Hub::work);
    EXPECT_EQ(counting.total(), made);

    QTest::mouseClick(window.backButton(), Qt::LeftButton);
    EXPECT_EQ(app.state().viewedAuthorUsername(), std::nullopt);
    EXPECT_EQ(window.authorPage(), nullptr);
    ASSERT_NE(window.hubView(), nullptr);
    EXPECT_EQ(window.hubView()->hub(), Hub::work);
    EXPECT_EQ(window.hubView()->screenSection(), S::goals);
    EXPECT_FALSE(window.toolbarStrip()->isVisible());
}

// --- Alerts and onboarding, over the plain harness and its fakes ---

// Every later write of the writer's settings fails, as on a full disk.
void refuseSettingsWrites(AppState& state) {
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        state.container().database()->execute(
            std::string("CREATE TRIGGER refuse_settings_") + event + " BEFORE " + event +
            " ON user_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
}

// A few turns of the event loop with deferred deletions: a closed sheet is gone after them.
void settleClosedSheets() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct AlertRig {
    explicit AlertRig(std::optional<std::string> notes = std::nullopt, bool signedIn = false) {
        std::string body = R"({"version":"2.0","downloadUrl":"https://quorvane.example/2.0")";
        if (notes) {
            body += R"(,"notes":")" + *notes + "\"";
        }
        harness.updateTransport = std::make_shared<ScriptedTransport>(
            ScriptedTransport::Answer(HTTPResponse{200, body + "}"}));
        if (signedIn) {
            harness.secrets->set("token", AccountService::kTokenKey);
        }
    }
    AppState& start(bool offerUpdate = false) {
        if (!offerUpdate) {
            harness.updateTransport = std::make_shared<ScriptedTransport>(
                ScriptedTransport::Answer(HTTPResponse{404, "{}"}));
        }
        AppState& state = harness.make();
        window = std::make_unique<MainWindowView>(state, counting.registry());
        window->resize(1160, 760);
        window->show();
        state.start();
        harness.settle();
        return state;
    }
    QDialog* box() const { return window->alerts().shown(); }
    QString text() const {
        return box() == nullptr ? QStringLiteral("(none)") : WindowAlerts::text(*box());
    }
    void press(const QString& label) {
        for (QAbstractButton* button : box()->findChildren<QAbstractButton*>()) {
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
    QStringList buttons() const {
        QStringList labels;
        for (QAbstractButton* button : box()->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(box())) {
                labels << button->text();
            }
        }
        labels.sort();
        return labels;
    }

    AppStateHarness harness;
    CountingScreens counting;
    std::unique_ptr<MainWindowView> window;
};

TEST(MainWindowAlerts, TheGeneralAlertShowsTheTextAsItIsAndOkClearsIt) {
    AlertRig rig;
    AppState& state = rig.start();
    EXPECT_EQ(rig.box(), nullptr);
    state.setAlertMessage("");
    ASSERT_NE(rig.box(), nullptr);
    EXPECT_EQ(rig.box()->windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_EQ(rig.text(), QString());
    EXPECT_TRUE(rig.box()->isVisible());
    EXPECT_EQ(rig.box()->windowModality(), Qt::WindowModal);
    state.setAlertMessage("<b>x</b>");
    EXPECT_EQ(rig.text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(rig.box()->findChild<QLabel*>(QStringLiteral("alertMessage"))->textFormat(),
              Qt::PlainText);
    EXPECT_EQ(rig.buttons(), QStringList{QStringLiteral("OK")});
    rig.press(QStringLiteral("OK"));
    EXPECT_EQ(state.alertMessage(), std::nullopt);
    EXPECT_EQ(rig.box(), nullptr);
    // Cleared elsewhere, the alert goes too.
    state.setAlertMessage("gone soon");
    ASSERT_NE(rig.box(), nullptr);
    state.setAlertMessage(std::nullopt);
    EXPECT_EQ(rig.box(), nullptr);
}

TEST(MainWindowAlerts, TheUpdateOfferReadsExactlyAndEveryCloseDismisses) {
    const struct {
        const char* name;
        std::optional<std::string> notes;
        const char* button;
        QString text;
        std::optional<std::string> dismissed;
        bool opened;
    } cases[] = {
        {"later, no notes", std::nullopt, "Later", QStringLiteral("Quorvane 2.0 is available."),
         "2.0", false},
        {"later, notes", "Faster <i>charts</i>", "Later",
         QStringLiteral("Quorvane 2.0 is available.\n\nFaster <i>charts</i>"), "2.0", false},
        {"download", "Fixes", "Download", QStringLiteral("Quorvane 2.0 is available.\n\nFixes"),
         std::nullopt, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AlertRig rig(row.notes);
        AppState& state = rig.start(true);
        ASSERT_NE(rig.box(), nullptr);
        EXPECT_EQ(rig.box()->windowTitle(), QStringLiteral("Update available"));
        EXPECT_EQ(rig.text(), row.text);
        EXPECT_EQ(rig.buttons(),
                  (QStringList{QStringLiteral("Download"), QStringLiteral("Later")}));
        rig.press(QString::fromLatin1(row.button));
        EXPECT_EQ(state.availableUpdate(), std::nullopt);
        EXPECT_EQ(rig.harness.preferences->string(AppState::kUpdateDismissedKey), row.dismissed);
        EXPECT_EQ(rig.harness.urlOpener->opened,
                  row.opened ? std::vector<std::string>{"https://quorvane.example/2.0"}
                             : std::vector<std::string>{});
        EXPECT_EQ(rig.box(), nullptr);
    }
    // Escape closes as Later does.
    AlertRig rig;
    AppState& state = rig.start(true);
    ASSERT_NE(rig.box(), nullptr);
    QTest::keyClick(rig.box(), Qt::Key_Escape);
    EXPECT_EQ(state.availableUpdate(), std::nullopt);
    EXPECT_EQ(rig.harness.preferences->string(AppState::kUpdateDismissedKey), "2.0");
}

TEST(MainWindowAlerts, TheAutomationAlertOffersSettingsOnlyWhereTheDesktopHasThem) {
    for (const bool canOpen : {false, true}) {
        SCOPED_TRACE(canOpen);
        AlertRig rig;
        rig.harness.permissions->canOpenSettings = canOpen;
        AppState& state = rig.start();
        state.setAutomationPermissionWarning(true);
        ASSERT_NE(rig.box(), nullptr);
        EXPECT_EQ(rig.box()->windowTitle(), QStringLiteral("Permission needed for Word & Pages"));
        EXPECT_EQ(rig.text(),
                  QStringLiteral("The system refused Quorvane access to Word and Pages word "
                                 "counts. Allow Quorvane to control Microsoft Word (and Pages), "
                                 "then try again."));
        const QStringList expected =
            canOpen ? QStringList{QStringLiteral("Later"), QStringLiteral("Open Settings")}
                    : QStringList{QStringLiteral("Later")};
        EXPECT_EQ(rig.buttons(), expected);
        rig.press(QString::fromLatin1(canOpen ? "Open Settings" : "Later"));
        EXPECT_FALSE(state.automationPermissionWarning());
        EXPECT_EQ(rig.harness.permissions->openedSettings,
                  canOpen ? std::vector<PermissionKind>{PermissionKind::wordAutomation}
                          : std::vector<PermissionKind>{});
    }
}

TEST(MainWindowAlerts, AlertsSetTogetherShowInTurnNoneLost) {
    AlertRig rig;
    AppState& state = rig.start(true);
    // The update is up; a general message and the automation warning arrive meanwhile.
    ASSERT_NE(rig.box(), nullptr);
    state.setAutomationPermissionWarning(true);
    state.setAlertMessage("first");
    EXPECT_EQ(rig.window->alerts().shownKind(), WindowAlerts::Kind::update);
    rig.press(QStringLiteral("Later"));
    EXPECT_EQ(rig.window->alerts().shownKind(), WindowAlerts::Kind::general);
    state.setAlertMessage("second");
    EXPECT_EQ(rig.text(), QStringLiteral("second"));
    rig.press(QStringLiteral("OK"));
    EXPECT_EQ(rig.window->alerts().shownKind(), WindowAlerts::Kind::automation);
    rig.press(QStringLiteral("Later"));
    EXPECT_EQ(rig.box(), nullptr);
    EXPECT_EQ(state.alertMessage(), std::nullopt);
    EXPECT_FALSE(state.automationPermissionWarning());
    EXPECT_EQ(state.availableUpdate(), std::nullopt);
}

TEST(MainWindowAlerts, OnboardingStaysUntilCompletedAndCarriesTheAlerts) {
    AlertRig rig(std::nullopt, true);
    AppState& state = rig.start();
    ASSERT_TRUE(state.isOnboardingPresented());
    app::views::OnboardingDialog* dialog = rig.window->onboarding();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(state.isOnboardingPresented());

    state.setAlertMessage("over the onboarding");
    ASSERT_NE(rig.box(), nullptr);
    EXPECT_EQ(rig.box()->parentWidget(), dialog);
    rig.press(QStringLiteral("OK"));

    QPointer<QDialog> gone = dialog;
    state.completeOnboarding();
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
    EXPECT_EQ(rig.window->onboarding(), nullptr);
}

// Completing the onboarding while the settings cannot be saved: the alert that says so opens
// over the sheet, and outlives it over the window, still unanswered.
TEST(MainWindowAlerts, AFailedCompletionSaveIsStillShownAfterTheSheetCloses) {
    AlertRig rig(std::nullopt, true);
    AppState& state = rig.start();
    ASSERT_TRUE(state.isOnboardingPresented());
    QPointer<QDialog> dialog = rig.window->onboarding();
    ASSERT_FALSE(dialog.isNull());
    refuseSettingsWrites(state);

    state.completeOnboarding();
    settleClosedSheets();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    ASSERT_TRUE(state.alertMessage().has_value());
    ASSERT_NE(rig.box(), nullptr) << "the alert went with the sheet";
    EXPECT_TRUE(rig.box()->isVisible());
    EXPECT_EQ(rig.box()->parentWidget(), rig.window.get());
    EXPECT_EQ(rig.text(), QString::fromStdString(*state.alertMessage()));
    rig.press(QStringLiteral("OK"));
    EXPECT_FALSE(state.alertMessage().has_value());
}

// The alert a failed onboarding save leaves over the window, and the one a refused Google Docs
// disconnect shows, in both schemes.
TEST(MainWindowAlerts, PicturesOfAFailedCompletionAndAFailedDisconnect) {
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        const QString scheme = appearance == AppAppearance::dark ? "dark" : "light";
        AlertRig rig(std::nullopt, true);
        rig.harness.accountTransport = std::make_shared<ScriptedTransport>(
            [&harness = rig.harness](const HTTPRequest& request) -> ScriptedTransport::Answer {
                if (request.method == "DELETE" &&
                    request.url.find("google-docs") != std::string::npos) {
                    return HTTPResponse{
                        503, R"({"error":{"code":"busy","message":"The service is busy."}})"};
                }
                return AppStateHarness::meReply(harness.meUser);
            });
        AppState& state = rig.start();
        UserSettings settings = state.container().settings();
        settings.appearance = appearance;
        ASSERT_FALSE(state.container().saveSettings(settings).has_value());
        state.refresh();
        rig.harness.settle();
        refuseSettingsWrites(state);
        state.completeOnboarding();
        settleClosedSheets();
        ASSERT_NE(rig.box(), nullptr);
        saveArtifact(grab(*rig.box(), rig.box()->size()),
                     QStringLiteral("alert-onboarding-save-failed-%1").arg(scheme));
        rig.press(QStringLiteral("OK"));

        state.disconnectGoogleDocs();
        rig.harness.settle();
        QCoreApplication::processEvents();
        ASSERT_NE(rig.box(), nullptr);
        EXPECT_TRUE(rig.text().startsWith("Google Docs could not be disconnected."))
            << rig.text().toStdString();
        saveArtifact(grab(*rig.box(), rig.box()->size()),
                     QStringLiteral("alert-google-docs-disconnect-failed-%1").arg(scheme));
    }
}

// The onboarding over a 1280 × 800 and a 1366 × 768 window, light and dark, after an editor of
// its list was switched on while it was shown and "How to install" found no browser: the sheet
// composed over the window at its centre, as a window manager places it, with the keyboard's
// focus on a switch, for a look at what the writer sees. Every text stays whole, and every
// control Tab reaches shows its focus.
TEST(MainWindowAlerts, PicturesOfTheOnboardingsListAfterASwitchAtTwoWindowSizes) {
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
            const QString scheme = appearance == AppAppearance::dark ? "dark" : "light";
            SCOPED_TRACE(scheme.toStdString());
            AlertRig rig(std::nullopt, true);
            for (const auto& [id, name] :
                 std::initializer_list<std::pair<const char*, const char*>>{
                     {"featherpad", "FeatherPad"},
                     {"geany", "Geany"},
                     {"org.xfce.mousepad", "Mousepad"},
                     {"org.gnome.TextEditor", "Text Editor"}}) {
                rig.harness.locator.backend().install(
                    id, {std::string("/usr/share/applications/") + id + ".desktop", name});
            }
            AppState& state = rig.start();
            UserSettings settings = state.container().settings();
            settings.appearance = appearance;
            ASSERT_FALSE(state.container().saveSettings(settings).has_value());
            state.refresh();
            rig.window->resize(size);
            rig.harness.settle();
            QCoreApplication::processEvents();
            app::views::OnboardingDialog* dialog = rig.window->onboarding();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isVisible());
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("onboardingForward"),
                              Qt::LeftButton);
            QCoreApplication::processEvents();
            auto* geany = dialog->findChild<QAbstractButton*>("installed-geany");
            ASSERT_NE(geany, nullptr);
            QTest::mouseClick(geany, Qt::LeftButton);
            rig.harness.settle();
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::processEvents();
            }
            ASSERT_EQ(state.settings().selectedApplicationIDs.size(), 1u);
            auto* recorded = dialog->findChild<QAbstractButton*>(
                QStringLiteral("application-") +
                QString::fromStdString(state.settings().selectedApplicationIDs.front()));
            ASSERT_NE(recorded, nullptr);
            EXPECT_TRUE(recorded->isChecked());
            // The picture shows the switch once it has slid over.
            auto* slider = qobject_cast<app::design::GlassSwitch*>(recorded);
            ASSERT_NE(slider, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return slider->position() == 1.0; }));
            for (const char* name : {"FeatherPad", "Geany", "Mousepad", "Text Editor"}) {
                const auto labels = dialog->findChildren<QLabel*>();
                const auto label = std::find_if(labels.begin(), labels.end(),
                                                [&](QLabel* l) { return l->text() == name; });
                ASSERT_NE(label, labels.end()) << name;
                EXPECT_EQ((*label)->visibleRegion().boundingRect(), (*label)->rect()) << name;
            }

            // The set-up page's address to copy appears in the shown sheet.
            rig.harness.urlOpener->starts = false;
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("googleDocsInstall"),
                              Qt::LeftButton);
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::processEvents();
            }
            auto* note = dialog->findChild<QWidget*>("googleDocsSetupNote");
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->isVisible());
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()) {
                    EXPECT_EQ(label->visibleRegion().boundingRect(), label->rect())
                        << label->text().toStdString();
                    if (!label->wordWrap()) {
                        EXPECT_GE(label->width(), label->minimumSizeHint().width())
                            << label->text().toStdString();
                    }
                }
            }
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            EXPECT_EQ(tabStopsWithoutVisibleFocus(*dialog), std::vector<std::string>{});
            tabTo(*slider);
            ASSERT_TRUE(slider->hasFocus());

            QImage picture = grab(*rig.window, size);
            const QImage sheet = grab(*dialog, dialog->size());
            QPainter painter(&picture);
            painter.drawImage((size.width() - sheet.width()) / 2,
                              (size.height() - sheet.height()) / 2, sheet);
            painter.end();
            saveArtifact(picture, QStringLiteral("onboarding-over-window-%1x%2-%3")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(scheme));
        }
    }
}

// --- Appearance, cost and pictures, over the screen ground ---

TEST(MainWindow, AppearanceChoosesTheWindowsPaletteAndSystemFollowsTheDesktop) {
    WindowRig rig;
    const auto setAppearance = [&](AppAppearance appearance) {
        UserSettings settings = rig.state().container().settings();
        settings.appearance = appearance;
        ASSERT_FALSE(rig.state().container().saveSettings(settings).has_value());
        rig.state().refresh();
    };
    const auto windowLuminance = [&] {
        QCoreApplication::processEvents();
        return app::design::luminance(rig.window->palette().color(QPalette::Window));
    };
    setAppearance(AppAppearance::dark);
    EXPECT_LT(windowLuminance(), 0.5);
    EXPECT_GT(app::design::luminance(QApplication::palette().color(QPalette::Window)), 0.5);
    setAppearance(AppAppearance::light);
    EXPECT_GT(windowLuminance(), 0.5);

    setAppearance(AppAppearance::system);
    {
        FakeColorSchemeSource desktop;
        app::design::applyApplicationScheme(desktop);
        EXPECT_GT(windowLuminance(), 0.5);
        desktop.set(app::design::ColorScheme::dark);
        EXPECT_LT(windowLuminance(), 0.5);
        desktop.set(app::design::ColorScheme::light);
        EXPECT_GT(windowLuminance(), 0.5);
    }
    QApplication::setPalette(app::design::lightPalette());
}

TEST(MainWindow, NavigationAndRefreshesQueryNothingAndMakeOneScreenPerChange) {
    WindowRig rig;
    fakes::RecordingDatabase& database = rig.ground.database();
    // What 20 refreshes cost without the window's part in them.
    for (int round = 0; round < 3; ++round) {
        rig.state().refresh();
    }
    rig.ground.settle();
    rig.window.reset();
    rig.settle();
    database.mark();
    for (int round = 0; round < 20; ++round) {
        rig.state().refresh();
    }
    rig.ground.settle();
    const std::size_t refreshesAlone = database.statementsSinceMark();

    rig.window = std::make_unique<MainWindowView>(rig.state(), rig.counting.registry());
    rig.window->resize(1160, 760);
    rig.window->show();
    rig.settle();
    database.mark();
    int changes = 0;
    SidebarSection shown = rig.state().selectedSection();
    const int madeBefore = rig.counting.total();
    const auto all = allCases<SidebarSection>();
    for (int step = 0; step < 100; ++step) {
        if (step % 2 == 0) {
            const Hub hub = allCases<Hub>()[static_cast<std::size_t>(step / 2) % 9];
            rig.clickHub(hub);
        } else {
            rig.state().setSelectedSection(all[static_cast<std::size_t>(step * 7) % all.size()]);
            rig.settle();
        }
        changes += rig.state().selectedSection() != shown ? 1 : 0;
        shown = rig.state().selectedSection();
    }
    EXPECT_EQ(database.statementsSinceMark(), 0U);
    EXPECT_EQ(rig.counting.total() - madeBefore, changes);
    EXPECT_GT(changes, 50);

    database.mark();
    for (int round = 0; round < 20; ++round) {
        rig.state().refresh();
    }
    rig.ground.settle();
    EXPECT_EQ(database.statementsSinceMark(), refreshesAlone);
    EXPECT_EQ(rig.counting.total() - madeBefore, changes);
}

TEST(MainWindow, SignedInTheDashboardShowsTheMainWindow) {
    ScreenFixture ground;
    app::views::DashboardContentView content(ground.state());
    EXPECT_EQ(content.content(), app::views::DashboardContentView::Content::signedIn);
    EXPECT_NE(dynamic_cast<MainWindowView*>(content.current()), nullptr);
}

// The screen's toolbar row and the page under it lie on one background: across the line where
// they meet, the colour changes no more than the gradient does from one row to the next.
TEST(MainWindow, TheToolbarRowAndThePageMeetWithoutASeam) {
    WindowRig rig(ScreenRegistry::standard());
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        SCOPED_TRACE(appearance == AppAppearance::dark ? "dark" : "light");
        UserSettings settings = rig.state().container().settings();
        settings.appearance = appearance;
        ASSERT_FALSE(rig.state().container().saveSettings(settings).has_value());
        rig.state().refresh();
        rig.state().setSelectedSection(S::dashboard);
        rig.settle();
        const QImage image = grab(*rig.window, QSize(1160, 760));
        ASSERT_NE(rig.window->hubView(), nullptr);
        const auto* toolbar =
            rig.window->hubView()->findChild<QWidget*>(QStringLiteral("screenToolbar"));
        ASSERT_NE(toolbar, nullptr);
        const int seam = toolbar->mapTo(rig.window.get(), QPoint(0, toolbar->height())).y();
        // Inside the page's right margin, clear of the scroll bar, where the ember glow from
        // the top right corner changes from row to row.
        const int x = image.width() - 16;
        ASSERT_GT(seam, 2);
        ASSERT_LT(seam + 2, image.height());
        const auto step = [&](int y) {
            const QColor above = image.pixelColor(x, y - 1);
            const QColor below = image.pixelColor(x, y);
            return std::max({std::abs(above.red() - below.red()),
                             std::abs(above.green() - below.green()),
                             std::abs(above.blue() - below.blue())});
        };
        const int gradient = std::max(step(seam - 1), step(seam + 1));
        EXPECT_LE(step(seam), gradient + 1) << "at y " << seam;
    }
}

TEST(MainWindow, PicturesOfTheDailyAndAccountHubsLightAndDark) {
    WindowRig rig(ScreenRegistry::standard());
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        UserSettings settings = rig.state().container().settings();
        settings.appearance = appearance;
        ASSERT_FALSE(rig.state().container().saveSettings(settings).has_value());
        rig.state().refresh();
        for (const SidebarSection section : {S::dashboard, S::account}) {
            rig.state().setSelectedSection(section);
            rig.settle();
            const QImage image = grab(*rig.window, QSize(1160, 760));
            EXPECT_EQ(image.size(), QSize(1160, 760));
            saveArtifact(image, QStringLiteral("main-window-%1-%2")
                                    .arg(section == S::dashboard ? "daily" : "account",
                                         appearance == AppAppearance::dark ? "dark" : "light"));
        }
    }
    rig.state().openProfile("a <b>writer</b>");
    rig.settle();
    saveArtifact(grab(*rig.window, QSize(1160, 760)), QStringLiteral("main-window-author-dark"));
}

}  // namespace
}  // namespace lexmoor::testing
