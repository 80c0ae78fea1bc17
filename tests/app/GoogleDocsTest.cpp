#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/support/GoogleDocsLosses.h"
#include "community/ISO8601.h"
#include "shell/GoogleDocsApplication.h"
#include "shell/UrlOpener.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

constexpr const char* kGoogleDocsApplication =
    "SELECT id, enabled, configuration FROM writing_applications WHERE bundle_identifier = "
    "'com.quorvane.google-docs'";

struct Report {
    std::string documentID;
    std::int64_t words = 100;
    std::optional<std::string> reportedAt;
    bool focused = true;
    std::int64_t focusedWords = 0;
    std::optional<std::string> focusedStartedAt = std::nullopt;
};

std::string documentsReply(const std::vector<Report>& reports) {
    std::string body = R"({"documents":[)";
    for (const Report& report : reports) {
        if (body.back() == '}') {
            body += ',';
        }
        body += R"({"id":"rec-)" + report.documentID + R"(","document_id":")" + report.documentID +
                R"(","name":"Chapter","word_count":)" + std::to_string(report.words) +
                R"(,"focused":)" + (report.focused ? "true" : "false") +
                R"(,"focused_word_count":)" + std::to_string(report.focusedWords);
        if (report.focusedStartedAt) {
            body += R"(,"focused_started_at":")" + *report.focusedStartedAt + '"';
        }
        if (report.reportedAt) {
            body += R"(,"reported_at":")" + *report.reportedAt + '"';
        }
        body += '}';
    }
    return body + "]}";
}

// The service's account and Google Docs endpoints, answered from what the test sets. A held
// list request waits until released, to stand for a reply still on its way.
class GoogleDocsService {
  public:
    void list(const std::vector<Report>& reports) {
        std::lock_guard lock(mutex_);
        documents_ = documentsReply(reports);
    }
    void setDown(bool down) {
        std::lock_guard lock(mutex_);
        down_ = down;
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    std::shared_ptr<ScriptedTransport> transport() {
        return std::make_shared<ScriptedTransport>(
            [this](const HTTPRequest& request) { return answer(request); });
    }

  private:
    ScriptedTransport::Answer answer(const HTTPRequest& request) {
        std::unique_lock lock(mutex_);
        if (request.url.ends_with("/v1/me")) {
            return AppStateHarness::meReply("acct-1");
        }
        if (down_) {
            return std::string("the service cannot be reached");
        }
        if (request.url.ends_with("/v1/integrations/google-docs/pairing")) {
            return HTTPResponse{200, R"({"code":"KX7-42","expires_at":"2026-05-28T21:00:00Z"})"};
        }
        if (request.url.ends_with("/v1/integrations/google-docs")) {
            if (request.method == "DELETE") {
                return HTTPResponse{204, ""};
            }
            released_.wait(lock, [this] { return !held_; });
            return HTTPResponse{200, documents_};
        }
        return HTTPResponse{404, "{}"};
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::string documents_ = R"({"documents":[]})";  // all guarded by mutex_
    bool down_ = false;
    bool held_ = false;
};

// Signed in as acct-1 with a stored token, its scope active, over the service above.
struct GoogleDocsHarness {
    explicit GoogleDocsHarness(bool start = true) {
        harness.accountTransport = service.transport();
        harness.secrets->set("stored-token", AccountService::kTokenKey);
        auto environment = harness.makeEnvironment();
        environment.makeIdleProvider = [this] { return idle; };
        harness.state = std::make_unique<AppState>(std::move(environment));
        if (start) {
            state().start();
            harness.settle();
        }
    }

    AppState& state() { return *harness.state; }
    // A new run over the same files, signed in with the same token.
    void restart() {
        harness.state->shutdown();
        harness.settle();
        harness.state.reset();
        harness.main->runAll();
        auto environment = harness.makeEnvironment();
        environment.makeIdleProvider = [this] { return idle; };
        harness.state = std::make_unique<AppState>(std::move(environment));
        state().start();
        harness.settle();
    }
    void poll() {
        state().loadGoogleDocsDocuments();
        harness.settle();
    }
    std::size_t listRequests() {
        return harness.requestsTo(*harness.accountTransport, "/v1/integrations/google-docs").size();
    }
    Database& database() { return *state().container().database(); }
    // The documents handed to the engine, in the order their samples were stored.
    std::vector<std::string> handedOver() {
        std::vector<std::string> documents;
        for (const Row& row :
             database().query("SELECT d.stable_identifier AS document FROM word_count_snapshots s "
                              "JOIN documents d ON d.id = s.document_id ORDER BY s.rowid")) {
            documents.push_back(row.string("document").value_or("?"));
        }
        return documents;
    }
    std::optional<Row> application() { return database().queryOne(kGoogleDocsApplication); }
    std::int64_t count(const std::string& sql) {
        return database().scalar(sql)->int64Value().value_or(-1);
    }

    GoogleDocsService service;
    std::shared_ptr<fakes::FakeSystemIdleProvider> idle =
        std::make_shared<fakes::FakeSystemIdleProvider>();
    AppStateHarness harness;
};

std::string at(double secondsFromStart) {
    return ISO8601::string(Date(AppStateHarness::kStart + secondsFromStart));
}

TEST(AppStateGoogleDocs, OnlyNewReportsReachTheEngineOnceOldestInstantFirst) {
    GoogleDocsHarness docs;
    ASSERT_TRUE(docs.state().accountState().isSignedIn());
    int published = 0;
    QObject::connect(&docs.state(), &AppState::googleDocsDocumentsChanged, [&] { ++published; });

    docs.service.list({{"a", 500, "2025-03-01T09:00:00Z"}, {"b", 200, "2025-03-01T09:00:00Z"}});
    docs.poll();
    EXPECT_EQ(docs.state().googleDocsDocuments().size(), 2u);
    EXPECT_TRUE(docs.state().googleDocsConnected());
    EXPECT_TRUE(docs.handedOver().empty()) << "reports older than the first poll were counted";
    docs.poll();
    EXPECT_TRUE(docs.handedOver().empty());
    EXPECT_EQ(published, 1) << "an identical list was published again";

    // Text order would put ".5Z" before "Z" and the +01:00 report last.
    docs.service.list({{"a", 500, "2025-03-01T09:00:00Z"},
                       {"c", 300, "2025-03-01T10:00:00.5Z"},
                       {"d", 400, "2025-03-01T10:00:00Z"},
                       {"e", 600, "2025-03-01T10:30:00+01:00"},
                       {"f", 700, std::nullopt}});
    docs.poll();
    const std::vector<std::string> order{"google-docs:e", "google-docs:d", "google-docs:c"};
    EXPECT_EQ(docs.handedOver(), order);

    // Handed over again, the reports would open a new session after this stop.
    docs.harness.engine().stopSession();
    docs.harness.settle();
    docs.poll();
    EXPECT_EQ(docs.handedOver(), order);
    EXPECT_FALSE(docs.harness.engine().snapshot().isSessionOpen());
}

struct ReportCase {
    const char* name;
    Report report;
    // The open session's net words after the report; absent when none is open.
    std::optional<std::int64_t> netWords;
};

TEST(AppStateGoogleDocs, ZeroCountsAndFocusBaselinesFollowTheFloor) {
    // The floor is the first successful poll's time, the harness's start.
    const ReportCase cases[] = {
        {"focused, 0 words: remembered only", {"a", 0, at(60), true}, std::nullopt},
        {"focus begun after the floor: its baseline", {"a", 150, at(60), true, 100, at(30)}, 50},
        {"focus begun before the floor: no baseline", {"a", 150, at(60), true, 100, at(-30)}, 0},
        {"unparsable focus start: no baseline", {"a", 150, at(60), true, 100, "yesterday"}, 0},
    };
    for (const ReportCase& test : cases) {
        SCOPED_TRACE(test.name);
        GoogleDocsHarness docs;
        docs.service.list({{"a", 90, at(-600)}});
        docs.poll();
        docs.service.list({test.report});
        docs.poll();
        const TrackingSnapshot snapshot = docs.harness.engine().snapshot();
        EXPECT_EQ(snapshot.isSessionOpen(), test.netWords.has_value());
        if (test.netWords) {
            EXPECT_EQ(snapshot.currentSessionNetWords, test.netWords);
        }
    }

    // Unfocused with 0 words is handed over: the engine takes the document out of focus.
    GoogleDocsHarness docs;
    docs.service.list({{"a", 90, at(-600)}});
    docs.poll();
    docs.service.list({{"a", 150, at(60), true, 100, at(30)}});
    docs.poll();
    ASSERT_TRUE(docs.harness.engine().snapshot().currentApplicationID.has_value());
    docs.service.list({{"a", 0, at(70), false}});
    docs.poll();
    EXPECT_FALSE(docs.harness.engine().snapshot().currentApplicationID.has_value());
}

TEST(AppStateGoogleDocs, AnEmptyListSwitchesTheOneRowOffAndKeepsWhatNamesIt) {
    GoogleDocsHarness docs;
    docs.service.list({{"a", 100, at(-600)}});
    docs.poll();
    const std::optional<Row> inserted = docs.application();
    ASSERT_TRUE(inserted.has_value());
    const std::string id = *inserted->string("id");
    EXPECT_EQ(inserted->int64("enabled"), 1);

    // One stored session, one open, both under the Google Docs application.
    docs.service.list({{"a", 120, at(10)}});
    docs.poll();
    docs.harness.queue->advance(240);
    docs.service.list({{"a", 400, at(250)}});
    docs.poll();
    // Out of focus and stopped, so the next focused report opens a new session.
    docs.service.list({{"a", 400, at(255), false}});
    docs.poll();
    docs.harness.engine().stopSession();
    docs.harness.settle();
    docs.service.list({{"a", 450, at(260)}});
    docs.poll();
    ASSERT_TRUE(docs.harness.engine().snapshot().isSessionOpen());
    const std::string open = *docs.harness.engine().snapshot().currentSessionID;
    const std::string byApplication =
        "SELECT COUNT(*) FROM sessions WHERE application_id = '" + id + "'";
    ASSERT_EQ(docs.count(byApplication), 2);

    docs.service.list({});
    docs.poll();
    EXPECT_FALSE(docs.state().googleDocsConnected());
    std::optional<Row> row = docs.application();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->string("id"), id);
    EXPECT_EQ(row->int64("enabled"), 0);
    EXPECT_EQ(row->string("configuration"), R"({"disconnected":"true"})");
    EXPECT_EQ(docs.count(byApplication), 2);
    EXPECT_EQ(docs.count("SELECT COUNT(*) FROM documents WHERE application_id IS NULL"), 0);

    // The open session's next checkpoint is still taken.
    const std::string focusSeconds =
        "SELECT CAST(focus_seconds AS INTEGER) FROM sessions WHERE id = '" + open + "'";
    const std::int64_t before = docs.count(focusSeconds);
    docs.harness.queue->advance(TrackingEngine::kCheckpointInterval + 1);
    docs.harness.settle();
    EXPECT_GT(docs.count(focusSeconds), before);
    EXPECT_EQ(docs.count(byApplication), 2);

    docs.service.list({{"a", 460, at(400)}});
    docs.poll();
    row = docs.application();
    EXPECT_EQ(row->string("id"), id);
    EXPECT_EQ(row->int64("enabled"), 1);
    EXPECT_EQ(row->string("configuration"), "{}");
}

// Whatever the writer's switch says, the row is marked so the connect row comes back; the
// switch is given back as it was when documents are reported again, also after a restart.
TEST(AppStateGoogleDocs, ADisconnectedRowIsMarkedWhateverItsSwitchAndGetsTheSwitchBack) {
    for (const GoogleDocsLossCase& c : kGoogleDocsLossCases) {
        SCOPED_TRACE(c.name);
        GoogleDocsHarness docs;
        docs.service.list({{"a", 100, at(-600)}});
        docs.poll();
        ASSERT_TRUE(docs.application().has_value());
        const std::string id = *docs.application()->string("id");
        const auto stored = [&docs, &id] {
            return *docs.state().container().applicationRepository().find(id);
        };
        WritingApplication own = stored();
        own.enabled = c.switchedOn;
        docs.state().container().applicationRepository().update(own);
        // A report while connected leaves the writer's switch alone.
        docs.service.list({{"a", 110, at(20)}});
        docs.poll();
        EXPECT_EQ(stored().enabled, c.switchedOn);

        docs.service.list({});
        if (c.loss == GoogleDocsLoss::disconnect) {
            docs.state().disconnectGoogleDocs();
            docs.harness.settle();
        } else {
            docs.poll();
        }
        EXPECT_FALSE(docs.state().googleDocsConnected());
        EXPECT_TRUE(app::isDisconnectedGoogleDocs(stored()));
        // Nothing tracks a disconnected add-on.
        EXPECT_FALSE(stored().enabled);

        // The start-up poll finds nothing again: still marked, the writer's switch still noted.
        docs.restart();
        EXPECT_TRUE(app::isDisconnectedGoogleDocs(stored()));
        EXPECT_FALSE(stored().enabled);

        docs.service.list({{"a", 120, at(40)}});
        docs.poll();
        EXPECT_TRUE(docs.state().googleDocsConnected());
        EXPECT_FALSE(app::isDisconnectedGoogleDocs(stored()));
        EXPECT_EQ(stored().enabled, c.switchedOn);
        EXPECT_EQ(docs.application()->string("configuration"), "{}");
        EXPECT_EQ(docs.count("SELECT COUNT(*) FROM writing_applications WHERE bundle_identifier "
                             "= 'com.quorvane.google-docs'"),
                  1);
    }
}

TEST(AppStateGoogleDocs, AnotherAccountStartsFromWhatItFindsAndOldRepliesAreDropped) {
    GoogleDocsHarness docs;
    docs.service.list({{"a", 100, at(-600)}});
    docs.poll();

    // A's poll is answered only after the switch to B, with a report A would have counted.
    docs.service.list({{"a", 150, at(10)}, {"b", 900, at(-900)}});
    docs.service.hold();
    docs.state().loadGoogleDocsDocuments();
    docs.state().activateDataScope("acct-2");
    docs.service.release();
    docs.harness.settle();
    EXPECT_TRUE(docs.state().googleDocsDocuments().empty());
    EXPECT_TRUE(docs.handedOver().empty());

    // B's first poll finds reports older than B: recorded, not counted.
    docs.poll();
    EXPECT_TRUE(docs.handedOver().empty());
    docs.service.list({{"a", 150, at(10)}, {"b", 950, at(20)}});
    docs.poll();
    EXPECT_EQ(docs.handedOver(), std::vector<std::string>{"google-docs:b"});
}

TEST(AppStateGoogleDocs,
     SigningOutForgetsWithoutARequestAndOnlyADisconnectTheServiceTookForgetsEverything) {
    {
        GoogleDocsHarness docs;
        docs.service.list({{"a", 100, at(-600)}});
        docs.poll();
        ASSERT_TRUE(docs.state().googleDocsConnected());
        docs.state().accountService().signOut();
        docs.harness.settle();
        ASSERT_FALSE(docs.state().accountState().isSignedIn());
        const std::size_t requests = docs.listRequests();
        docs.poll();
        EXPECT_EQ(docs.listRequests(), requests);
        EXPECT_TRUE(docs.state().googleDocsDocuments().empty());
        EXPECT_FALSE(docs.state().googleDocsConnected());
        EXPECT_EQ(docs.harness.countIn("acct-1",
                                       "SELECT enabled FROM writing_applications WHERE "
                                       "bundle_identifier = 'com.quorvane.google-docs'"),
                  1);
        docs.state().requestGoogleDocsPairing();
        docs.harness.settle();
        EXPECT_FALSE(docs.state().googleDocsPairingCode().has_value());
    }

    GoogleDocsHarness docs;
    docs.service.list({{"a", 100, at(-600)}});
    docs.poll();
    docs.state().requestGoogleDocsPairing();
    docs.harness.settle();
    EXPECT_EQ(docs.state().googleDocsPairingCode(), "KX7-42");
    // A refused disconnect changes nothing (the service still holds the pairing) and says so.
    docs.service.setDown(true);
    docs.state().disconnectGoogleDocs();
    docs.harness.settle();
    EXPECT_EQ(docs.state().googleDocsDocuments().size(), 1u);
    EXPECT_EQ(docs.state().googleDocsPairingCode(), "KX7-42");
    EXPECT_TRUE(docs.state().googleDocsConnected());
    EXPECT_EQ(docs.application()->int64("enabled"), 1);
    ASSERT_TRUE(docs.state().alertMessage().has_value());
    EXPECT_TRUE(docs.state().alertMessage()->starts_with("Google Docs could not be disconnected."))
        << *docs.state().alertMessage();

    docs.state().setAlertMessage(std::nullopt);
    docs.service.setDown(false);
    docs.state().disconnectGoogleDocs();
    docs.harness.settle();
    EXPECT_TRUE(docs.state().googleDocsDocuments().empty());
    EXPECT_FALSE(docs.state().googleDocsPairingCode().has_value());
    EXPECT_FALSE(docs.state().googleDocsConnected());
    EXPECT_EQ(docs.application()->int64("enabled"), 0);
    EXPECT_FALSE(docs.state().alertMessage().has_value());

    // The map went too: the next poll only records what it finds, then switches the row on.
    docs.service.list({{"a", 180, at(30)}});
    docs.poll();
    EXPECT_TRUE(docs.handedOver().empty());
    EXPECT_EQ(docs.application()->int64("enabled"), 1);
}

TEST(AppStateGoogleDocs, PollsFollowTheBrowserThePauseAndStopAtShutdown) {
    GoogleDocsHarness docs;
    const FrontmostApplicationInfo firefox{.bundleIdentifier = "org.mozilla.firefox",
                                           .localizedName = "Firefox"};
    const FrontmostApplicationInfo terminal{.bundleIdentifier = "org.gnome.Terminal",
                                            .localizedName = "Terminal"};
    auto advance = [&](double seconds) {
        docs.harness.scheduler->advance(seconds);
        docs.harness.settle();
    };

    // Not connected: the loop stays quiet, a browser coming to the front still polls.
    docs.harness.ownFrontmost->front = firefox;
    advance(6);
    EXPECT_EQ(docs.listRequests(), 0u);
    docs.harness.ownFrontmost->bringToFront(firefox);
    docs.harness.settle();
    EXPECT_EQ(docs.listRequests(), 1u);

    // A pause in typing: one poll at once, one 4 s later.
    docs.idle->seconds = 0;
    docs.harness.queue->advance(TrackingEngine::kActivityPollInterval);
    docs.harness.settle();
    docs.idle->seconds = 10;
    docs.harness.queue->advance(TrackingEngine::kActivityPollInterval);
    docs.harness.settle();
    EXPECT_EQ(docs.listRequests(), 2u);
    advance(3.9);
    EXPECT_EQ(docs.listRequests(), 2u);
    advance(0.1);
    EXPECT_EQ(docs.listRequests(), 3u);

    // Connected: every 2 s while the browser is in front, none behind another application.
    docs.service.list({{"a", 100, at(-600)}});
    docs.poll();
    const std::size_t connected = docs.listRequests();
    advance(2);
    EXPECT_EQ(docs.listRequests(), connected + 1);
    advance(2);
    EXPECT_EQ(docs.listRequests(), connected + 2);
    docs.harness.ownFrontmost->bringToFront(terminal);
    advance(6);
    EXPECT_EQ(docs.listRequests(), connected + 2);

    docs.harness.ownFrontmost->front = firefox;
    docs.state().shutdown();
    advance(10);
    EXPECT_EQ(docs.listRequests(), connected + 2);
    EXPECT_EQ(docs.harness.scheduler->pendingCount(), 0u);
}

// An opener that answers only when told, as one that runs a helper program does.
class LateUrlOpener final : public app::UrlOpener {
  public:
    void openReporting(const std::string&, std::function<void(bool)> finished) override {
        pending.push_back(std::move(finished));
    }
    std::vector<std::function<void(bool)>> pending;
};

// Whether the browser started for "How to install" counts for the latest press only: an
// earlier press's late failure does not bring the address back after one that opened it.
TEST(AppStateGoogleDocs, OnlyTheLatestSetUpPressSaysWhetherTheBrowserStarted) {
    AppStateHarness harness;
    auto opener = std::make_shared<LateUrlOpener>();
    auto environment = harness.makeEnvironment();
    environment.urlOpener = opener;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    EXPECT_EQ(state.googleDocsSetupAddress(),
              std::optional<std::string>("https://service.example/google-docs"));

    EXPECT_TRUE(state.openGoogleDocsSetup()) << "not known yet";
    ASSERT_EQ(opener->pending.size(), 1u);
    opener->pending[0](false);
    EXPECT_TRUE(state.googleDocsSetupOpenFailed());

    state.openGoogleDocsSetup();
    state.openGoogleDocsSetup();
    ASSERT_EQ(opener->pending.size(), 3u);
    opener->pending[2](true);
    EXPECT_FALSE(state.googleDocsSetupOpenFailed());
    opener->pending[1](false);
    EXPECT_FALSE(state.googleDocsSetupOpenFailed());
}

}  // namespace
}  // namespace lexmoor::testing
