#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <fstream>
#include <mutex>

#include "app/AppStateHarness.h"
#include "app/support/SchemeGrab.h"
#include "design/Theme.h"
#include "fakes/CapturingLogSink.h"
#include "fakes/PromptingSecretStore.h"
#include "shell/views/AccountView.h"
#include "shell/views/DashboardContentView.h"
#include "shell/views/LaunchViews.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/SignInFlowView.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::views::AccountView;
using app::views::DashboardContentView;
using app::views::SignInFlowView;
using Content = DashboardContentView::Content;

std::string envelope(const std::string& code) {
    return R"({"error":{"code":")" + code + R"(","message":"Service says )" + code + R"(."}})";
}

const HTTPResponse kStart{200,
                          R"({"device_code":"dev","user_code":"bcdf-GHJK","verification_uri":)"
                          R"("https://service.example/device","expires_in":600,"interval":5})"};

HTTPResponse meWith(const std::string& status, bool verified) {
    return HTTPResponse{200, R"({"user":{"id":"acct-1","email":"ann@example.com","status":")" +
                                 status + R"(","email_verified":)" + (verified ? "true" : "false") +
                                 "}}"};
}

// A secret store in memory whose chosen keys fail, as a keyring that refuses some items.
class KeyFailingStore final : public SecretStoring {
  public:
    std::set<std::string> failingReads;
    std::set<std::string> failingWrites;

    std::optional<std::string> string(const std::string& key, std::stop_token) override {
        check(failingReads, key);
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }
    void set(const std::string& value, const std::string& key, std::stop_token) override {
        check(failingWrites, key);
        std::lock_guard lock(mutex_);
        values_[key] = value;
    }
    void remove(const std::string& key, std::stop_token) override {
        check(failingWrites, key);
        std::lock_guard lock(mutex_);
        values_.erase(key);
    }

  private:
    static void check(const std::set<std::string>& failing, const std::string& key) {
        if (failing.contains(key)) {
            throw SecretStoreError::keychain(36, "the item is locked");
        }
    }
    std::mutex mutex_;
    std::map<std::string, std::string> values_;  // guarded by mutex_
};

QLabel* labelNamed(const QWidget& root, const QString& name) {
    return root.findChild<QLabel*>(name);
}

// Lays the widget out at the window's default size, offscreen, and keeps its picture.
QImage grabAt(QWidget& widget, const char* file) {
    widget.resize(1160, 760);
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
    image.save(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/") + QString::fromLatin1(file));
    return image;
}

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

struct ContentCase {
    const char* name;
    std::optional<ScriptedTransport::Answer> me;  // none: no token stored
    Content content;
};

TEST(AccountViews, TheWindowContentFollowsTheAccount) {
    const ContentCase cases[] = {
        {"never signed in", std::nullopt, Content::welcome},
        {"offline", std::string("no route to host"), Content::welcome},
        {"signed in", meWith("active", true), Content::signedIn},
    };
    for (const ContentCase& row : cases) {
        SCOPED_TRACE(row.name);
        AppStateHarness harness;
        if (row.me) {
            harness.secrets->set("token", AccountService::kTokenKey);
            harness.accountTransport = std::make_shared<ScriptedTransport>(*row.me);
        }
        AppState& state = harness.make();
        DashboardContentView window(state);
        state.start();
        EXPECT_EQ(window.content(), Content::loading);
        EXPECT_NE(window.findChild<app::views::SessionLoadingView*>(), nullptr);
        harness.settle();
        EXPECT_EQ(window.content(), row.content);
        if (row.content == Content::welcome) {
            ASSERT_NE(window.findChild<app::views::WelcomeView*>(), nullptr);
            // An account problem's message belongs to the account page, not here.
            EXPECT_EQ(labelNamed(window, "errorMessage"), nullptr);
        } else {
            ASSERT_NE(window.findChild<app::views::MainWindowView*>(), nullptr);
            // The account page is one section of the window; signing out there goes straight
            // to the welcome screen.
            state.setSelectedSection(app::SidebarSection::account);
            ASSERT_NE(window.findChild<AccountView*>(), nullptr);
            window.findChild<QAbstractButton*>("signOutButton")->click();
            harness.settle();
            EXPECT_EQ(window.content(), Content::welcome);
        }
    }
}

TEST(AccountViews, TheCodeIsShownOnlyWhilePresented) {
    AppStateHarness harness;
    harness.accountTransport = std::make_shared<ScriptedTransport>(
        [](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/auth/device/start")) {
                return kStart;
            }
            return HTTPResponse{400, envelope("expired_token")};
        });
    AppState& state = harness.make();
    state.start();
    harness.settle();
    SignInFlowView flow(state);
    EXPECT_FALSE(flow.showsCode());
    ASSERT_NE(flow.findChild<QAbstractButton*>("signInButton"), nullptr);
    EXPECT_EQ(flow.findChild<QAbstractButton*>("signInButton")->text(),
              "Sign in with your browser");

    flow.findChild<QAbstractButton*>("signInButton")->click();
    harness.settle();
    ASSERT_TRUE(flow.showsCode());
    QLabel* code = labelNamed(flow, "userCode");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), "bcdf-GHJK");
    EXPECT_EQ(code->font().pixelSize(), 34);
    EXPECT_TRUE(code->font().bold());
    EXPECT_TRUE(QFontInfo(code->font()).fixedPitch());
    EXPECT_TRUE(code->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(labelNamed(flow, "codePrompt")->text(),
              "Enter this code in your browser to approve this computer:");
    SignInFlowView second(state);
    grabAt(second, "sign-in-code.png");

    // The code expires: the button comes back with the message in red above it, although the
    // authorization is still held.
    harness.scheduler->advance(5);
    harness.settle();
    EXPECT_TRUE(state.deviceAuthorization().has_value());
    EXPECT_FALSE(flow.showsCode());
    QLabel* error = labelNamed(flow, "signInError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "Service says expired_token.");
    EXPECT_EQ(error->palette().color(QPalette::WindowText), app::design::Theme::errorRed());

    // Cancel from the code state returns to the button.
    flow.findChild<QAbstractButton*>("signInButton")->click();
    EXPECT_EQ(labelNamed(flow, "signInError"), nullptr) << "the press kept the old error";
    harness.settle();
    ASSERT_TRUE(flow.showsCode());
    flow.findChild<QAbstractButton*>("cancelButton")->click();
    EXPECT_FALSE(flow.showsCode());
    EXPECT_FALSE(state.deviceAuthorization().has_value());
}

struct PageCase {
    const char* name;
    std::string status;
    bool verified;
    std::set<std::string> failingReads;
    std::set<std::string> failingWrites;
    const char* shownStatus;
    bool computerRow;
    bool storageNote;
};

TEST(AccountViews, TheSignedInCardShowsTheAccount) {
    const PageCase cases[] = {
        {"stored", "active", true, {}, {}, "Active", true, false},
        {"keyring refuses",
         "IN REVIEW",
         false,
         {"installation-id"},
         {"installation-id", "api-token"},
         "In Review",
         false,
         true},
    };
    for (const PageCase& row : cases) {
        SCOPED_TRACE(row.name);
        AppStateHarness harness;
        auto store = std::make_shared<KeyFailingStore>();
        store->failingReads = row.failingReads;
        store->failingWrites = row.failingWrites;
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            [&row](const HTTPRequest& request) -> ScriptedTransport::Answer {
                if (request.url.ends_with("/v1/auth/device/start")) {
                    return kStart;
                }
                if (request.url.ends_with("/v1/auth/device/token")) {
                    return HTTPResponse{200, R"({"token":"t","token_type":"Bearer"})"};
                }
                return meWith(row.status, row.verified);
            });
        AppState::Environment environment = harness.makeEnvironment();
        environment.secrets = store;
        harness.state = std::make_unique<AppState>(std::move(environment));
        AppState& state = *harness.state;
        state.start();
        harness.settle();
        AccountView page(state);
        ASSERT_NE(page.findChild<QWidget*>("signedOutCard"), nullptr);
        state.beginDeviceSignIn();
        harness.settle();
        harness.scheduler->advance(5);
        harness.settle();
        ASSERT_TRUE(state.accountState().isSignedIn());

        ASSERT_NE(page.findChild<QWidget*>("signedInCard"), nullptr);
        EXPECT_EQ(labelNamed(page, "value:Email")->text(), "ann@example.com");
        EXPECT_EQ(labelNamed(page, "value:Status")->text(), row.shownStatus);
        EXPECT_EQ(labelNamed(page, "value:Email verified")->text(), row.verified ? "Yes" : "No");
        EXPECT_EQ(labelNamed(page, "row:This computer") != nullptr, row.computerRow);
        QLabel* note = labelNamed(page, "tokenStorageNote");
        EXPECT_EQ(note != nullptr, row.storageNote);
        if (note != nullptr) {
            EXPECT_TRUE(
                note->text().startsWith("This sign-in lasts until Quorvane quits: Secret "
                                        "Service error: "));
        }
        EXPECT_EQ(labelNamed(page, "versionLine")->text(), "Quorvane 1.0");
        grabAt(page, row.computerRow ? "account-signed-in.png" : "account-unstored-token.png");
    }
}

TEST(AccountViews, CapitalizedWordsIgnoreTheLocale) {
    const std::pair<const char*, const char*> cases[] = {{"IN REVIEW", "In Review"},
                                                         {"active", "Active"},
                                                         {"in  review", "In  Review"},
                                                         {"", ""},
                                                         {"ıi", "Ii"}};
    for (const auto& [given, shown] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(AccountView::capitalizedWords(QString::fromUtf8(given)),
                  QString::fromUtf8(shown));
    }
}

TEST(AccountViews, TheLaunchScreensAtTheDefaultWindowSize) {
    AppStateHarness harness;
    AppState& state = harness.make();
    app::views::SessionLoadingView loading(state);
    const QImage loadingImage = grabAt(loading, "loading.png");
    EXPECT_EQ(loadingImage.size(), QSize(1160, 760));
    EXPECT_GT(distinctColours(loadingImage), 8) << "the loading screen is blank";
    EXPECT_TRUE(loading.findChildren<QLabel*>().isEmpty()) << "the loading screen shows text";

    app::views::WelcomeView welcome(state);
    const QImage welcomeImage = grabAt(welcome, "welcome.png");
    EXPECT_GT(distinctColours(welcomeImage), 8) << "the welcome screen is blank";
    const QWidget* column = welcome.findChild<QWidget*>("welcomeColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), 560);
    const QRect placed(column->mapTo(&welcome, QPoint(0, 0)), column->size());
    EXPECT_EQ(placed.left() + placed.right() + 1, welcome.width()) << "not centred across";
    EXPECT_NEAR(placed.center().y(), welcome.height() / 2, 2) << "not centred down";
    EXPECT_EQ(labelNamed(welcome, "tagline")->text(),
              "A local-first writing tracker for your computer.");
}

// After the approval the token goes to a keyring that waits on its prompt: the code stays and
// the flow says what it waits for, and stops saying it once the keyring answered.
TEST(AccountViews, TheSignInSaysWhenItWaitsForTheKeyring) {
    AppStateHarness harness;
    auto store = std::make_shared<PromptingSecretStore>();
    harness.accountTransport = std::make_shared<ScriptedTransport>(
        [](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/auth/device/start")) {
                return HTTPResponse{200, R"({"device_code":"device-1","user_code":"WDJB-MJHT",)"
                                         R"("verification_uri":"https://service.example/device",)"
                                         R"("expires_in":600,"interval":5})"};
            }
            if (request.url.ends_with("/v1/auth/device/token")) {
                return HTTPResponse{200, R"({"token":"fresh-token","token_type":"Bearer"})"};
            }
            return AppStateHarness::meReply("acct-9");
        });
    AppState::Environment environment = harness.makeEnvironment();
    environment.secrets = store;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    store->answer();
    state.start();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedOut());
    app::views::WelcomeView welcome(state);
    store->lock();
    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(state.isDeviceSignInPresented());

    // The approval arrives; its token waits on the keyring's prompt.
    harness.scheduler->advance(5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            harness.main->runAll();
            harness.scheduler->advance(AppState::kKeyringWaitGrace);
            return state.isWaitingForKeyring();
        },
        static_cast<int>(std::chrono::milliseconds(kGenerousTimeout).count())));
    QLabel* waiting = labelNamed(welcome, "keyringWait");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->text(), QStringLiteral("Waiting for the keyring…"));
    EXPECT_NE(labelNamed(welcome, "userCode"), nullptr) << "the code went away while waiting";
    saveLightAndDark(welcome, QStringLiteral("welcome-keyring-wait"), QSize(1160, 760));

    store->answer();
    harness.settle();
    EXPECT_TRUE(state.accountState().isSignedIn());
    EXPECT_FALSE(state.isWaitingForKeyring());
    EXPECT_EQ(store->held(AccountService::kTokenKey), "fresh-token");
}

// Signed out, the welcome screen says why a saved sign-in is not back and when what is tracked
// now will not be kept; with nothing to tell it says nothing.
TEST(AccountViews, TheWelcomeScreenTellsALockedKeyringAndTemporaryStorage) {
    fakes::CapturingLogSink::Scope log;
    AppStateHarness harness;
    // The local database does not open: a file that is not one.
    const std::filesystem::path database = harness.paths->databaseURL(std::nullopt);
    std::ofstream(database, std::ios::binary) << std::string(4096, '\x5a');
    auto store = std::make_shared<PromptingSecretStore>(
        std::map<std::string, std::string>{{AccountService::kTokenKey, "old-token"}});
    AppState::Environment environment = harness.makeEnvironment();
    environment.secrets = store;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    app::views::WelcomeView welcome(state);
    EXPECT_EQ(labelNamed(welcome, "accountNotice"), nullptr);
    EXPECT_EQ(labelNamed(welcome, "storageWarning"), nullptr);

    state.start();
    ASSERT_TRUE(store->waitUntilPrompting());
    store->dismiss();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedOut());
    QLabel* notice = labelNamed(welcome, "accountNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text().toStdString(), AccountService::kKeyringLockedMessage);
    // Which file, what is wrong with it and what to do, in plain words; SQLite's own words
    // go to the log, which never holds the path.
    QLabel* warning = labelNamed(welcome, "storageWarning");
    ASSERT_NE(warning, nullptr);
    const QString file = QString::fromStdString(database.string());
    EXPECT_TRUE(warning->text().startsWith(
        QStringLiteral("The local database could not be opened. Running with temporary storage; "
                       "data will not persist. The database file \u201C") +
        file + QStringLiteral("\u201D is damaged or is not a Quorvane database")))
        << warning->text().toStdString();
    EXPECT_TRUE(warning->text().contains(QStringLiteral("move that file to another folder")));
    EXPECT_FALSE(warning->text().contains(QStringLiteral("file is not a database")));
    bool logged = false;
    for (const auto& entry : log.sink().entries()) {
        EXPECT_EQ(entry.message.find(database.string()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(database.parent_path().string()), std::string::npos)
            << entry.message;
        logged = logged || entry.message.find("file is not a database") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    saveLightAndDark(welcome, QStringLiteral("welcome-keyring-locked"), QSize(1160, 760));
}

// At launch the saved sign-in's read waits on the keyring's unlock prompt: the loading screen
// says so in words, and stops once the prompt is gone. The locked keyring's message on the
// welcome screen goes as soon as the writer starts a new sign-in.
TEST(AccountViews, TheLaunchSaysItWaitsForTheKeyringAndANewSignInClearsTheLockedMessage) {
    AppStateHarness harness;
    harness.accountTransport = std::make_shared<ScriptedTransport>(
        [](const HTTPRequest&) -> ScriptedTransport::Answer { return kStart; });
    auto store = std::make_shared<PromptingSecretStore>(
        std::map<std::string, std::string>{{AccountService::kTokenKey, "old-token"}});
    store->lock();
    AppState::Environment environment = harness.makeEnvironment();
    environment.secrets = store;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    app::views::SessionLoadingView loading(state);

    state.start();
    ASSERT_TRUE(store->waitUntilPrompting());
    harness.main->runAll();
    EXPECT_EQ(labelNamed(loading, "keyringWait"), nullptr) << "a keyring that answers at once";
    harness.scheduler->advance(AppState::kKeyringWaitGrace);
    ASSERT_FALSE(state.accountLoaded());
    const QLabel* waiting = labelNamed(loading, "keyringWait");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->text(), QStringLiteral("Waiting for the keyring…"));
    const QLabel* hint = labelNamed(loading, "keyringWaitHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Unlock the keyring")));
    saveLightAndDark(loading, QStringLiteral("loading-keyring-wait"), QSize(1160, 760));

    store->dismiss();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedOut());
    EXPECT_FALSE(state.isWaitingForKeyring());
    EXPECT_EQ(labelNamed(loading, "keyringWait"), nullptr);

    app::views::WelcomeView welcome(state);
    ASSERT_NE(labelNamed(welcome, "accountNotice"), nullptr);
    state.beginDeviceSignIn();
    EXPECT_FALSE(state.accountNotice().has_value());
    EXPECT_EQ(labelNamed(welcome, "accountNotice"), nullptr);
    harness.settle();
    EXPECT_TRUE(state.isDeviceSignInPresented());
    EXPECT_EQ(labelNamed(welcome, "accountNotice"), nullptr) << "the code brought it back";
}

}  // namespace
}  // namespace lexmoor::testing
