#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/KeyboardTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/GoogleDocsLosses.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "design/FocusRing.h"
#include "design/GlassSwitch.h"
#include "design/WordCountField.h"
#include "fakes/FailingReadDatabase.h"
#include "model/Uuid.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/OnboardingView.h"
#include "service-client/AccountService.h"
#include "services/ProjectService.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"
#include "store/SettingsRepository.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/AdapterRegistry.h"

namespace lexmoor::testing {
namespace {

using app::settings::OnboardingModel;
using app::settings::OnboardingView;

void showSheet(OnboardingView& view) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(OnboardingView::kWidth, OnboardingView::kHeight);
    view.show();
    nextTurns();
}

template <class Widget = QAbstractButton>
Widget& named(const QWidget& root, const QString& name) {
    auto* found = root.findChild<Widget*>(name);
    if (found == nullptr) {
        ADD_FAILURE() << "no control named " << name.toStdString();
        throw std::runtime_error("missing control");
    }
    return *found;
}

void click(const QWidget& root, const QString& name) {
    QTest::mouseClick(&named(root, name), Qt::LeftButton);
    nextTurns();
}

// The harness's state, started and settled, as the app has it when the onboarding opens.
app::AppState& startedState(AppStateHarness& harness) {
    app::AppState& state = harness.make();
    state.start();
    harness.settle();
    return state;
}

// Shows the sheet at its step of writing applications.
void showApplicationsStep(OnboardingView& view) {
    showSheet(view);
    click(view, "onboardingForward");
}

bool visible(const OnboardingView& view, const QString& name) {
    const auto* widget = view.findChild<QWidget*>(name);
    return widget != nullptr && widget->isVisibleTo(&view);
}

WritingApplication application(const std::string& name, AdapterType type) {
    const Date now(1'700'000'000);
    return WritingApplication{.id = makeUUIDString(),
                              .bundleIdentifier = "test." + name,
                              .displayName = name,
                              .iconReference = std::nullopt,
                              .adapterType = type,
                              .category = ApplicationCategory::writing,
                              .enabled = true,
                              .automaticTrackingEnabled = true,
                              .configuration = {},
                              .createdAt = now,
                              .updatedAt = now};
}

// Names of the listed applications, top to bottom.
QStringList listedNames(const OnboardingView& view) {
    QStringList names;
    for (const auto& entry : view.model().data().applications) {
        names << QString::fromStdString(entry.displayName);
    }
    return names;
}

TEST(Onboarding, TheFooterLeadsThroughTheSteps) {
    struct Step {
        int step;
        bool back;
        const char* counter;
        const char* forward;
        const char* page;
    };
    const struct {
        const char* name;
        bool wordStep;
        std::vector<Step> steps;
    } flows[] = {
        // Word and Pages do not run on Linux: no step for them.
        {"Linux",
         false,
         {
             {0, false, "Step 1 of 5", "Continue", "welcomeStep"},
             {1, true, "Step 2 of 5", "Continue", "applicationsStep"},
             {2, true, "Step 3 of 5", "Continue", "modeStep"},
             {3, true, "Step 4 of 5", "Continue", "projectStep"},
             {4, true, "Step 5 of 5", "Get Started", "doneStep"},
         }},
        {"with Word and Pages",
         true,
         {
             {0, false, "Step 1 of 6", "Continue", "welcomeStep"},
             {1, true, "Step 2 of 6", "Continue", "applicationsStep"},
             {2, true, "Step 3 of 6", "Continue", "modeStep"},
             {3, true, "Step 4 of 6", "Continue", "wordStep"},
             {4, true, "Step 5 of 6", "Continue", "projectStep"},
             {5, true, "Step 6 of 6", "Get Started", "doneStep"},
         }},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        ScreenFixture ground;
        OnboardingView view(ground.state(), nullptr, {.wordStep = flow.wordStep});
        showSheet(view);
        const int last = static_cast<int>(flow.steps.size()) - 1;
        for (const Step& row : flow.steps) {
            SCOPED_TRACE(row.step);
            EXPECT_EQ(view.model().step(), row.step);
            EXPECT_EQ(visible(view, "onboardingBack"), row.back);
            EXPECT_EQ(named<QLabel>(view, "onboardingCounter").text(), row.counter);
            EXPECT_EQ(named(view, "onboardingForward").text(), row.forward);
            EXPECT_EQ(named<QStackedWidget>(view, "onboardingSteps").currentWidget()->objectName(),
                      row.page);
            if (!flow.wordStep) {
                saveLightAndDark(view, QStringLiteral("settings-onboarding-step%1").arg(row.step),
                                 {OnboardingView::kWidth, OnboardingView::kHeight});
            }
            if (row.step < last) {
                click(view, "onboardingForward");
            }
        }
        click(view, "onboardingBack");
        EXPECT_EQ(view.model().step(), last - 1);
        click(view, "onboardingForward");

        // Nothing was collected for the end: only the finished flag is stored now.
        EXPECT_FALSE(ground.state().settings().onboardingCompleted);
        click(view, "onboardingForward");
        EXPECT_TRUE(ground.state().settings().onboardingCompleted);
        EXPECT_TRUE(SettingsRepository(ground.container().database()).load().onboardingCompleted);
        EXPECT_FALSE(ground.state().isOnboardingPresented());
    }
}

TEST(Onboarding, AModeRowSavesAtOnceAndTheStepStays) {
    ScreenFixture ground;
    OnboardingView view(ground.state());
    showApplicationsStep(view);
    click(view, "onboardingForward");
    ASSERT_EQ(view.model().step(), 2);
    for (const TrackingMode mode :
         {TrackingMode::automaticFiltered, TrackingMode::manual, TrackingMode::manual}) {
        const QString name = QStringLiteral("mode-") + QString::fromUtf8(rawValue(mode).data());
        click(view, name);
        EXPECT_EQ(ground.state().settings().trackingMode, mode);
        EXPECT_EQ(SettingsRepository(ground.container().database()).load().trackingMode, mode);
        EXPECT_EQ(view.model().step(), 2);
    }
    saveLightAndDark(view, QStringLiteral("settings-onboarding-mode-manual"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});
}

TEST(Onboarding, ApplicationsListExactCountFirstAndTogglesWriteTheSelection) {
    ScreenFixture ground;
    const auto& repository = ground.container().applicationRepository();
    const WritingApplication obsidian = application("Obsidian", AdapterType::obsidian);
    const WritingApplication pages = application("pages", AdapterType::pages);
    // Beside the ground's own Microsoft Word.
    const WritingApplication word = application("Word", AdapterType::word);
    const WritingApplication alpha = application("alpha", AdapterType::generic);
    for (const auto& entry : {obsidian, pages, word, alpha}) {
        repository.insert(entry);
    }
    // A selection made before the flow, with a duplicate.
    ground.state().changeSettings([&](UserSettings& settings) {
        settings.selectedApplicationIDs = {obsidian.id, obsidian.id};
    });
    OnboardingView view(ground.state(), nullptr, {.wordStep = true});
    showApplicationsStep(view);
    EXPECT_EQ(listedNames(view),
              (QStringList{"Microsoft Word", "pages", "Word", "alpha", "Obsidian"}));
    const QString obsidianSwitch =
        QStringLiteral("application-") + QString::fromStdString(obsidian.id);
    const QString wordSwitch = QStringLiteral("application-") + QString::fromStdString(word.id);
    EXPECT_TRUE(named<app::design::GlassSwitch>(view, obsidianSwitch).isChecked());
    EXPECT_FALSE(named<app::design::GlassSwitch>(view, wordSwitch).isChecked());
    saveLightAndDark(view, QStringLiteral("settings-onboarding-applications"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    click(view, obsidianSwitch);
    EXPECT_TRUE(ground.state().settings().selectedApplicationIDs.empty());
    click(view, wordSwitch);
    click(view, QStringLiteral("application-") + QString::fromStdString(pages.id));
    EXPECT_EQ(ground.state().settings().selectedApplicationIDs,
              (std::vector<std::string>{word.id, pages.id}));
    view.model().setSelected(word.id, true);
    EXPECT_EQ(ground.state().settings().selectedApplicationIDs.size(), 2u);

    // The word step names the selected Word and Pages entries in the order selected.
    ground.state().changeSettings([&](UserSettings& settings) {
        settings.selectedApplicationIDs = {pages.id, "gone", obsidian.id, word.id};
    });
    nextTurns();
    click(view, "onboardingForward");
    click(view, "onboardingForward");
    ASSERT_EQ(view.model().step(), 3);
    EXPECT_EQ(named<QLabel>(*view.page(app::settings::OnboardingPage::word), "stepBody").text(),
              "Quorvane asks pages and Word for the active document and its exact word "
              "count. Your document text is never stored.");
    EXPECT_TRUE(visible(view, "grantAutomation"));
    click(view, "grantAutomation");
    EXPECT_EQ(ground.harness().permissions->requests,
              std::vector<PermissionKind>{PermissionKind::wordAutomation});
    EXPECT_EQ(view.model().step(), 3);
    click(view, "wordContinue");
    EXPECT_EQ(view.model().step(), 4);
}

TEST(Onboarding, InstalledApplicationsAreOfferedAndSwitchingOneOnRecordsAndSelectsIt) {
    AppStateHarness harness;
    harness.locator.backend().install("org.libreoffice.script",
                                      {"/apps/libreoffice-writer.desktop", "LibreOffice Writer"});
    harness.locator.backend().install("org.mozilla.firefox", {"/apps/firefox.desktop", "Firefox"});
    // A desktop's own editor is known too.
    harness.locator.backend().install(
        "org.xfce.mousepad", {"/usr/share/applications/org.xfce.mousepad.desktop", "Mousepad"});
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showApplicationsStep(view);
    // Installed and recorded applications in one order: by name, as none counts words here.
    EXPECT_EQ(listedNames(view), (QStringList{"Firefox", "LibreOffice Writer", "Mousepad"}));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-installed"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    click(view, "installed-org.libreoffice.script");
    harness.settle();
    nextTurns();
    const auto stored =
        state.container().applicationRepository().findByBundleIdentifier("org.libreoffice.script");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->displayName, "LibreOffice Writer");
    EXPECT_EQ(stored->adapterType, AdapterType::libreOffice);
    EXPECT_EQ(state.settings().selectedApplicationIDs, std::vector<std::string>{stored->id});
    // Now a recorded row like any other, switched on, in its place; Mousepad and Firefox are
    // still offered.
    EXPECT_EQ(listedNames(view), (QStringList{"Firefox", "LibreOffice Writer", "Mousepad"}));
    EXPECT_TRUE(view.model().data().applications[1].isRecorded());
    const QString recorded = QStringLiteral("application-") + QString::fromStdString(stored->id);
    EXPECT_TRUE(named<app::design::GlassSwitch>(view, recorded).isChecked());
    click(view, recorded);
    EXPECT_TRUE(state.settings().selectedApplicationIDs.empty());
}

// Every desktop editor installed: the list stops at 220 and scrolls, and the step's other
// parts keep their place inside the sheet.
TEST(Onboarding, ALongListScrollsWithinTheStep) {
    AppStateHarness harness;
    for (const AdapterRegistry::KnownApplication& editor :
         AdapterRegistry::desktopWritingApplications) {
        const std::string id(editor.bundleIdentifier);
        harness.locator.backend().install(
            id, {"/usr/share/applications/" + id + ".desktop", std::string(editor.displayName)});
    }
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showApplicationsStep(view);
    EXPECT_EQ(listedNames(view).size(), AdapterRegistry::desktopWritingApplications.size());
    const auto& list = named<QScrollArea>(view, "applicationList");
    EXPECT_GT(list.height(), 100);
    EXPECT_LE(list.height(), 220);
    EXPECT_GT(list.verticalScrollBar()->maximum(), 0);
    for (const char* name : {"connectGoogleDocs", "googleDocsInstall", "onboardingForward"}) {
        SCOPED_TRACE(name);
        const QWidget& control = named<QWidget>(view, name);
        EXPECT_EQ(control.visibleRegion().boundingRect(), control.rect());
    }
    saveLightAndDark(view, QStringLiteral("settings-onboarding-applications-long"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});
}

// However few the rows, the box around them is as tall as they are: no space beneath them.
TEST(Onboarding, TheListBoxIsAsTallAsItsRows) {
    for (const std::size_t rows : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(rows);
        AppStateHarness harness;
        for (std::size_t index = 0; index < rows; ++index) {
            const AdapterRegistry::KnownApplication& editor =
                AdapterRegistry::desktopWritingApplications.at(index);
            const std::string id(editor.bundleIdentifier);
            harness.locator.backend().install(id, {"/usr/share/applications/" + id + ".desktop",
                                                   std::string(editor.displayName)});
        }
        app::AppState& state = startedState(harness);
        OnboardingView view(state);
        showApplicationsStep(view);
        ASSERT_EQ(static_cast<std::size_t>(listedNames(view).size()), rows);
        const auto& list = named<QScrollArea>(view, "applicationList");
        const int rowsHeight = list.widget()->sizeHint().height();
        EXPECT_LT(rowsHeight, 220);
        EXPECT_EQ(list.height(), rowsHeight);
        EXPECT_EQ(list.widget()->height(), rowsHeight);
        EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
        if (rows == 1) {
            saveLightAndDark(view, QStringLiteral("settings-onboarding-applications-one"),
                             {OnboardingView::kWidth, OnboardingView::kHeight});
        }
    }
}

// The rows start at the list's leading edge, inside a scroll area that clips what it holds:
// the list keeps room for the whole focus ring of a switch on its first row.
TEST(Onboarding, AFocusedSwitchInTheListShowsItsWholeRing) {
    ScreenFixture ground;
    OnboardingView view(ground.state());
    view.resize(OnboardingView::kWidth, OnboardingView::kHeight);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    click(view, "onboardingForward");
    ASSERT_FALSE(listedNames(view).isEmpty());
    auto& first = named<app::design::GlassSwitch>(
        view, QStringLiteral("application-") +
                  QString::fromStdString(view.model().data().applications.front().id));
    tabTo(first);
    ASSERT_TRUE(first.hasFocus());
    const QSize size(OnboardingView::kWidth, OnboardingView::kHeight);
    EXPECT_TRUE(showsRingAround(grab(view, size), view, first));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-switch-focus"), size);
}

// A list that cannot be read offers no installed editor either: switching one on would record
// it beside rows nobody can see, which "Refresh detected applications" refuses as well.
TEST(Onboarding, AnUnreadableListShowsTheEmptyStep) {
    AppStateHarness harness;
    harness.locator.backend().install(
        "org.xfce.mousepad", {"/usr/share/applications/org.xfce.mousepad.desktop", "Mousepad"});
    std::shared_ptr<fakes::FailingReadDatabase> store;
    auto environment = harness.makeEnvironment();
    environment.wrapDatabase = [&store](std::shared_ptr<Database> database) {
        store = std::make_shared<fakes::FailingReadDatabase>(std::move(database),
                                                             "FROM writing_applications", false);
        return std::shared_ptr<Database>(store);
    };
    harness.state = std::make_unique<app::AppState>(std::move(environment));
    app::AppState& state = *harness.state;
    state.start();
    harness.settle();
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "readable");
        ASSERT_NE(store, nullptr);
        store->setFailing(unreadable);
        OnboardingView view(state);
        showApplicationsStep(view);
        if (!unreadable) {
            EXPECT_EQ(listedNames(view), QStringList{"Mousepad"});
            continue;
        }
        EXPECT_TRUE(listedNames(view).isEmpty());
        EXPECT_TRUE(visible(view, "noApplications"));
        EXPECT_EQ(named<QLabel>(view, "noApplications").text(),
                  "No known writing applications detected on this computer.");
        EXPECT_FALSE(visible(view, "applicationList"));
        EXPECT_TRUE(named<QScrollArea>(view, "applicationList")
                        .widget()
                        ->findChildren<app::design::GlassSwitch*>()
                        .isEmpty());
    }
}

TEST(Onboarding, WithNoKnownApplicationTheStepOffersThePicker) {
    AppStateHarness harness;
    // Installed, but not one of the applications the registry knows.
    harness.locator.backend().install(
        "org.example.Notes", {"/usr/share/applications/org.example.Notes.desktop", "Notes"});
    app::AppState& state = startedState(harness);
    auto files = std::make_shared<fakes::FakeFilePicker>();
    OnboardingView view(state, nullptr, {.files = files});
    showApplicationsStep(view);
    EXPECT_TRUE(listedNames(view).isEmpty());
    EXPECT_TRUE(visible(view, "noApplications"));
    EXPECT_TRUE(visible(view, "onboardingAddApplication"));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-applications-none"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    click(view, "onboardingAddApplication");
    app::settings::ApplicationPicker* picker = openPicker(view);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shownNames(), QStringList{"Notes"});
    click(*picker, "addPickedApplication");
    harness.settle();
    nextTurns();
    EXPECT_EQ(openPicker(view), nullptr);
    const auto stored =
        state.container().applicationRepository().findByBundleIdentifier("org.example.Notes");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(state.settings().selectedApplicationIDs, std::vector<std::string>{stored->id});
    // Listed now like any recorded application, switched on; the offer is gone.
    EXPECT_EQ(listedNames(view), QStringList{"Notes"});
    EXPECT_FALSE(visible(view, "onboardingAddApplication"));
    EXPECT_TRUE(named<app::design::GlassSwitch>(
                    view, QStringLiteral("application-") + QString::fromStdString(stored->id))
                    .isChecked());
    saveLightAndDark(view, QStringLiteral("settings-onboarding-applications-added"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});
}

TEST(Onboarding, WithoutWordOrPagesTheWordStepPointsToGoogleDocs) {
    ScreenFixture ground;
    const WritingApplication docs = application("Google Docs", AdapterType::googleDocs);
    ground.container().applicationRepository().insert(docs);
    ground.state().changeSettings(
        [&](UserSettings& settings) { settings.selectedApplicationIDs = {docs.id}; });
    OnboardingView view(ground.state(), nullptr, {.wordStep = true});
    showSheet(view);
    for (int step = 0; step < 3; ++step) {
        click(view, "onboardingForward");
    }
    EXPECT_EQ(named<QLabel>(*view.page(app::settings::OnboardingPage::word), "stepBody").text(),
              "Word and Pages do not run on Linux. Exact counts come from Google Docs (previous "
              "step).");
    EXPECT_FALSE(visible(view, "grantAutomation"));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-word-none"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});
}

TEST(Onboarding, TheFirstProjectTakesAWholeTargetAndBecomesCurrent) {
    const struct {
        const char* target;
        std::optional<std::int64_t> parsed;
    } targets[] = {
        // Pasted with its thousands separator, as the field reads it.
        {"12,000", 12000},
        {" 12000 ", 12000},
        {"+500", 500},
        {"-50", std::nullopt},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"+-3", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", std::nullopt},
    };
    for (const auto& row : targets) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(OnboardingModel::parseTarget(QString::fromUtf8(row.target)), row.parsed);
    }

    ScreenFixture ground;
    const auto before = ground.container().projects()->allProjects(true).size();
    OnboardingView view(ground.state());
    showSheet(view);
    for (int step = 0; step < 3; ++step) {
        click(view, "onboardingForward");
    }
    ASSERT_EQ(view.model().page(), app::settings::OnboardingPage::project);
    // A blank name skips the step and creates nothing.
    named<QLineEdit>(view, "projectTitle").setText(" \t ");
    click(view, "onboardingForward");
    EXPECT_EQ(view.model().page(), app::settings::OnboardingPage::done);
    EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before);

    click(view, "onboardingBack");
    named<QLineEdit>(view, "projectTitle").setText("  Novel\t");
    named<QLineEdit>(view, "projectTarget").setText(" 12000 ");
    saveLightAndDark(view, QStringLiteral("settings-onboarding-project"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});
    click(view, "onboardingForward");
    EXPECT_EQ(view.model().page(), app::settings::OnboardingPage::done);
    const std::optional<Project> current = ground.state().currentProject();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->title, "Novel");
    EXPECT_EQ(current->type, ProjectType::novel);
    EXPECT_EQ(current->targetWordCount, std::optional<std::int64_t>(12000));
    EXPECT_EQ(current->deadline, std::nullopt);
    EXPECT_EQ(ground.state().settings().currentProjectID, std::optional(current->id));
    EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before + 1);
}

TEST(Onboarding, TheDeadlineIsTheSheetsMomentUntilAnotherDayIsPicked) {
    ScreenFixture ground;
    const Date opened = ground.clock().now();
    OnboardingView view(ground.state());
    showSheet(view);
    OnboardingModel& model = view.model();
    model.setProjectTitle("Dated");
    model.setHasDeadline(true);
    EXPECT_EQ(model.projectDeadline(), opened);
    model.setDeadlineDay(model.deadlineDay().addDays(3));
    EXPECT_EQ(model.projectDeadline(), opened + 3 * 86'400.0);
    while (model.page() != app::settings::OnboardingPage::project) {
        model.forward();
    }
    model.forward();
    ASSERT_TRUE(ground.state().currentProject().has_value());
    EXPECT_EQ(ground.state().currentProject()->deadline, std::optional(opened + 3 * 86'400.0));
}

TEST(Onboarding, AFailedProjectAlertsAndStillReachesTheReadyStep) {
    ScreenFixture ground;
    const auto current = ground.state().settings().currentProjectID;
    ground.database().execute(
        "CREATE TRIGGER refuse_projects BEFORE INSERT ON projects "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    OnboardingView view(ground.state());
    showSheet(view);
    for (int step = 0; step < 3; ++step) {
        click(view, "onboardingForward");
    }
    named<QLineEdit>(view, "projectTitle").setText("Novel");
    click(view, "onboardingForward");
    EXPECT_EQ(view.model().page(), app::settings::OnboardingPage::done);
    ASSERT_TRUE(ground.state().alertMessage().has_value());
    EXPECT_NE(ground.state().alertMessage()->find("disk full"), std::string::npos);
    EXPECT_EQ(ground.state().settings().currentProjectID, current);
}

TEST(Onboarding, GoogleDocsSignedOutKeepsTheConnectButtonAndCopyTakesTheCode) {
    AppStateHarness harness;
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showApplicationsStep(view);
    click(view, "connectGoogleDocs");
    harness.settle();
    nextTurns();
    EXPECT_TRUE(visible(view, "connectGoogleDocs"));
    EXPECT_FALSE(visible(view, "pairingCode"));
    EXPECT_TRUE(harness.requestsTo(*harness.accountTransport, "/pairing").empty());
}

// "How to install" on a desktop whose browser cannot be started: the set-up page's address
// to open by hand, with Copy, until a press opens the browser.
TEST(Onboarding, WithoutABrowserHowToInstallShowsTheAddressToCopy) {
    AppStateHarness harness;
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showApplicationsStep(view);
    click(view, "googleDocsInstall");
    EXPECT_EQ(harness.urlOpener->opened,
              std::vector<std::string>{"https://service.example/google-docs"});
    EXPECT_FALSE(visible(view, "googleDocsSetupNote")) << "the browser did open";

    harness.urlOpener->starts = false;
    click(view, "googleDocsInstall");
    ASSERT_TRUE(visible(view, "googleDocsSetupNote"));
    const auto& address = named<QLabel>(view, "googleDocsSetupAddress");
    EXPECT_EQ(address.text(), "https://service.example/google-docs");
    EXPECT_TRUE(address.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(named<QLabel>(view, "browserNote").text(),
              "The browser could not be opened. Open this address in a browser to install the "
              "add-on:");
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click(view, "copyAddressButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://service.example/google-docs");
    saveLightAndDark(view, QStringLiteral("settings-onboarding-google-docs-no-browser"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    harness.urlOpener->starts = true;
    click(view, "googleDocsInstall");
    EXPECT_FALSE(visible(view, "googleDocsSetupNote"));
}

TEST(Onboarding, APairingCodeShowsWithCopyAndAFailedNewCodeBringsBackTheButton) {
    AppStateHarness harness;
    int pairings = 0;
    harness.accountTransport = std::make_shared<ScriptedTransport>(
        [&pairings](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/integrations/google-docs/pairing")) {
                if (++pairings == 1) {
                    return HTTPResponse{200,
                                        R"({"code":"KX7-42","expires_at":"2026-05-28T21:00:00Z"})"};
                }
                return HTTPResponse{503, "{}"};
            }
            if (request.url.ends_with("/v1/me")) {
                return AppStateHarness::meReply("acct-1");
            }
            return HTTPResponse{404, "{}"};
        });
    harness.secrets->set("token", AccountService::kTokenKey);
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showApplicationsStep(view);
    click(view, "connectGoogleDocs");
    harness.settle();
    nextTurns();
    ASSERT_TRUE(visible(view, "pairingCode"));
    EXPECT_EQ(named<QLabel>(view, "pairingCode").text(), QStringLiteral("KX7-42"));
    EXPECT_FALSE(visible(view, "connectGoogleDocs"));
    // The code is no Tab stop: Copy beside it says what it copies, and that it did.
    QAccessibleInterface* copy =
        QAccessible::queryAccessibleInterface(&named<QAbstractButton>(view, "copyPairingCode"));
    EXPECT_EQ(copy->text(QAccessible::Name), QStringLiteral("Copy code"));
    EXPECT_EQ(copy->text(QAccessible::Description), QStringLiteral("K X 7, 4 2"));
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click(view, "copyPairingCode");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("KX7-42"));
    const QList<QWidget*> notices =
        view.window()->findChildren<QWidget*>(QStringLiteral("spokenNotice"));
    ASSERT_FALSE(notices.isEmpty()) << "no notice that the code was copied";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notices.back())->text(QAccessible::Name),
              QStringLiteral("Code copied"));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-pairing"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    click(view, "newPairingCode");
    harness.settle();
    nextTurns();
    EXPECT_FALSE(visible(view, "pairingCode"));
    EXPECT_TRUE(visible(view, "connectGoogleDocs"));
}

// As on the settings card: a disconnected add-on is not offered, whatever its switch, until
// documents are reported again.
TEST(Onboarding, ADisconnectedGoogleDocsIsLeftOutWhateverItsSwitch) {
    for (const GoogleDocsLossCase& c : kGoogleDocsLossCases) {
        SCOPED_TRACE(c.name);
        AppStateHarness harness;
        auto listed = std::make_shared<std::atomic<bool>>(true);
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            [listed](const HTTPRequest& request) -> ScriptedTransport::Answer {
                if (request.url.ends_with("/v1/me")) {
                    return AppStateHarness::meReply("acct-1");
                }
                if (request.url.ends_with("/v1/integrations/google-docs")) {
                    if (request.method == "DELETE") {
                        return HTTPResponse{204, ""};
                    }
                    return HTTPResponse{200, *listed
                                                 ? R"({"documents":[{"id":"r1","document_id":"d1",)"
                                                   R"("name":"Chapter","word_count":10}]})"
                                                 : R"({"documents":[]})"};
                }
                return HTTPResponse{404, "{}"};
            });
        harness.secrets->set("token", AccountService::kTokenKey);
        app::AppState& state = startedState(harness);
        state.loadGoogleDocsDocuments();
        harness.settle();
        const auto googleDocs = state.container().applicationRepository().findByBundleIdentifier(
            "com.quorvane.google-docs");
        ASSERT_TRUE(googleDocs.has_value());
        app::settings::setApplicationEnabled(state, *googleDocs, c.switchedOn);
        OnboardingView view(state);
        showApplicationsStep(view);
        ASSERT_TRUE(listedNames(view).contains("Google Docs"));

        *listed = false;
        if (c.loss == GoogleDocsLoss::disconnect) {
            state.disconnectGoogleDocs();
        } else {
            state.loadGoogleDocsDocuments();
        }
        harness.settle();
        nextTurns();
        EXPECT_FALSE(listedNames(view).contains("Google Docs"));
        EXPECT_FALSE(
            visible(view, QStringLiteral("application-") + QString::fromStdString(googleDocs->id)));
        if (!c.switchedOn && c.loss == GoogleDocsLoss::disconnect) {
            saveLightAndDark(view, QStringLiteral("settings-onboarding-google-docs-disconnected"),
                             {OnboardingView::kWidth, OnboardingView::kHeight});
        }

        *listed = true;
        state.loadGoogleDocsDocuments();
        harness.settle();
        nextTurns();
        EXPECT_TRUE(listedNames(view).contains("Google Docs"));
    }
}

TEST(Onboarding, ARepaintReadsNothingAndANewDataVersionReloadsOnce) {
    ScreenFixture ground;
    OnboardingView view(ground.state());
    showApplicationsStep(view);
    const auto loads = view.model().loadCount();
    ground.database().mark();
    view.repaint();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);
}

TEST(Onboarding, TheDialogHoldsTheFlowAndANewPresentationStartsAtTheWelcome) {
    AppStateHarness harness;
    harness.secrets->set("token", AccountService::kTokenKey);
    app::AppState& state = harness.make();
    app::views::MainWindowView window(state, app::views::ScreenRegistry{});
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1160, 760);
    window.show();
    state.start();
    harness.settle();
    ASSERT_TRUE(state.isOnboardingPresented());
    QPointer<app::views::OnboardingDialog> dialog = window.onboarding();
    ASSERT_FALSE(dialog.isNull());
    auto* flow = dialog->findChild<OnboardingView*>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(dialog->size(), QSize(OnboardingView::kWidth, OnboardingView::kHeight));
    // Five steps on Linux, the last the ready step.
    EXPECT_EQ(flow->model().stepCount(), 5);
    for (int step = 0; step < 4; ++step) {
        flow->model().forward();
    }
    ASSERT_EQ(flow->model().step(), 4);
    ASSERT_EQ(flow->model().page(), app::settings::OnboardingPage::done);
    flow->model().forward();
    nextTurns();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(window.onboarding(), nullptr);
    EXPECT_TRUE(state.settings().onboardingCompleted);

    // A scope that has not finished it presents the flow again, from the start.
    state.activateDataScope(std::string("acct-2"));
    harness.settle();
    ASSERT_TRUE(state.isOnboardingPresented());
    ASSERT_NE(window.onboarding(), nullptr);
    auto* again = window.onboarding()->findChild<OnboardingView*>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->model().step(), 0);
}

// --- The keyboard ---

// The first `count` desktop editors of the registry installed (all of them by default).
void installEditors(AppStateHarness& harness,
                    std::size_t count = AdapterRegistry::desktopWritingApplications.size()) {
    for (std::size_t index = 0; index < count; ++index) {
        const AdapterRegistry::KnownApplication& editor =
            AdapterRegistry::desktopWritingApplications.at(index);
        const std::string id(editor.bundleIdentifier);
        harness.locator.backend().install(
            id, {"/usr/share/applications/" + id + ".desktop", std::string(editor.displayName)});
    }
}

// Shows `window` (the sheet, or what holds it) active, and the sheet at its applications step.
void showActiveAtApplications(QWidget& window, OnboardingView& view) {
    // The pictures' fonts from the start, so a grab moves nothing.
    pinFonts();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(view, "onboardingForward");
}

// The names of the list's switches, top to bottom.
std::vector<std::string> switchNames(const OnboardingView& view) {
    std::vector<std::string> names;
    for (const auto& entry : view.model().data().applications) {
        names.push_back(entry.isRecorded() ? "application-" + entry.id
                                           : "installed-" + entry.bundleIdentifier);
    }
    return names;
}

// Tab reads the applications step as it stands: the list's switches, Google Docs, then the
// footer; Shift+Tab back alike. The rows are built after the footer, and again when the list
// changes: they keep their place between the step's text and Google Docs, and the focus stays
// on the switch of the application it was on.
TEST(OnboardingKeyboard, TabReadsTheApplicationsStepAndKeepsItsPlaceThroughARebuild) {
    AppStateHarness harness;
    installEditors(harness, 3);
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    view.resize(OnboardingView::kWidth, OnboardingView::kHeight);
    showActiveAtApplications(view, view);
    const auto sequence = [&view] {
        std::vector<std::string> names = switchNames(view);
        names.insert(names.end(), {"googleDocsInstall", "connectGoogleDocs", "onboardingBack",
                                   "onboardingForward"});
        return names;
    };
    const auto expectTheStepRead = [&] {
        const std::vector<std::string> forward = sequence();
        named(view, "onboardingForward").setFocus(Qt::TabFocusReason);
        EXPECT_EQ(walk(static_cast<int>(forward.size())), forward);
        std::vector<std::string> back =
            reversed(std::vector<std::string>(forward.begin(), forward.end() - 1));
        back.push_back("onboardingForward");
        EXPECT_EQ(walk(static_cast<int>(back.size()), false), back);
    };
    ASSERT_EQ(switchNames(view).size(), 3u);
    expectTheStepRead();

    // A fourth editor installed meanwhile: the list is built again around the focused switch.
    const std::string second = switchNames(view).at(1);
    QPointer<QWidget> focused = &named<QWidget>(view, QString::fromStdString(second));
    tabTo(*focused);
    ASSERT_TRUE(focused->hasFocus());
    installEditors(harness, 4);
    state.refresh();
    harness.settle();
    nextTurns();
    ASSERT_EQ(switchNames(view).size(), 4u);
    EXPECT_TRUE(focused.isNull() || !focused->isVisible());
    EXPECT_EQ(focusName(), second);
    EXPECT_TRUE(named<QWidget>(view, QString::fromStdString(second)).hasFocus());
    expectTheStepRead();
}

// Every desktop editor listed, the list scrolls. Shift+Tab from "How to install" lands on the
// last switch, scrolled into sight with its ring, and Tab from "Continue" comes round to the
// first, scrolled back; in the sheet, and in a window too short for it, whose own scroll area
// shows the switch as well.
TEST(OnboardingKeyboard, TheSwitchTabBringsTheFocusToScrollsIntoSight) {
    for (const bool hosted : {false, true}) {
        SCOPED_TRACE(hosted ? "the sheet in a scroll area 300 px high" : "the sheet");
        AppStateHarness harness;
        installEditors(harness);
        app::AppState& state = startedState(harness);
        QScrollArea host;
        host.setObjectName(QStringLiteral("host"));
        // As the onboarding's own list: no stop of its own.
        host.setFocusPolicy(Qt::NoFocus);
        auto* view = new OnboardingView(state);
        std::unique_ptr<OnboardingView> alone;
        QWidget* window = view;
        if (hosted) {
            view->setFixedSize(OnboardingView::kWidth, OnboardingView::kHeight);
            host.setWidget(view);
            host.resize(OnboardingView::kWidth + 20, 300);
            window = &host;
        } else {
            alone.reset(view);
            view->resize(OnboardingView::kWidth, OnboardingView::kHeight);
        }
        showActiveAtApplications(*window, *view);
        const std::vector<std::string> switches = switchNames(*view);
        ASSERT_GT(switches.size(), 10u);
        const auto& list = named<QScrollArea>(*view, "applicationList");
        ASSERT_GT(list.verticalScrollBar()->maximum(), 0);
        ASSERT_EQ(list.verticalScrollBar()->value(), 0);

        auto& install = named(*view, "googleDocsInstall");
        if (hosted) {
            host.ensureWidgetVisible(&install);
        }
        install.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&install, Qt::Key_Backtab);
        EXPECT_EQ(focusName(), switches.back());
        auto* last = qobject_cast<app::design::GlassSwitch*>(QApplication::focusWidget());
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(wholeInSight(*last, app::design::FocusRing::kReach));
        const QImage picture = grab(*window, window->size());
        EXPECT_TRUE(showsRingAround(picture, *window, *last));
        saveLightAndDark(*window,
                         hosted ? QStringLiteral("settings-onboarding-shift-tab-last-switch-short")
                                : QStringLiteral("settings-onboarding-shift-tab-last-switch"),
                         window->size());
        EXPECT_EQ(walk(1), std::vector<std::string>{"googleDocsInstall"});
        EXPECT_TRUE(wholeInSight(install));

        named(*view, "onboardingForward").setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(walk(1), std::vector<std::string>{switches.front()});
        EXPECT_TRUE(wholeInSight(*QApplication::focusWidget(), app::design::FocusRing::kReach));
    }
}

// The first project's target keeps what the writer typed or pasted, and a count with its
// thousands separators is that count. Text that is no count keeps the step, with a word under
// the field, so Continue never stores the project without the target the writer meant.
TEST(OnboardingTargetKept, TextThatIsNoCountKeepsTheStepAndSaysWhy) {
    ScreenFixture ground;
    const auto before = ground.container().projects()->allProjects(true).size();
    OnboardingView view(ground.state());
    showSheet(view);
    while (view.model().page() != app::settings::OnboardingPage::project) {
        click(view, "onboardingForward");
    }
    auto& target = named<QLineEdit>(view, "projectTarget");
    const app::design::WordCountField* count = app::design::WordCountField::of(target);
    ASSERT_NE(count, nullptr);
    target.setFocus();
    for (const char* typed : {"Salt and Cedar", "12,000", "-50", "1.5e3"}) {
        SCOPED_TRACE(typed);
        target.clear();
        QTest::keyClicks(&target, QString::fromUtf8(typed));
        EXPECT_EQ(target.text(), QString::fromUtf8(typed));
    }

    QTest::keyClicks(&named<QLineEdit>(view, "projectTitle"), QStringLiteral("Salt and Cedar"));
    click(view, "onboardingForward");
    EXPECT_EQ(view.model().page(), app::settings::OnboardingPage::project);
    EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before);
    EXPECT_TRUE(count->isRefusing());
    EXPECT_TRUE(count->message().isVisibleTo(&view));
    EXPECT_EQ(target.accessibleDescription(),
              QStringLiteral("Enter a whole number of words, 0 or more"));
    saveLightAndDark(view, QStringLiteral("settings-onboarding-project-refused-target"),
                     {OnboardingView::kWidth, OnboardingView::kHeight});

    target.clear();
    QTest::keyClicks(&target, QStringLiteral("2,500"));
    EXPECT_FALSE(count->isRefusing());
    click(view, "onboardingForward");
    EXPECT_EQ(view.model().page(), app::settings::OnboardingPage::done);
    const std::optional<Project> current = ground.state().currentProject();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->title, "Salt and Cedar");
    EXPECT_EQ(current->targetWordCount, std::optional<std::int64_t>(2500));
}

// A switch of the list says what it is to a screen reader: a check box named by its application
// (whose name is a separate label beside it), saying what it records, whose checked state
// follows a toggle, before and after switching it on records the application.
TEST(OnboardingAccessible, ASwitchOfTheListSpeaksItsApplicationAndItsState) {
    AppStateHarness harness;
    installEditors(harness, 3);
    app::AppState& state = startedState(harness);
    OnboardingView view(state);
    showSheet(view);
    click(view, "onboardingForward");
    const auto spokenSwitch = [&view](const app::settings::OnboardingApplication& entry) {
        const QString name =
            entry.isRecorded()
                ? QStringLiteral("application-") + QString::fromStdString(entry.id)
                : QStringLiteral("installed-") + QString::fromStdString(entry.bundleIdentifier);
        return QAccessible::queryAccessibleInterface(&named<app::design::GlassSwitch>(view, name));
    };
    const auto& listed = view.model().data().applications;
    ASSERT_EQ(listed.size(), 3u);
    for (const auto& entry : listed) {
        SCOPED_TRACE(entry.displayName);
        QAccessibleInterface* spoken = spokenSwitch(entry);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromStdString(entry.displayName));
        EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Time only"));
        EXPECT_EQ(spoken->role(), QAccessible::CheckBox);
        EXPECT_FALSE(spoken->state().checked);
    }

    const std::string first = listed.front().bundleIdentifier;
    click(view, QStringLiteral("installed-") + QString::fromStdString(first));
    harness.settle();
    nextTurns();
    // Recorded now: the same switch, under its row's name.
    const app::settings::OnboardingApplication recorded = view.model().data().applications.front();
    ASSERT_TRUE(recorded.isRecorded());
    QAccessibleInterface* spoken = spokenSwitch(recorded);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromStdString(recorded.displayName));
    EXPECT_TRUE(spoken->state().checked);
    click(view, QStringLiteral("application-") + QString::fromStdString(recorded.id));
    EXPECT_FALSE(spoken->state().checked);
}

// --- Back at the first project and on again ---

// The flow taken to its project step, the project's fields filled, and on to the ready step.
void onboardingContinueWithProject(OnboardingView& view, const char* title, const char* target,
                                   bool deadline) {
    if (view.model().page() == app::settings::OnboardingPage::done) {
        click(view, "onboardingBack");
    }
    while (view.model().page() != app::settings::OnboardingPage::project) {
        click(view, "onboardingForward");
    }
    view.model().setProjectTitle(QString::fromUtf8(title));
    view.model().setProjectTarget(QString::fromUtf8(target));
    view.model().setHasDeadline(deadline);
    click(view, "onboardingForward");
    ASSERT_EQ(view.model().page(), app::settings::OnboardingPage::done);
}

std::vector<double> onboardingMilestoneTargets(ScreenFixture& ground, const std::string& id) {
    std::vector<double> targets;
    for (const Milestone& milestone : ground.container().projects()->milestonesForProject(id)) {
        targets.push_back(milestone.targetValue.value_or(-1));
    }
    return targets;
}

// Back from the ready step and Continue again edits the project the first Continue made: one
// project, still current, its name, target and deadline as the fields now say, and the default
// milestones following a new target as a new project's would. A name cleared meanwhile keeps
// the project as it was.
TEST(OnboardingBackAndOn, OneProjectIsKeptNotDoubled) {
    const std::vector<double> twelveThousand{3000, 6000, 9000, 12000};
    const struct {
        const char* name;
        const char* title;
        const char* target;
        bool deadline;
        const char* keptTitle;
        std::optional<std::int64_t> keptTarget;
        bool keptDeadline;
        std::vector<double> milestones;
        bool sameMilestones;
    } cases[] = {
        {"unchanged", "Salt and Cedar", "12000", false, "Salt and Cedar", 12000, false,
         twelveThousand, true},
        {"renamed", "  Tide Tables\t", "12000", false, "Tide Tables", 12000, false, twelveThousand,
         true},
        {"a new target",
         "Salt and Cedar",
         "80000",
         false,
         "Salt and Cedar",
         80000,
         false,
         {20000, 40000, 60000, 80000},
         false},
        {"the target cleared",
         "Salt and Cedar",
         "",
         false,
         "Salt and Cedar",
         std::nullopt,
         false,
         {},
         false},
        {"a deadline", "Salt and Cedar", "12000", true, "Salt and Cedar", 12000, true,
         twelveThousand, true},
        {"the name cleared", " \t", "80000", true, "Salt and Cedar", 12000, false, twelveThousand,
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScreenFixture ground;
        const Date opened = ground.clock().now();
        const auto before = ground.container().projects()->allProjects(true).size();
        OnboardingView view(ground.state());
        showSheet(view);
        onboardingContinueWithProject(view, "Salt and Cedar", "12000", false);
        const std::optional<Project> made = ground.state().currentProject();
        ASSERT_TRUE(made.has_value());
        const auto firstMilestones = ground.container().projects()->milestonesForProject(made->id);
        ground.clock().advance(13);

        onboardingContinueWithProject(view, row.title, row.target, row.deadline);
        EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before + 1);
        const std::optional<Project> current = ground.state().currentProject();
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(current->id, made->id);
        EXPECT_EQ(ground.state().settings().currentProjectID, std::optional(made->id));
        EXPECT_EQ(current->title, row.keptTitle);
        EXPECT_EQ(current->targetWordCount, row.keptTarget);
        EXPECT_EQ(current->deadline, row.keptDeadline ? std::optional(opened) : std::nullopt);
        EXPECT_EQ(current->createdAt, made->createdAt);
        EXPECT_EQ(onboardingMilestoneTargets(ground, made->id), row.milestones);
        EXPECT_EQ(ground.container().projects()->milestonesForProject(made->id) == firstMilestones,
                  row.sameMilestones);

        // And once more: still the one.
        onboardingContinueWithProject(view, row.title, row.target, row.deadline);
        EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before + 1);
        EXPECT_EQ(ground.state().settings().currentProjectID, std::optional(made->id));
    }
}

// What happened to the project behind the flow is kept: milestones the writer reached stay
// when the target changes, and a project deleted meanwhile is made anew rather than lost.
TEST(OnboardingBackAndOn, KeptWhatChangedBehindTheFlow) {
    {
        SCOPED_TRACE("a milestone reached");
        ScreenFixture ground;
        OnboardingView view(ground.state());
        showSheet(view);
        onboardingContinueWithProject(view, "Salt and Cedar", "12000", false);
        const std::string id = ground.state().currentProject().value().id;
        auto& projects = *ground.container().projects();
        projects.completeMilestone(projects.milestonesForProject(id).front().id,
                                   ground.clock().now());
        const auto reached = projects.milestonesForProject(id);
        onboardingContinueWithProject(view, "Salt and Cedar", "80000", false);
        EXPECT_EQ(projects.project(id).value().targetWordCount, std::optional<std::int64_t>(80000));
        EXPECT_EQ(projects.milestonesForProject(id), reached);
    }
    {
        SCOPED_TRACE("the project deleted");
        ScreenFixture ground;
        const auto before = ground.container().projects()->allProjects(true).size();
        OnboardingView view(ground.state());
        showSheet(view);
        onboardingContinueWithProject(view, "Salt and Cedar", "12000", false);
        const std::string first = ground.state().currentProject().value().id;
        ground.container().projects()->delete_(first);
        onboardingContinueWithProject(view, "Salt and Cedar", "12000", false);
        EXPECT_EQ(ground.container().projects()->allProjects(true).size(), before + 1);
        const std::optional<Project> current = ground.state().currentProject();
        ASSERT_TRUE(current.has_value());
        EXPECT_NE(current->id, first);
        EXPECT_EQ(current->title, "Salt and Cedar");
        EXPECT_EQ(onboardingMilestoneTargets(ground, current->id),
                  (std::vector<double>{3000, 6000, 9000, 12000}));
    }
}

// --- The tracking modes by the keys ---

QString onboardingModeName(TrackingMode mode) {
    return QStringLiteral("mode-") + QString::fromUtf8(rawValue(mode).data());
}

// Shows `view` active at its step of tracking modes.
void showActiveAtModes(OnboardingView& view) {
    view.resize(OnboardingView::kWidth, OnboardingView::kHeight);
    showActiveAtApplications(view, view);
    click(view, "onboardingForward");
    ASSERT_EQ(view.model().page(), app::settings::OnboardingPage::mode);
}

// Tab meets the tracking modes as one group, on the chosen mode, from either side, and leaves
// it from there; the arrows move along the group and choose as they go (Left and Right as Up
// and Down), saved at once, stopping at its ends. The focused mode shows its ring and tells a
// screen reader it is a chosen radio button with the focus; the others, radio buttons not
// chosen.
TEST(OnboardingKeyboard, TabLandsOnTheChosenModeAndTheArrowsChooseWithinTheGroup) {
    ScreenFixture ground;
    OnboardingView view(ground.state());
    showActiveAtModes(view);
    const auto expectHeard = [&view](TrackingMode chosen) {
        for (const TrackingMode mode :
             {TrackingMode::manual, TrackingMode::automatic, TrackingMode::automaticFiltered}) {
            SCOPED_TRACE(rawValue(mode));
            auto& row = named(view, onboardingModeName(mode));
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&row);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->role(), QAccessible::RadioButton);
            EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(displayName(mode).data()));
            EXPECT_EQ(spoken->state().checked, mode == chosen);
            EXPECT_EQ(spoken->state().focused, mode == chosen);
        }
        auto& focused = named(view, onboardingModeName(chosen));
        EXPECT_TRUE(showsRingAround(grab(view, view.size()), view, focused));
    };
    for (const TrackingMode chosen :
         {TrackingMode::automatic, TrackingMode::manual, TrackingMode::automaticFiltered}) {
        SCOPED_TRACE(rawValue(chosen));
        view.model().setTrackingMode(chosen);
        const std::string name = onboardingModeName(chosen).toStdString();
        named(view, "onboardingForward").setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(walk(2), (std::vector<std::string>{name, "onboardingBack"}));
        EXPECT_EQ(walk(1, false), std::vector<std::string>{name});
        expectHeard(chosen);
        EXPECT_EQ(walk(1, false), std::vector<std::string>{"onboardingForward"});
    }

    tabTo(named(view, onboardingModeName(TrackingMode::automaticFiltered)));
    const struct {
        Qt::Key key;
        TrackingMode chosen;
    } presses[] = {
        {Qt::Key_Up, TrackingMode::automatic},
        {Qt::Key_Up, TrackingMode::manual},
        {Qt::Key_Up, TrackingMode::manual},
        {Qt::Key_Right, TrackingMode::automatic},
        {Qt::Key_Down, TrackingMode::automaticFiltered},
        {Qt::Key_Down, TrackingMode::automaticFiltered},
        {Qt::Key_Left, TrackingMode::automatic},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), press.key);
        EXPECT_EQ(focusName(), onboardingModeName(press.chosen).toStdString());
        EXPECT_EQ(ground.state().settings().trackingMode, press.chosen);
        EXPECT_EQ(SettingsRepository(ground.container().database()).load().trackingMode,
                  press.chosen);
        EXPECT_EQ(view.model().step(), 2);
    }
    expectHeard(TrackingMode::automatic);
    // The group is left and met again on the mode the arrows chose.
    EXPECT_EQ(walk(2), (std::vector<std::string>{"onboardingBack", "onboardingForward"}));
    EXPECT_EQ(walk(1), std::vector<std::string>{"mode-automatic"});
}

// The mode step with the keys on the chosen mode, and the project step with them in its name
// field, after Continue refused its target and after it asked for the name, over a 1280 × 800 and a
// 1366 × 768 window, light and dark: the sheet composed over the window at its centre, as a window
// manager places it, for a look at what the writer sees.
TEST(OnboardingKeyboard, PicturesOfTheModeAndProjectStepsOverALaptopWindow) {
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
            const QString scheme = appearance == AppAppearance::dark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light");
            SCOPED_TRACE(scheme.toStdString());
            SCOPED_TRACE(size.width());
            pinFonts();
            AppStateHarness harness;
            harness.secrets->set("token", AccountService::kTokenKey);
            app::AppState& state = harness.make();
            app::views::MainWindowView window(state, app::views::ScreenRegistry());
            window.resize(size);
            window.show();
            state.start();
            harness.settle();
            UserSettings settings = state.container().settings();
            settings.appearance = appearance;
            settings.trackingMode = TrackingMode::automatic;
            ASSERT_FALSE(state.container().saveSettings(settings).has_value());
            state.refresh();
            harness.settle();
            nextTurns();
            QDialog* dialog = window.onboarding();
            ASSERT_NE(dialog, nullptr);
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            auto* view = dialog->findChild<OnboardingView*>();
            ASSERT_NE(view, nullptr);
            const auto picture = [&](const QString& name) {
                QImage composed = grab(window, size);
                const QImage sheet = grab(*dialog, dialog->size());
                QPainter painter(&composed);
                painter.drawImage((size.width() - sheet.width()) / 2,
                                  (size.height() - sheet.height()) / 2, sheet);
                painter.end();
                saveArtifact(composed, QStringLiteral("onboarding-%1-over-window-%2x%3-%4")
                                           .arg(name)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(scheme));
            };
            click(*view, "onboardingForward");
            click(*view, "onboardingForward");
            ASSERT_EQ(view->model().page(), app::settings::OnboardingPage::mode);
            named(*view, "onboardingBack").setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(walk(1, false), std::vector<std::string>{"mode-automatic"});
            EXPECT_TRUE(showsRingAround(grab(*dialog, dialog->size()), *dialog,
                                        named(*view, "mode-automatic")));
            picture(QStringLiteral("modes-keys-on-chosen"));

            click(*view, "onboardingForward");
            ASSERT_EQ(view->model().page(), app::settings::OnboardingPage::project);
            auto& title = named<QLineEdit>(*view, "projectTitle");
            tabTo(title);
            QTest::keyClicks(&title, QStringLiteral("Salt and Cedar"));
            picture(QStringLiteral("project-keys-on-name"));

            auto& target = named<QLineEdit>(*view, "projectTarget");
            tabTo(target);
            QTest::keyClicks(&target, QStringLiteral("85x000"));
            click(*view, "onboardingForward");
            ASSERT_EQ(view->model().page(), app::settings::OnboardingPage::project);
            EXPECT_TRUE(app::design::WordCountField::of(target)->isRefusing());
            picture(QStringLiteral("project-refused-target"));

            // A count with the name cleared: the name is asked for rather than the step
            // skipped.
            target.setText(QStringLiteral("85,000"));
            title.clear();
            click(*view, "onboardingForward");
            ASSERT_EQ(view->model().page(), app::settings::OnboardingPage::project);
            EXPECT_TRUE(named<QLabel>(*view, "projectTitleMissing").isVisible());
            picture(QStringLiteral("project-name-asked"));
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
