#include "screens/settings/GoogleDocsRows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <mutex>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/GoogleDocsLosses.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "fakes/FakeUrlOpener.h"
#include "model/Uuid.h"
#include "screens/settings/ApplicationsCard.h"
#include "services/AppContainer.h"

namespace lexmoor::testing {
namespace {

using app::settings::ApplicationsCard;

// The service's pairing and documents endpoints; each pairing answer is a new code.
class PairingService {
  public:
    std::shared_ptr<ScriptedTransport> transport() {
        return std::make_shared<ScriptedTransport>(
            [this](const HTTPRequest& request) { return answer(request); });
    }
    void list(std::string documents) {
        std::lock_guard lock(mutex_);
        documents_ = std::move(documents);
    }
    int pairingRequests() {
        std::lock_guard lock(mutex_);
        return pairings_;
    }
    int disconnects() {
        std::lock_guard lock(mutex_);
        return disconnects_;
    }

  private:
    ScriptedTransport::Answer answer(const HTTPRequest& request) {
        std::lock_guard lock(mutex_);
        if (request.url.ends_with("/v1/me")) {
            return AppStateHarness::meReply("acct-1");
        }
        if (request.url.ends_with("/v1/integrations/google-docs/pairing")) {
            const int number = ++pairings_;
            return HTTPResponse{200, R"({"code":"CODE-)" + std::to_string(number) +
                                         R"(","expires_at":"2026-05-28T21:00:00Z"})"};
        }
        if (request.url.ends_with("/v1/integrations/google-docs")) {
            if (request.method == "DELETE") {
                ++disconnects_;
                return HTTPResponse{204, ""};
            }
            return HTTPResponse{200, documents_};
        }
        return HTTPResponse{404, "{}"};
    }

    std::mutex mutex_;
    // All guarded by mutex_.
    std::string documents_ = R"({"documents":[]})";
    int pairings_ = 0;
    int disconnects_ = 0;
};

struct GoogleDocsPage {
    explicit GoogleDocsPage(bool signedIn = true) {
        harness.accountTransport = service.transport();
        if (signedIn) {
            harness.secrets->set("stored-token", AccountService::kTokenKey);
        }
        auto environment = harness.makeEnvironment();
        environment.urlOpener = opener;
        harness.state = std::make_unique<app::AppState>(std::move(environment));
        state().start();
        harness.settle();
        page = std::make_unique<SettingsPage>(state());
        showScreen(page->view);
    }
    app::AppState& state() { return *harness.state; }
    ApplicationsCard& card() { return page->view.applications(); }
    QAbstractButton& button(const char* name) {
        const auto found = visibleNamed<QAbstractButton>(card(), QString::fromLatin1(name));
        if (found.size() != 1) {
            ADD_FAILURE() << "no single visible button " << name;
            throw std::runtime_error("missing button");
        }
        return *found.front();
    }
    // The open "Disconnect Google Docs?" question, over the page's window.
    QMessageBox* confirmation() {
        for (QMessageBox* box : card().window()->findChildren<QMessageBox*>(
                 QStringLiteral("googleDocsDisconnectConfirmation"))) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }
    bool shows(const char* name) {
        return !visibleNamed(card(), QString::fromLatin1(name)).isEmpty();
    }
    void settle() {
        harness.settle();
        nextTurns();
    }

    PairingService service;
    std::shared_ptr<fakes::FakeUrlOpener> opener = std::make_shared<fakes::FakeUrlOpener>();
    AppStateHarness harness;
    std::unique_ptr<SettingsPage> page;
};

constexpr const char* kOneDocument =
    R"({"documents":[{"id":"r1","document_id":"d1","name":"A very long chapter name that goes )"
    R"(on and on well past the width of any card","word_count":12345,)"
    R"("reported_at":"2026-05-28T20:00:00Z"},{"id":"r2","document_id":"d2","name":"Empty",)"
    R"("word_count":0,"reported_at":"2026-05-28T20:00:00Z"}]})";

// The switches of the card's rows, an application's and the connected Google Docs row's,
// wear their whole focus ring: nothing around them cuts it off. Each says which application it
// tracks: its name stands beside it, with no label tied to the switch.
TEST(GoogleDocsRows, AFocusedSwitchInTheCardShowsItsWholeRing) {
    GoogleDocsPage docs;
    const Date now(1'700'000'000);
    docs.state().container().applicationRepository().insert(
        WritingApplication{.id = makeUUIDString(),
                           .bundleIdentifier = "org.example.obsidian",
                           .displayName = "Obsidian",
                           .adapterType = AdapterType::obsidian,
                           .enabled = true,
                           .automaticTrackingEnabled = true,
                           .createdAt = now,
                           .updatedAt = now});
    docs.state().refresh();
    docs.service.list(kOneDocument);
    docs.state().loadGoogleDocsDocuments();
    docs.settle();
    QWidget& window = docs.page->view;
    window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget& card = *docs.card().parentWidget();
    for (const auto& [name, spoken] : {std::pair{"applicationEnabled", "Obsidian"},
                                       std::pair{"googleDocsEnabled", "Google Docs"}}) {
        SCOPED_TRACE(name);
        const auto found = visibleNamed(docs.card(), QString::fromLatin1(name));
        ASSERT_FALSE(found.isEmpty());
        QWidget& target = *found.front();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&target)->text(QAccessible::Name),
                  QString::fromLatin1(spoken));
        tabTo(target);
        ASSERT_TRUE(target.hasFocus());
        EXPECT_TRUE(showsRingAround(grab(card, QSize()), card, target));
        saveLightAndDark(card, QStringLiteral("settings-applications-switch-focus-%1").arg(name),
                         QSize());
    }
}

TEST(GoogleDocsRows, SignedOutTheConnectButtonStaysWithoutAMessage) {
    GoogleDocsPage docs(false);
    docs.button("googleDocsConnectButton").click();
    docs.settle();
    EXPECT_TRUE(docs.shows("googleDocsConnectButton"));
    EXPECT_FALSE(docs.shows("googleDocsCode"));
    EXPECT_FALSE(docs.state().alertMessage());
    EXPECT_EQ(docs.service.pairingRequests(), 0);
}

TEST(GoogleDocsRows, CodeCopyAndTheLastAnswerToArrive) {
    GoogleDocsPage docs;
    docs.button("googleDocsConnectButton").click();
    docs.settle();
    ASSERT_TRUE(docs.shows("googleDocsCode"));
    EXPECT_EQ(visibleTexts(docs.card(), QStringLiteral("googleDocsCode")), QStringList{"CODE-1"});
    saveLightAndDark(*docs.card().parentWidget(), QStringLiteral("settings-google-docs-code"),
                     QSize());

    // The code is no Tab stop: Copy beside it says what it copies, and that it did.
    QAccessibleInterface* copy =
        QAccessible::queryAccessibleInterface(&docs.button("googleDocsCopy"));
    EXPECT_EQ(copy->text(QAccessible::Name), QStringLiteral("Copy code"));
    EXPECT_EQ(copy->text(QAccessible::Description), QStringLiteral("C O D E, 1"));
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    docs.button("googleDocsCopy").click();
    EXPECT_EQ(QApplication::clipboard()->text(), "CODE-1");
    const QList<QWidget*> notices =
        docs.card().window()->findChildren<QWidget*>(QStringLiteral("spokenNotice"));
    ASSERT_FALSE(notices.isEmpty()) << "no notice that the code was copied";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notices.back())->text(QAccessible::Name),
              QStringLiteral("Code copied"));

    // Every press asks for a code of its own; the answer that comes last is shown. The two
    // requests run side by side, so either may be answered last.
    QStringList published;
    QObject::connect(&docs.state(), &app::AppState::googleDocsPairingCodeChanged, &docs.state(),
                     [&] {
                         const auto& code = docs.state().googleDocsPairingCode();
                         published << (code ? QString::fromStdString(*code) : QString());
                     });
    docs.button("googleDocsNewCode").click();
    docs.button("googleDocsNewCode").click();
    docs.settle();
    EXPECT_EQ(docs.service.pairingRequests(), 3);
    ASSERT_FALSE(published.isEmpty());
    QStringList arrived = published;
    arrived.sort();
    arrived.removeDuplicates();
    EXPECT_EQ(arrived, (QStringList{"CODE-2", "CODE-3"}));
    EXPECT_EQ(visibleTexts(docs.card(), QStringLiteral("googleDocsCode")),
              QStringList{published.back()});

    docs.button("googleDocsSetup").click();
    EXPECT_EQ(docs.opener->opened,
              (std::vector<std::string>{"https://service.example/google-docs"}));
}

// "How to install" on a desktop whose browser cannot be started, in the connect row and in
// the connected one: the set-up page's address to open by hand, with Copy, until a press
// opens the browser.
TEST(GoogleDocsRows, WithoutABrowserHowToInstallShowsTheAddressToCopy) {
    constexpr const char* kAddress = "https://service.example/google-docs";
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected row" : "connect row");
        GoogleDocsPage docs;
        if (connected) {
            docs.service.list(kOneDocument);
            docs.state().loadGoogleDocsDocuments();
            docs.settle();
        }
        ASSERT_EQ(docs.shows("googleDocsApplication"), connected);
        docs.button("googleDocsSetup").click();
        EXPECT_EQ(docs.opener->opened, std::vector<std::string>{kAddress});
        EXPECT_FALSE(docs.shows("googleDocsSetupNote")) << "the browser did open";

        docs.opener->starts = false;
        docs.button("googleDocsSetup").click();
        ASSERT_TRUE(docs.shows("googleDocsSetupNote"));
        EXPECT_EQ(visibleTexts(docs.card(), QStringLiteral("googleDocsSetupAddress")),
                  QStringList{kAddress});
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        docs.button("copyAddressButton").click();
        EXPECT_EQ(QApplication::clipboard()->text(), kAddress);
        saveLightAndDark(*docs.card().parentWidget(),
                         connected ? QStringLiteral("settings-google-docs-connected-no-browser")
                                   : QStringLiteral("settings-google-docs-no-browser"),
                         QSize());

        docs.opener->starts = true;
        docs.button("googleDocsSetup").click();
        EXPECT_FALSE(docs.shows("googleDocsSetupNote"));
    }
}

TEST(GoogleDocsRows, ConnectedRowDocumentsAndTheDisconnect) {
    GoogleDocsPage docs;
    docs.button("googleDocsConnectButton").click();
    docs.service.list(kOneDocument);
    docs.state().loadGoogleDocsDocuments();
    docs.settle();
    ASSERT_TRUE(docs.shows("googleDocsApplication"));
    EXPECT_FALSE(docs.shows("googleDocsConnect"));
    EXPECT_EQ(visibleTexts(docs.card(), QStringLiteral("googleDocsDocumentWords")),
              (QStringList{"12,345 words", "0 words"}));
    saveLightAndDark(*docs.card().parentWidget(), QStringLiteral("settings-google-docs-connected"),
                     QSize());

    // Disconnect, then Cancel: nothing asked of the service.
    docs.button("googleDocsDisconnect").click();
    auto* box = docs.confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Disconnect Google Docs?");
    box->button(QMessageBox::Cancel)->click();
    nextTurns();
    docs.settle();
    EXPECT_EQ(docs.service.disconnects(), 0);
    EXPECT_TRUE(docs.shows("googleDocsApplication"));

    // Confirmed: the row is marked and hidden; the connect row returns without a code.
    docs.button("googleDocsDisconnect").click();
    box = docs.confirmation();
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton*>(QStringLiteral("confirmDisconnect"))->click();
    nextTurns();
    docs.settle();
    EXPECT_EQ(docs.service.disconnects(), 1);
    EXPECT_FALSE(docs.shows("googleDocsApplication"));
    EXPECT_TRUE(docs.shows("googleDocsConnectButton"));
}

TEST(GoogleDocsRows, TheQuestionOutlivesALoadThatRebuildsTheRow) {
    GoogleDocsPage docs;
    docs.service.list(kOneDocument);
    docs.state().loadGoogleDocsDocuments();
    docs.settle();
    docs.button("googleDocsDisconnect").click();
    QPointer<QMessageBox> box = docs.confirmation();
    ASSERT_NE(box, nullptr);

    // A poll and a data change while the writer reads the question.
    docs.state().loadGoogleDocsDocuments();
    docs.state().refresh();
    docs.settle();
    ASSERT_FALSE(box.isNull()) << "the question closed unanswered";
    EXPECT_TRUE(box->isVisible());
    docs.button("googleDocsDisconnect").click();
    EXPECT_EQ(docs.confirmation(), box.data()) << "one question at a time";

    box->findChild<QPushButton*>(QStringLiteral("confirmDisconnect"))->click();
    nextTurns();
    docs.settle();
    EXPECT_EQ(docs.service.disconnects(), 1);
    EXPECT_TRUE(docs.shows("googleDocsConnectButton"));
}

TEST(GoogleDocsRows, AnEmptyReportBringsBackTheConnectRowWithTheLastCode) {
    GoogleDocsPage docs;
    docs.service.list(kOneDocument);
    docs.state().loadGoogleDocsDocuments();
    docs.settle();
    docs.state().requestGoogleDocsPairing();
    docs.settle();
    ASSERT_TRUE(docs.shows("googleDocsApplication"));

    docs.service.list(R"({"documents":[]})");
    docs.state().loadGoogleDocsDocuments();
    docs.settle();
    EXPECT_FALSE(docs.shows("googleDocsApplication"));
    EXPECT_EQ(visibleTexts(docs.card(), QStringLiteral("googleDocsCode")), QStringList{"CODE-1"});
}

// The row's switch is the writer's: after either way of losing the documents the connect row
// returns whatever it says, and the row comes back with it as it was.
TEST(GoogleDocsRows, TheConnectRowReturnsWhateverTheSwitchAndTheSwitchComesBack) {
    for (const GoogleDocsLossCase& c : kGoogleDocsLossCases) {
        SCOPED_TRACE(c.name);
        GoogleDocsPage docs;
        docs.service.list(kOneDocument);
        docs.state().loadGoogleDocsDocuments();
        docs.settle();
        ASSERT_TRUE(docs.shows("googleDocsApplication"));
        if (!c.switchedOn) {
            docs.button("googleDocsEnabled").click();
            docs.settle();
        }
        ASSERT_EQ(docs.button("googleDocsEnabled").isChecked(), c.switchedOn);

        docs.service.list(R"({"documents":[]})");
        if (c.loss == GoogleDocsLoss::disconnect) {
            docs.button("googleDocsDisconnect").click();
            QMessageBox* box = docs.confirmation();
            ASSERT_NE(box, nullptr);
            box->findChild<QPushButton*>(QStringLiteral("confirmDisconnect"))->click();
            nextTurns();
        } else {
            docs.state().loadGoogleDocsDocuments();
        }
        docs.settle();
        EXPECT_FALSE(docs.shows("googleDocsApplication"));
        EXPECT_TRUE(docs.shows("googleDocsConnectButton"));
        if (!c.switchedOn && c.loss == GoogleDocsLoss::disconnect) {
            saveLightAndDark(*docs.card().parentWidget(),
                             QStringLiteral("settings-google-docs-disconnected-switched-off"),
                             QSize());
        }

        docs.service.list(kOneDocument);
        docs.state().loadGoogleDocsDocuments();
        docs.settle();
        ASSERT_TRUE(docs.shows("googleDocsApplication"));
        EXPECT_FALSE(docs.shows("googleDocsConnect"));
        EXPECT_EQ(docs.button("googleDocsEnabled").isChecked(), c.switchedOn);
    }
}

}  // namespace
}  // namespace lexmoor::testing
