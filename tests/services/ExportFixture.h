#pragma once

#include <memory>

#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "store/ActivityEventRepository.h"
#include "store/AssociationRuleRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/DocumentRepository.h"
#include "store/GoalRepository.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor::testing {

// A small history touching every exported table and the awkward values of each form: an
// archived and a lower-case title, a bare carriage return, an open session, a session without
// counts, notes with a comma, a double quote and a line feed, a negative net change, whole
// seconds, a snapshot without counts and an event with metadata.
inline void addExportFixture(const std::shared_ptr<Database>& store,
                             const std::shared_ptr<const DateProviding>& clock) {
    using RuleType = AssociationRule::RuleType;
    UserSettings settings;
    settings.weekStart = WeekStart::monday;
    settings.onboardingCompleted = true;
    settings.completedBuddySprints = 2;
    settings.communityDisplayName = "Writer";
    settings.writingSchedule = {
        WritingSchedule{.id = "sched-sun", .weekday = 1, .enabled = false},
        WritingSchedule{.id = "sched-mon",
                        .weekday = 2,
                        .enabled = true,
                        .targetMinutes = 30,
                        .targetWords = 500},
    };
    SettingsRepository(store, clock).save(settings);

    ProjectRepository projects(store, clock);
    projects.insert(Project{.id = "p-beta",
                            .title = "beta",
                            .type = ProjectType::shortStory,
                            .status = ProjectStatus::archived,
                            .startingWordCount = 0,
                            .currentWordCount = 3200,
                            .createdAt = utc(2024, 2, 1, 8),
                            .archivedAt = utc(2024, 5, 1, 8)});
    projects.insert(Project{.id = "p-alpha",
                            .title = "Alpha",
                            .type = ProjectType::novel,
                            .description = "The long one",
                            .status = ProjectStatus::drafting,
                            .targetWordCount = 80000,
                            .startingWordCount = 1000,
                            .currentWordCount = 12345,
                            .deadline = utc(2024, 12, 31),
                            .createdAt = utc(2024, 1, 2, 9, 30),
                            .startedAt = utc(2024, 1, 3, 10)});
    projects.insert(Project{.id = "p-cr",
                            .title = "Carriage\rReturn",
                            .type = ProjectType::article,
                            .status = ProjectStatus::complete,
                            .startingWordCount = -5,
                            .currentWordCount = 900,
                            .createdAt = utc(2024, 3, 1),
                            .completedAt = utc(2024, 4, 1, 12, 0, 59)});

    WritingApplicationRepository(store, clock)
        .insert(WritingApplication{.id = "app-1",
                                   .bundleIdentifier = "org.libreoffice.writer",
                                   .displayName = "LibreOffice Writer",
                                   .adapterType = AdapterType::libreOffice,
                                   .category = ApplicationCategory::writing,
                                   .enabled = true,
                                   .automaticTrackingEnabled = true,
                                   .configuration = {{"mode", "uno"}},
                                   .createdAt = utc(2024, 1, 1),
                                   .updatedAt = utc(2024, 1, 5)});
    DocumentRepository(store, clock)
        .insert(Document{.id = "doc-1",
                         .projectID = "p-alpha",
                         .applicationID = "app-1",
                         .displayName = "Chapter 1.odt",
                         .filePath = "/home/writer/Alpha/Chapter 1.odt",
                         .createdAt = utc(2024, 1, 3, 10),
                         .lastSeenAt = utc(2024, 6, 6, 18)});

    SessionRepository sessions(store, clock);
    sessions.insert(
        Session{.id = "s-cut",
                .projectID = "p-alpha",
                .documentID = "doc-1",
                .applicationID = "app-1",
                .startedAt = utc(2024, 6, 5, 9),
                .endedAt = utc(2024, 6, 5, 9, 20),
                .activeSeconds = 90,
                .focusSeconds = 95.25,
                .startingWordCount = 12387,
                .endingWordCount = 12345,
                .wordsAdded = 8,
                .wordsRemoved = 50,
                .netWordChange = -42,
                .sessionType = SessionType::editing,
                .notes = "Cut the prologue\nand the epilogue",
                .activeRanges = {TimeRange(utc(2024, 6, 5, 9), utc(2024, 6, 5, 9, 1, 30))},
                .focusRanges = {},
                .isRecovered = false});
    sessions.insert(Session{.id = "s-bare",
                            .startedAt = utc(2024, 6, 4, 20),
                            .endedAt = utc(2024, 6, 4, 21),
                            .activeSeconds = 3600,
                            .focusSeconds = 0,
                            .sessionType = SessionType::research,
                            .notes = "Notes, \"quoted\"",
                            .activeRanges = {},
                            .focusRanges = {},
                            .isRecovered = true});
    sessions.insert(Session{.id = "s-open",
                            .projectID = "p-alpha",
                            .documentID = "doc-1",
                            .applicationID = "app-1",
                            .startedAt = utc(2024, 6, 7, 15, 30),
                            .activeSeconds = 120.5,
                            .focusSeconds = 130,
                            .startingWordCount = 12345,
                            .sessionType = SessionType::drafting,
                            .activeRanges = {},
                            .focusRanges = {}});

    ActivityEventRepository(store, clock)
        .insert(ActivityEvent{.id = "e-1",
                              .timestamp = utc(2024, 6, 5, 9, 0, 5),
                              .applicationID = "app-1",
                              .eventType = ActivityEventType::wordCountSampled,
                              .sessionID = "s-cut",
                              .metadata = {{"words", "12380"}, {"note", "a \"b\""}}});
    WordCountSnapshotRepository snapshots(store, clock);
    snapshots.insert(WordCountSnapshot{.id = "w-1",
                                       .timestamp = utc(2024, 6, 5, 9, 10),
                                       .documentID = "doc-1",
                                       .projectID = "p-alpha",
                                       .wordCount = 12360,
                                       .characterCount = 70011,
                                       .pageCount = 48,
                                       .source = "libreOffice"});
    snapshots.insert(WordCountSnapshot{
        .id = "w-2", .timestamp = utc(2024, 6, 5, 9, 20), .wordCount = 12345, .source = "manual"});
    DailyAggregateRepository(store, clock)
        .upsert(DailyAggregate{.dayKey = "2024-06-05",
                               .date = utc(2024, 6, 5),
                               .wordsAdded = 8,
                               .wordsRemoved = 50,
                               .netWords = -42,
                               .activeSeconds = 90,
                               .focusSeconds = 95.25,
                               .sessionCount = 1,
                               .projectCount = 1,
                               .firstSessionAt = utc(2024, 6, 5, 9),
                               .lastSessionAt = utc(2024, 6, 5, 9, 20)});
    GoalRepository(store, clock)
        .insert(Goal{.id = "g-1",
                     .period = GoalPeriod::daily,
                     .metric = GoalMetric::words,
                     .target = 500,
                     .startDate = utc(2024, 1, 1),
                     .enabled = true,
                     .createdAt = utc(2024, 1, 1, 12)});
    MilestoneRepository(store, clock)
        .insert(Milestone{.id = "m-1",
                          .projectID = "p-alpha",
                          .title = "20,000 words",
                          .targetValue = 20000,
                          .metric = GoalMetric::words,
                          .createdAt = utc(2024, 1, 2, 9, 30)});
    AssociationRuleRepository(store, clock)
        .insert(AssociationRule{.id = "r-1",
                                .projectID = "p-alpha",
                                .type = RuleType::folderPath,
                                .value = "/home/writer/Alpha",
                                .createdAt = utc(2024, 1, 2, 9, 31)});
}

}  // namespace lexmoor::testing
