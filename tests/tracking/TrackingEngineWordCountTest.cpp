#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/TrackingEngineHarness.h"

namespace lexmoor {
namespace {

using testing::EngineHarness;
using testing::kBrowser;
using testing::kPages;
using testing::kTerminal;
using testing::kWord;
using Calls = std::vector<std::string>;

ActiveDocumentInfo file(const std::string& name, std::int64_t words) {
    return ActiveDocumentInfo{
        .displayName = name, .filePath = "/home/writer/" + name + ".docx", .wordCount = words};
}

ExternalWordCount report(const std::string& documentID, std::int64_t words, Date at,
                         bool focused = true) {
    return ExternalWordCount{.provider = "google-docs",
                             .documentID = documentID,
                             .displayName = "Doc " + documentID,
                             .wordCount = words,
                             .reportedAt = at,
                             .focused = focused};
}

// A typing tick, then a pause tick: the pause samples the document in front.
void typeThenPause(EngineHarness& harness) {
    harness.tick(0.5);
    harness.tick(3);
}

void setWords(EngineHarness& harness, const std::string& bundle, std::int64_t words) {
    harness.adapters->documents[bundle]->document->wordCount = words;
}

std::optional<std::int64_t> projectWords(EngineHarness& harness, const std::string& id) {
    const auto project = ProjectRepository(harness.store).find(id);
    return project ? std::optional<std::int64_t>(project->currentWordCount) : std::nullopt;
}

std::vector<WordCountSnapshot> samples(EngineHarness& harness) {
    std::vector<WordCountSnapshot> all = WordCountSnapshotRepository(harness.store).all();
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.timestamp < b.timestamp; });
    return all;
}

std::optional<Document> documentWithPath(EngineHarness& harness, const std::string& name) {
    return DocumentRepository(harness.store).findByFilePath("/home/writer/" + name + ".docx");
}

TEST(TrackingEngineWordCount, AnUnchangedCountWritesNothing) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.addProject("novel");
    harness.resolver->projects["/home/writer/Draft.docx"] = "novel";
    harness.showDocument(kWord, file("Draft", 1'000));
    const auto engine = harness.startedWithInFront(kWord);
    const std::string id = *engine->snapshot().currentSessionID;
    ASSERT_EQ(samples(harness).size(), 1u);

    setWords(harness, kWord, 1'010);
    typeThenPause(harness);
    EXPECT_EQ(samples(harness).size(), 2u);
    EXPECT_EQ(samples(harness).back().wordCount, 1'010);
    EXPECT_EQ(samples(harness).back().source, "word");
    EXPECT_EQ(projectWords(harness, "novel"), 1'010);
    EXPECT_EQ(SessionRepository(harness.store).find(id)->endingWordCount, 1'010);
    harness.takeCalls();

    typeThenPause(harness);
    EXPECT_EQ(samples(harness).size(), 2u);
    // The typing tick's change, and the pause without a data change.
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "inputPaused"}));
}

TEST(TrackingEngineWordCount, ASwitchOfDocumentsSumsEachDocumentsOwnChange) {
    const struct {
        const char* name;
        TrackingMode mode;
        std::function<void(EngineHarness&, TrackingEngine&)> write;
    } cases[] = {
        {"two documents of one application", TrackingMode::automaticFiltered,
         [](EngineHarness& harness, TrackingEngine&) {
             harness.showDocument(kWord, file("Short", 1'000));
             harness.bringToFront(kWord);
             setWords(harness, kWord, 1'100);
             typeThenPause(harness);
             harness.showDocument(kWord, file("Long", 50'000));
             typeThenPause(harness);
             setWords(harness, kWord, 50'010);
             typeThenPause(harness);
         }},
        {"Word, then Pages", TrackingMode::automaticFiltered,
         [](EngineHarness& harness, TrackingEngine&) {
             harness.showDocument(kWord, file("Short", 1'000));
             harness.showDocument(kPages, file("Long", 50'000));
             harness.bringToFront(kWord);
             setWords(harness, kWord, 1'100);
             typeThenPause(harness);
             harness.bringToFront(kPages);
             setWords(harness, kPages, 50'010);
             typeThenPause(harness);
         }},
        {"two online documents", TrackingMode::automatic,
         [](EngineHarness& harness, TrackingEngine& engine) {
             const Date now = harness.clock->now();
             engine.ingestExternalWordCount(report("short", 1'000, now));
             engine.ingestExternalWordCount(report("short", 1'100, now));
             engine.ingestExternalWordCount(report("long", 50'000, now));
             engine.ingestExternalWordCount(report("long", 50'010, now));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        harness.changeSettings([&](UserSettings& settings) { settings.trackingMode = c.mode; });
        const auto engine = harness.started();
        c.write(harness, *engine);

        ASSERT_TRUE(engine->snapshot().currentSessionID);
        const std::string id = *engine->snapshot().currentSessionID;
        EXPECT_EQ(engine->snapshot().currentSessionNetWords, 110);
        EXPECT_EQ(SessionRepository(harness.store).find(id)->netWordChange, 110);
        engine->endActiveSession();
        const auto stored = SessionRepository(harness.store).find(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->netWordChange, 110);
        EXPECT_EQ(stored->startingWordCount, 1'000);
        EXPECT_EQ(stored->endingWordCount, 50'010);
        EXPECT_EQ(DailyAggregateRepository(harness.store).find("2026-03-10")->netWords, 110);
    }
}

TEST(TrackingEngineWordCount, ASampleIsFiledUnderTheDocumentTheAdapterNames) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.addProject("first");
    harness.addProject("second");
    harness.resolver->projects = {{"/home/writer/One.docx", "first"},
                                  {"/home/writer/Two.docx", "second"}};
    harness.showDocument(kWord, file("One", 300));
    const auto engine = harness.startedWithInFront(kWord);

    // Another document of the same application: no frontmost report tells of it.
    harness.showDocument(kWord, file("Two", 800));
    typeThenPause(harness);

    const auto two = documentWithPath(harness, "Two");
    ASSERT_TRUE(two);
    const WordCountSnapshot last = samples(harness).back();
    EXPECT_EQ(last.wordCount, 800);
    EXPECT_EQ(last.documentID, two->id);
    EXPECT_EQ(last.projectID, "second");
    EXPECT_EQ(projectWords(harness, "second"), 800);
    EXPECT_EQ(projectWords(harness, "first"), 300);
    EXPECT_EQ(engine->snapshot().currentDocumentName, "Two");
    EXPECT_EQ(engine->snapshot().currentProjectID, "second");
}

TEST(TrackingEngineWordCount, AnOnlineReportUpdatesTheProjectOfItsOwnDocument) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.addProject("book");
    harness.addProject("online");
    harness.resolver->projects = {{"/home/writer/Draft.docx", "book"},
                                  {"google-docs:doc1", "online"}};
    harness.showDocument(kWord, file("Draft", 500));
    const auto engine = harness.startedWithInFront(kWord);
    harness.bringToFront(kTerminal);  // the Word session pauses; its document stays current
    ASSERT_EQ(projectWords(harness, "book"), 500);
    harness.takeCalls();

    engine->ingestExternalWordCount(report("doc1", 700, harness.clock->now()));

    const auto online =
        DocumentRepository(harness.store).findByStableIdentifier("google-docs:doc1");
    ASSERT_TRUE(online);
    EXPECT_EQ(online->projectID, "online");
    const WordCountSnapshot last = samples(harness).back();
    EXPECT_EQ(last.documentID, online->id);
    EXPECT_EQ(last.projectID, "online");
    EXPECT_EQ(last.source, "google-docs");
    EXPECT_EQ(projectWords(harness, "online"), 700);
    EXPECT_EQ(projectWords(harness, "book"), 500);
    const TrackingSnapshot snapshot = engine->snapshot();
    EXPECT_EQ(snapshot.currentApplicationName, "Google Docs");
    EXPECT_EQ(snapshot.currentDocumentName, "Doc doc1");
    EXPECT_TRUE(snapshot.hudEligible);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
}

TEST(TrackingEngineWordCount, AFocusedReportWithNothingTrackedInFrontBeginsASession) {
    EngineHarness harness;
    harness.changeSettings(
        [](UserSettings& settings) { settings.trackingMode = TrackingMode::automatic; });
    const auto engine = harness.startedWithInFront(kTerminal);
    harness.queue->advance(10);
    ExternalWordCount first = report("doc1", 700, harness.clock->now() - 3);
    first.baselineWordCount = 650;

    engine->ingestExternalWordCount(first);

    const auto application =
        WritingApplicationRepository(harness.store)
            .findByBundleIdentifier(std::string(AdapterRegistry::googleDocsBundleIdentifier));
    ASSERT_TRUE(application);
    EXPECT_EQ(application->adapterType, AdapterType::googleDocs);
    EXPECT_EQ(application->displayName, "Google Docs");
    ASSERT_TRUE(engine->snapshot().currentSessionID);
    const auto stored = SessionRepository(harness.store).find(*engine->snapshot().currentSessionID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->startedAt, harness.start + 7);
    EXPECT_EQ(stored->applicationID, application->id);
    EXPECT_EQ(stored->startingWordCount, 650);
    EXPECT_EQ(stored->endingWordCount, 700);
    EXPECT_EQ(stored->netWordChange, 50);
    EXPECT_EQ(engine->snapshot().state, SessionState::focused);
}

TEST(TrackingEngineWordCount, WhenAnOnlineReportIsTakenIn) {
    const struct {
        const char* name;
        std::function<void(EngineHarness&, TrackingEngine&)> before;
        bool focused;
        bool applied;
        Calls calls;
        std::optional<std::string> applicationAfter;  // the bundle current afterwards
    } cases[] = {
        {"Word in front: ignored",
         [](EngineHarness& harness, TrackingEngine&) { harness.bringToFront(kWord); },
         true,
         false,
         {},
         kWord},
        {"Word in front, unfocused: ignored",
         [](EngineHarness& harness, TrackingEngine&) { harness.bringToFront(kWord); },
         false,
         false,
         {},
         kWord},
        {"the same count twice",
         [](EngineHarness& harness, TrackingEngine& engine) {
             engine.ingestExternalWordCount(report("doc1", 700, harness.clock->now()));
         },
         true,
         false,
         {},
         std::string(AdapterRegistry::googleDocsBundleIdentifier)},
        {"unfocused while the online document is current",
         [](EngineHarness& harness, TrackingEngine& engine) {
             engine.ingestExternalWordCount(report("doc1", 650, harness.clock->now()));
         },
         false,
         false,
         {"change", "data"},
         std::nullopt},
        {"unfocused while the browser is current",
         [](EngineHarness& harness, TrackingEngine&) { harness.bringToFront(kBrowser); },
         false,
         false,
         {},
         kBrowser},
        {"manual mode, no session",
         [](EngineHarness& harness, TrackingEngine&) {
             harness.changeSettings(
                 [](UserSettings& settings) { settings.trackingMode = TrackingMode::manual; });
             harness.engine->reloadSettings();
         },
         true,
         false,
         {},
         std::nullopt},
        {"manual mode, a manual session open",
         [](EngineHarness& harness, TrackingEngine& engine) {
             harness.changeSettings(
                 [](UserSettings& settings) { settings.trackingMode = TrackingMode::manual; });
             engine.reloadSettings();
             engine.startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
         },
         true,
         true,
         {"change", "data"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.addWritingApplications();
        harness.showDocument(kWord, file("Draft", 100));
        const auto engine = harness.started();
        c.before(harness, *engine);
        harness.takeCalls();
        const std::size_t before = samples(harness).size();

        engine->ingestExternalWordCount(report("doc1", 700, harness.clock->now(), c.focused));

        EXPECT_EQ(samples(harness).size() - before, c.applied ? 1u : 0u);
        EXPECT_EQ(harness.takeCalls(), c.calls);
        const auto current = engine->snapshot().currentApplicationID;
        EXPECT_EQ(current, c.applicationAfter ? std::optional<std::string>(
                                                    WritingApplicationRepository(harness.store)
                                                        .findByBundleIdentifier(*c.applicationAfter)
                                                        ->id)
                                              : std::nullopt);
    }
}

TEST(TrackingEngineWordCount, OutsideCountsAndTimesAreChecked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::int64_t words;
        std::optional<std::int64_t> baseline;
        double lead;  // seconds after the engine's clock
        bool applied;
    } cases[] = {
        {"a count of 0", 0, std::nullopt, 0, true},
        {"a minute ahead", 700, std::nullopt, 60, true},
        {"a negative count", -5, std::nullopt, 0, false},
        {"an absurd count", 5'000'000'000, std::nullopt, 0, false},
        {"a negative baseline", 700, -1, 0, false},
        {"ten minutes ahead", 700, std::nullopt, 600, false},
        {"no time at all", 700, std::nullopt, nan, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::CapturingLogSink::Scope log;
        EngineHarness harness;
        const auto engine = harness.startedWithManualSession();
        ExternalWordCount outside = report("doc1", c.words, harness.clock->now() + c.lead);
        outside.baselineWordCount = c.baseline;

        engine->ingestExternalWordCount(outside);

        EXPECT_EQ(samples(harness).size(), c.applied ? 1u : 0u);
        EXPECT_EQ(DocumentRepository(harness.store).all().size(), c.applied ? 1u : 0u);
        const auto entries = log.sink().entries();
        const bool logged = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.message.starts_with("Dropped an external word count");
        });
        EXPECT_EQ(logged, !c.applied);
    }
}

TEST(TrackingEngineWordCount, AReportDatedBeforeTheOpenSessionIsTakenAsItsStart) {
    EngineHarness harness;
    harness.addWritingApplications();
    harness.showDocument(kWord, file("Draft", 100));
    const auto engine = harness.startedWithInFront(kWord);
    const std::string id = *engine->snapshot().currentSessionID;
    harness.queue->advance(1);
    harness.bringToFront(kTerminal);  // paused, focus closed
    harness.queue->advance(1);

    ExternalWordCount early = report("doc1", 700, harness.start - 3'600);
    early.baselineWordCount = 650;  // words written, so the session is kept
    engine->ingestExternalWordCount(early);
    harness.queue->advance(1);
    engine->endActiveSession();

    const auto stored = SessionRepository(harness.store).find(id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->focusRanges.size(), 2u);
    for (const TimeRange& range : stored->focusRanges) {
        EXPECT_GE(range.start, stored->startedAt);
    }
}

TEST(TrackingEngineWordCount, AnAdapterCountOutOfRangeIsDropped) {
    fakes::CapturingLogSink::Scope log;
    EngineHarness harness;
    harness.addWritingApplications();
    harness.showDocument(kWord, file("Draft", -5));
    const auto engine = harness.startedWithInFront(kWord);
    setWords(harness, kWord, std::int64_t{3'000'000'000});
    typeThenPause(harness);

    EXPECT_TRUE(samples(harness).empty());
    EXPECT_EQ(engine->snapshot().currentDocumentName, "Draft");  // the document still counts
    const auto entries = log.sink().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.message == "Dropped an out-of-range count reported by word";
    }));
}

TEST(TrackingEngineWordCount, NoDocumentNameOrPathReachesTheLog) {
    fakes::CapturingLogSink::Scope log;
    EngineHarness harness;
    harness.addWritingApplications();
    const ActiveDocumentInfo secret{.displayName = "SECRET-TITLE",
                                    .stableIdentifier = "word:SECRET-PATH",
                                    .filePath = "/home/writer/SECRET-PATH/SECRET-TITLE.docx",
                                    .wordCount = 1'000};
    harness.showDocument(kWord, secret);
    harness.resolver->projects[*secret.filePath] = "SECRET-PATH-project";
    const auto engine = harness.startedWithInFront(kWord);

    setWords(harness, kWord, 1'100);
    typeThenPause(harness);
    ActiveDocumentInfo renamed = secret;
    renamed.displayName = "SECRET-TITLE 2";
    renamed.filePath = "/home/writer/SECRET-PATH/SECRET-TITLE 2.docx";
    renamed.stableIdentifier.reset();
    harness.showDocument(kWord, renamed);
    typeThenPause(harness);
    setWords(harness, kWord, -1);
    typeThenPause(harness);
    harness.bringToFront(kTerminal);

    ExternalWordCount outside{.provider = "google-docs",
                              .documentID = "SECRET-PATH",
                              .displayName = "SECRET-TITLE",
                              .wordCount = 50,
                              .reportedAt = harness.clock->now(),
                              .focused = true};
    engine->ingestExternalWordCount(outside);
    outside.wordCount = -50;
    engine->ingestExternalWordCount(outside);
    outside.wordCount = 60;
    outside.reportedAt = harness.clock->now() + 3'600;
    engine->ingestExternalWordCount(outside);

    // Every store call failing on the way.
    harness.database->failing = true;
    harness.bringToFront(kWord);
    typeThenPause(harness);
    engine->ingestExternalWordCount(report("SECRET-PATH-2", 70, harness.clock->now()));
    engine->endActiveSession();
    engine->stop();

    const auto entries = log.sink().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.message.starts_with("word count");
    }));
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    }
}

}  // namespace
}  // namespace lexmoor
