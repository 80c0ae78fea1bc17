#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tracking/TrackingEngineHarness.h"

namespace lexmoor {
namespace {

using testing::EngineHarness;
using testing::kBrowser;
using testing::kOwnApplication;
using testing::kPages;
using testing::kTerminal;
using testing::kWord;
using Calls = std::vector<std::string>;
using Events = std::vector<ActivityEventType>;

constexpr const char* kCalculator = "org.gnome.Calculator";

std::string appID(const std::string& bundleIdentifier) {
    return "app-" + bundleIdentifier;
}

TEST(TrackingEngineFocus, WhichApplicationsAreTracked) {
    const struct {
        const char* name;
        TrackingMode mode;
        std::vector<std::string> selected;
        bool startTrackingAtLaunch;
        std::optional<std::string> front;
        bool tracked;
    } cases[] = {
        {"Word, filtered, empty selection", TrackingMode::automaticFiltered, {}, true, kWord, true},
        {"Word, filtered, Pages selected",
         TrackingMode::automaticFiltered,
         {appID(kPages)},
         true,
         kWord,
         false},
        {"Pages, filtered, Pages selected",
         TrackingMode::automaticFiltered,
         {appID(kPages)},
         true,
         kPages,
         true},
        {"our own application, automatic",
         TrackingMode::automatic,
         {},
         true,
         kOwnApplication,
         false},
        {"an unknown application, automatic", TrackingMode::automatic, {}, true, kTerminal, false},
        {"a disabled application", TrackingMode::automatic, {}, true, kCalculator, false},
        {"no bundle identifier", TrackingMode::automatic, {}, true, std::nullopt, false},
        {"automatic, not at launch, no session", TrackingMode::automatic, {}, false, kWord, false},
        {"manual, not at launch, no session, selected",
         TrackingMode::manual,
         {appID(kWord)},
         false,
         kWord,
         true},
        {"manual, not selected", TrackingMode::manual, {appID(kPages)}, true, kWord, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        // Known, and so tracked but for being its own or disabled.
        harness.addApplication(kOwnApplication, AdapterType::generic);
        harness.addApplication(kCalculator, AdapterType::generic, false);
        harness.changeSettings([&](UserSettings& settings) {
            settings.trackingMode = c.mode;
            settings.selectedApplicationIDs = c.selected;
            settings.startTrackingAtLaunch = c.startTrackingAtLaunch;
        });
        const auto engine = harness.started();
        harness.bringToFront(c.front);

        const TrackingSnapshot snapshot = engine->snapshot();
        EXPECT_EQ(snapshot.currentApplicationID.has_value(), c.tracked);
        if (c.tracked) {
            EXPECT_EQ(snapshot.currentApplicationID, appID(*c.front));
        }
        // A frontmost change never records an application.
        EXPECT_EQ(WritingApplicationRepository(harness.store).count(), 5);
    }
}

TEST(TrackingEngineFocus, FocusAndUnfocusEventsFollowTheMachinesApplication) {
    const auto F = ActivityEventType::applicationFocused;
    const auto U = ActivityEventType::applicationUnfocused;
    const struct {
        const char* name;
        TrackingMode mode;
        std::vector<std::string> fronts;
        Events events;
    } cases[] = {
        {"Word then Pages", TrackingMode::automaticFiltered, {kWord, kPages}, {F, F}},
        {"Word then a terminal", TrackingMode::automaticFiltered, {kWord, kTerminal}, {F, U}},
        {"Word twice", TrackingMode::automaticFiltered, {kWord, kWord}, {F}},
        {"Word, away and back, filtered: the session only paused",
         TrackingMode::automaticFiltered,
         {kWord, kTerminal, kWord},
         {F, U}},
        {"Word, away and back, automatic: the session ended",
         TrackingMode::automatic,
         {kWord, kTerminal, kWord},
         {F, U, F}},
        {"Word, then two other applications",
         TrackingMode::automaticFiltered,
         {kWord, kTerminal, kCalculator},
         {F, U, U}},
        {"only other applications", TrackingMode::automaticFiltered, {kTerminal, kCalculator}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        harness.changeSettings([&](UserSettings& settings) { settings.trackingMode = c.mode; });
        harness.started();
        for (const auto& front : c.fronts) {
            harness.queue->advance(1);
            harness.bringToFront(front);
        }
        Events focus;
        for (const ActivityEventType type : harness.eventsAfterStop()) {
            if (type == F || type == U) {
                focus.push_back(type);
            }
        }
        EXPECT_EQ(focus, c.events);
    }
}

TEST(TrackingEngineFocus, LeavingWordCapturesItsCountAndKeepsItsDocument) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.showDocument(kWord, ActiveDocumentInfo{.displayName = "Draft",
                                                   .filePath = "/home/writer/Draft.docx",
                                                   .wordCount = 1'000});
    const auto engine = harness.startedWithInFront(kWord);
    const std::string id = *engine->snapshot().currentSessionID;
    harness.adapters->documents[kWord]->document->wordCount = 1'020;
    harness.queue->advance(1);

    harness.bringToFront(kTerminal);

    const TrackingSnapshot snapshot = engine->snapshot();
    EXPECT_EQ(snapshot.state, SessionState::paused);
    EXPECT_EQ(snapshot.currentApplicationID, std::nullopt);
    EXPECT_EQ(snapshot.currentDocumentName, "Draft");
    EXPECT_EQ(snapshot.currentSessionNetWords, 20);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change"}));
    engine->stopSession();
    EXPECT_EQ(SessionRepository(harness.store).find(id)->endingWordCount, 1'020);
}

TEST(TrackingEngineFocus, ADocumentIsFoundOrCreatedAsItsIdentityAllows) {
    const Date seen = testing::utc(2026, 3, 1);
    const struct {
        const char* name;
        Document stored;
        ActiveDocumentInfo reported;
        bool sameDocument;
        Document expected;  // id and dates not compared
    } cases[] = {
        {"found by path, gains the stable identifier",
         {.id = "d", .displayName = "Draft", .filePath = "/a/Draft.docx", .createdAt = seen},
         {.displayName = "Draft", .stableIdentifier = "word:7", .filePath = "/a/Draft.docx"},
         true,
         {.displayName = "Draft", .stableIdentifier = "word:7", .filePath = "/a/Draft.docx"}},
        {"found by path, keeps its own stable identifier",
         {.id = "d", .displayName = "Draft", .stableIdentifier = "word:1", .filePath = "/a/D.docx"},
         {.displayName = "Draft", .stableIdentifier = "word:2", .filePath = "/a/D.docx"},
         true,
         {.displayName = "Draft", .stableIdentifier = "word:1", .filePath = "/a/D.docx"}},
        {"found by path under another name, takes the reported name",
         {.id = "d", .displayName = "Old title", .filePath = "/a/Draft.docx"},
         {.displayName = "New title", .filePath = "/a/Draft.docx"},
         true,
         {.displayName = "New title", .filePath = "/a/Draft.docx"}},
        {"same name in another folder: another document",
         {.id = "d", .displayName = "Chapter 1", .filePath = "/book-a/Chapter 1.docx"},
         {.displayName = "Chapter 1", .filePath = "/book-b/Chapter 1.docx"},
         false,
         {.displayName = "Chapter 1", .filePath = "/book-b/Chapter 1.docx"}},
        {"same name, stored without a path: found and gains the path",
         {.id = "d", .displayName = "Notes"},
         {.displayName = "Notes", .filePath = "/a/Notes.docx"},
         true,
         {.displayName = "Notes", .filePath = "/a/Notes.docx"}},
        {"same name, two online documents: two documents",
         {.id = "d", .displayName = "Untitled document", .stableIdentifier = "google-docs:1"},
         {.displayName = "Untitled document", .stableIdentifier = "google-docs:2"},
         false,
         {.displayName = "Untitled document", .stableIdentifier = "google-docs:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        Document stored = c.stored;
        stored.applicationID = appID(kWord);
        DocumentRepository(harness.store).insert(stored);
        harness.showDocument(kWord, c.reported);
        const auto engine = harness.startedWithInFront(kWord);

        const auto documents = DocumentRepository(harness.store).all();
        ASSERT_EQ(documents.size(), c.sameDocument ? 1u : 2u);
        const Document& current = documents.front();  // most recently seen first
        EXPECT_EQ(current.id == "d", c.sameDocument);
        EXPECT_EQ(current.displayName, c.expected.displayName);
        EXPECT_EQ(current.filePath, c.expected.filePath);
        EXPECT_EQ(current.stableIdentifier, c.expected.stableIdentifier);
        EXPECT_EQ(current.applicationID, appID(kWord));
        EXPECT_EQ(current.lastSeenAt, harness.start);
        EXPECT_EQ(engine->snapshot().currentDocumentName, c.expected.displayName);
    }
}

TEST(TrackingEngineFocus, TheProposedProjectFillsOnlyAMissingOne) {
    const struct {
        const char* name;
        std::optional<std::string> storedProject;  // absent: a new document
        std::optional<std::string> proposed;
        std::optional<std::string> expected;
    } cases[] = {
        {"new document, proposed", std::nullopt, "novel", "novel"},
        {"new document, nothing proposed: the settings' project", std::nullopt, std::nullopt,
         "fallback"},
        {"known without a project", "", "novel", "novel"},
        {"an assigned project is kept", "essays", "novel", "essays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        for (const char* project : {"fallback", "novel", "essays"}) {
            harness.addProject(project);
        }
        harness.changeSettings(
            [](UserSettings& settings) { settings.currentProjectID = "fallback"; });
        if (c.storedProject) {
            DocumentRepository(harness.store)
                .insert(Document{.id = "d",
                                 .projectID = c.storedProject->empty()
                                                  ? std::nullopt
                                                  : std::optional<std::string>(*c.storedProject),
                                 .displayName = "Draft",
                                 .filePath = "/a/Draft.docx"});
        }
        if (c.proposed) {
            harness.resolver->projects["/a/Draft.docx"] = *c.proposed;
        }
        harness.showDocument(
            kWord, ActiveDocumentInfo{.displayName = "Draft", .filePath = "/a/Draft.docx"});
        const auto engine = harness.startedWithInFront(kWord);

        // Asked every time, with the path, the name and the application.
        ASSERT_EQ(harness.resolver->questions.size(), 1u);
        EXPECT_EQ(harness.resolver->questions[0],
                  (fakes::FakeProjectResolver::Question{"/a/Draft.docx", "Draft", appID(kWord)}));
        const auto documents = DocumentRepository(harness.store).all();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_EQ(documents[0].projectID, c.expected);
        // An automatic session is booked to its document's project.
        EXPECT_EQ(engine->snapshot().currentProjectID, c.expected);
    }
}

TEST(TrackingEngineFocus, AManualSessionKeepsItsProjectAcrossDocuments) {
    const struct {
        const char* name;
        bool manual;
        std::vector<std::optional<std::string>> projectAfterEachDocument;
    } cases[] = {
        {"automatic: each document's project, else the settings'",
         false,
         {"novel", "fallback", "essays"}},
        {"manual: the project it was started with", true, {"sprint", "sprint", "sprint"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        for (const char* project : {"fallback", "novel", "essays", "sprint"}) {
            harness.addProject(project);
        }
        harness.changeSettings(
            [](UserSettings& settings) { settings.currentProjectID = "fallback"; });
        harness.resolver->projects = {{"/a/One.docx", "novel"}, {"/a/Three.docx", "essays"}};
        harness.showDocument(kWord,
                             ActiveDocumentInfo{.displayName = "One", .filePath = "/a/One.docx"});
        harness.frontmost->front = EngineHarness::application(kWord);
        const auto engine =
            c.manual ? harness.startedWithManualSession("sprint") : harness.started();
        // Only the resolver's answer sets a project; the second file has none proposed, and
        // new documents take the settings' project.
        harness.resolver->projects.erase("/a/One.docx");
        std::vector<std::optional<std::string>> projects{engine->snapshot().currentProjectID};
        for (const char* file : {"Two", "Three"}) {
            harness.showDocument(
                kWord, ActiveDocumentInfo{.displayName = file,
                                          .filePath = std::string("/a/") + file + ".docx"});
            harness.bringToFront(kWord);
            projects.push_back(engine->snapshot().currentProjectID);
        }
        EXPECT_EQ(projects, c.projectAfterEachDocument);
    }
}

TEST(TrackingEngineFocus, SettingTheCurrentProjectToNoneClearsTheSessionsAndTheDocuments) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.addProject("novel");
    harness.resolver->projects["/a/Draft.docx"] = "novel";
    harness.showDocument(kWord,
                         ActiveDocumentInfo{.displayName = "Draft", .filePath = "/a/Draft.docx"});
    const auto engine = harness.startedWithInFront(kWord);
    const std::string id = *engine->snapshot().currentSessionID;
    ASSERT_EQ(engine->snapshot().currentProjectID, "novel");

    engine->setCurrentProject(std::nullopt);

    EXPECT_EQ(engine->snapshot().currentProjectID, std::nullopt);
    EXPECT_EQ(DocumentRepository(harness.store).all().at(0).projectID, std::nullopt);
    EXPECT_EQ(SessionRepository(harness.store).find(id)->projectID, std::nullopt);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
}

TEST(TrackingEngineFocus, AManualStartEndsTheOpenAutomaticSession) {
    const struct {
        const char* name;
        std::int64_t countBeforeTheStart;
        bool automaticKept;  // the automatic session changed words, or else it was too short
    } cases[] = {
        {"words written: kept", 1'040, true},
        {"two minutes, nothing written: dropped", 1'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        harness.changeSettings(
            [](UserSettings& settings) { settings.trackingMode = TrackingMode::automatic; });
        harness.showDocument(
            kWord, ActiveDocumentInfo{
                       .displayName = "Draft", .filePath = "/a/Draft.docx", .wordCount = 1'000});
        const auto engine = harness.startedWithInFront(kWord);
        const std::string automatic = *engine->snapshot().currentSessionID;
        const SessionRepository sessions(harness.store);
        ASSERT_TRUE(sessions.find(automatic));  // stored when it began
        harness.tick(0.5);
        harness.adapters->documents[kWord]->document->wordCount = c.countBeforeTheStart;
        harness.idle->seconds = 0.5;
        harness.queue->advance(118);
        harness.takeCalls();

        engine->startManualSession(std::nullopt, SessionType::editing, std::nullopt);

        const std::string manual = *engine->snapshot().currentSessionID;
        EXPECT_NE(manual, automatic);
        EXPECT_EQ(engine->snapshot().state, SessionState::active);
        const auto ended = sessions.find(automatic);
        EXPECT_EQ(ended.has_value(), c.automaticKept);
        if (ended) {
            // Its last count was read before it ended.
            EXPECT_EQ(ended->endingWordCount, c.countBeforeTheStart);
            EXPECT_EQ(ended->netWordChange, c.countBeforeTheStart - 1'000);
            EXPECT_EQ(ended->endedAt, harness.start + 120);
        }
        const auto opened = sessions.find(manual);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isOpen());
        EXPECT_EQ(opened->applicationID, appID(kWord));
        EXPECT_EQ(opened->startingWordCount, c.countBeforeTheStart);
        EXPECT_EQ(sessions.openSessions().size(), 1u);
        EXPECT_EQ(harness.takeCalls(), c.automaticKept ? (Calls{"sessionEnded", "change", "data"})
                                                       : (Calls{"change", "data"}));
    }
}

// The editor's window going away leaves the desktop, no window or one of this application's
// panels in front: each stops focus and active time as another application would, and the
// session stays open until it is stopped.
TEST(TrackingEngineFocus, NothingTrackedInFrontStopsTheClocksAsAnotherApplicationDoes) {
    const struct {
        const char* name;
        std::optional<std::string> front;
    } cases[] = {
        {"another application", kTerminal},
        {"no window", std::nullopt},
        {"this application's own window", kOwnApplication},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        harness.changeSettings(
            [](UserSettings& settings) { settings.trackingMode = TrackingMode::manual; });
        harness.frontmost->front = EngineHarness::application(kWord);
        const auto engine = harness.startedWithManualSession();
        const std::string id = *engine->snapshot().currentSessionID;
        harness.tick(0, 8);  // typing in the editor

        harness.bringToFront(c.front);
        EXPECT_EQ(engine->snapshot().state, SessionState::paused);
        harness.tick(0, 20);  // input elsewhere counts for nothing
        EXPECT_EQ(engine->snapshot().currentSessionID, id);
        engine->stopSession();

        const std::optional<Session> stored = SessionRepository(harness.store).find(id);
        ASSERT_TRUE(stored);
        EXPECT_DOUBLE_EQ(stored->duration(), 28.0);
        EXPECT_DOUBLE_EQ(stored->focusSeconds, 8.0);
        EXPECT_DOUBLE_EQ(stored->activeSeconds, 8.0);
    }
}

}  // namespace
}  // namespace lexmoor
