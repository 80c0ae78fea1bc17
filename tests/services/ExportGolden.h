#pragma once

#include <string_view>

// The files the export makes of addExportFixture's history with the clock at
// 2024-06-07T16:00:00Z, checked by hand against the file formats. One string per line of
// the file; a quoted field may span two.
namespace lexmoor::testing::golden {

// clang-format off
inline constexpr std::string_view kSessionsCSV =
    "id,project_id,application_id,document_id,started_at,ended_at,active_seconds,focus_seconds,starting_word_count,ending_word_count,net_word_change,session_type,notes\n"
    "s-open,p-alpha,app-1,doc-1,2024-06-07T15:30:00Z,,120.5,130.0,12345,,,drafting,\n"
    "s-cut,p-alpha,app-1,doc-1,2024-06-05T09:00:00Z,2024-06-05T09:20:00Z,90.0,95.25,12387,12345,-42,editing,\"Cut the prologue\n"
    "and the epilogue\"\n"
    "s-bare,,,,2024-06-04T20:00:00Z,2024-06-04T21:00:00Z,3600.0,0.0,,,,research,\"Notes, \"\"quoted\"\"\"";
// clang-format on

// clang-format off
inline constexpr std::string_view kDailyStatisticsCSV =
    "date,words_added,words_removed,net_words,active_seconds,focus_seconds,sessions,projects\n"
    "2024-06-05,8,50,-42,90.0,95.25,1,1";
// clang-format on

// clang-format off
inline constexpr std::string_view kProjectsCSV =
    "id,title,type,status,target_word_count,starting_word_count,current_word_count,created_at,started_at,completed_at\n"
    "p-alpha,Alpha,novel,drafting,80000,1000,12345,2024-01-02T09:30:00Z,2024-01-03T10:00:00Z,\n"
    "p-beta,beta,shortStory,archived,,0,3200,2024-02-01T08:00:00Z,,\n"
    "p-cr,\"Carriage\rReturn\",article,complete,,-5,900,2024-03-01T00:00:00Z,,2024-04-01T12:00:59Z";
// clang-format on

// clang-format off
inline constexpr std::string_view kWordCountSnapshotsCSV =
    "timestamp,document_id,project_id,word_count,character_count,page_count,source\n"
    "2024-06-05T09:10:00Z,doc-1,p-alpha,12360,70011,48,libreOffice\n"
    "2024-06-05T09:20:00Z,,,12345,,,manual";
// clang-format on

inline constexpr std::string_view kExportJSON = R"json({
  "activityEvents": [
    {
      "applicationID": "app-1",
      "eventType": "wordCountSampled",
      "id": "e-1",
      "metadata": {
        "note": "a \"b\"",
        "words": "12380"
      },
      "sessionID": "s-cut",
      "timestamp": "2024-06-05T09:00:05Z"
    }
  ],
  "applications": [
    {
      "adapterType": "libreOffice",
      "automaticTrackingEnabled": true,
      "bundleIdentifier": "org.libreoffice.writer",
      "category": "writing",
      "configuration": {
        "mode": "uno"
      },
      "createdAt": "2024-01-01T00:00:00Z",
      "displayName": "LibreOffice Writer",
      "enabled": true,
      "id": "app-1",
      "updatedAt": "2024-01-05T00:00:00Z"
    }
  ],
  "associationRules": [
    {
      "createdAt": "2024-01-02T09:31:00Z",
      "id": "r-1",
      "projectID": "p-alpha",
      "type": "folderPath",
      "value": "/home/writer/Alpha"
    }
  ],
  "dailyAggregates": [
    {
      "activeSeconds": 90.0,
      "date": "2024-06-05T00:00:00Z",
      "dayKey": "2024-06-05",
      "firstSessionAt": "2024-06-05T09:00:00Z",
      "focusSeconds": 95.25,
      "lastSessionAt": "2024-06-05T09:20:00Z",
      "netWords": -42,
      "projectCount": 1,
      "sessionCount": 1,
      "wordsAdded": 8,
      "wordsRemoved": 50
    }
  ],
  "documents": [
    {
      "applicationID": "app-1",
      "createdAt": "2024-01-03T10:00:00Z",
      "displayName": "Chapter 1.odt",
      "filePath": "/home/writer/Alpha/Chapter 1.odt",
      "id": "doc-1",
      "lastSeenAt": "2024-06-06T18:00:00Z",
      "projectID": "p-alpha"
    }
  ],
  "exportedAt": "2024-06-07T16:00:00Z",
  "goals": [
    {
      "createdAt": "2024-01-01T12:00:00Z",
      "enabled": true,
      "id": "g-1",
      "metric": "words",
      "period": "daily",
      "startDate": "2024-01-01T00:00:00Z",
      "target": 500.0
    }
  ],
  "milestones": [
    {
      "createdAt": "2024-01-02T09:30:00Z",
      "id": "m-1",
      "metric": "words",
      "projectID": "p-alpha",
      "targetValue": 20000.0,
      "title": "20,000 words"
    }
  ],
  "projects": [
    {
      "createdAt": "2024-01-02T09:30:00Z",
      "currentWordCount": 12345,
      "deadline": "2024-12-31T00:00:00Z",
      "description": "The long one",
      "id": "p-alpha",
      "startedAt": "2024-01-03T10:00:00Z",
      "startingWordCount": 1000,
      "status": "drafting",
      "targetWordCount": 80000,
      "title": "Alpha",
      "type": "novel"
    },
    {
      "archivedAt": "2024-05-01T08:00:00Z",
      "createdAt": "2024-02-01T08:00:00Z",
      "currentWordCount": 3200,
      "id": "p-beta",
      "startingWordCount": 0,
      "status": "archived",
      "title": "beta",
      "type": "shortStory"
    },
    {
      "completedAt": "2024-04-01T12:00:59Z",
      "createdAt": "2024-03-01T00:00:00Z",
      "currentWordCount": 900,
      "id": "p-cr",
      "startingWordCount": -5,
      "status": "complete",
      "title": "Carriage\rReturn",
      "type": "article"
    }
  ],
  "schemaVersion": 1,
  "sessions": [
    {
      "activeRanges": [],
      "activeSeconds": 120.5,
      "applicationID": "app-1",
      "documentID": "doc-1",
      "focusRanges": [],
      "focusSeconds": 130.0,
      "id": "s-open",
      "isRecovered": false,
      "projectID": "p-alpha",
      "sessionType": "drafting",
      "startedAt": "2024-06-07T15:30:00Z",
      "startingWordCount": 12345
    },
    {
      "activeRanges": [
        {
          "end": "2024-06-05T09:01:30Z",
          "start": "2024-06-05T09:00:00Z"
        }
      ],
      "activeSeconds": 90.0,
      "applicationID": "app-1",
      "documentID": "doc-1",
      "endedAt": "2024-06-05T09:20:00Z",
      "endingWordCount": 12345,
      "focusRanges": [],
      "focusSeconds": 95.25,
      "id": "s-cut",
      "isRecovered": false,
      "netWordChange": -42,
      "notes": "Cut the prologue\nand the epilogue",
      "projectID": "p-alpha",
      "sessionType": "editing",
      "startedAt": "2024-06-05T09:00:00Z",
      "startingWordCount": 12387,
      "wordsAdded": 8,
      "wordsRemoved": 50
    },
    {
      "activeRanges": [],
      "activeSeconds": 3600.0,
      "endedAt": "2024-06-04T21:00:00Z",
      "focusRanges": [],
      "focusSeconds": 0.0,
      "id": "s-bare",
      "isRecovered": true,
      "notes": "Notes, \"quoted\"",
      "sessionType": "research",
      "startedAt": "2024-06-04T20:00:00Z"
    }
  ],
  "settings": {
    "appearance": "system",
    "automaticProjectMatching": true,
    "communityDisplayName": "Writer",
    "completedBuddySprints": 2,
    "defaultSessionType": "drafting",
    "diagnosticsEnabled": false,
    "inactivityTimeout": 300,
    "launchAtLogin": false,
    "menuBarShowsWordCount": true,
    "notificationsEnabled": false,
    "notifyOnGoals": true,
    "notifyOnMilestones": true,
    "notifyOnStreaks": true,
    "onboardingCompleted": true,
    "publishStatsEnabled": false,
    "schemaVersion": 1,
    "selectedApplicationIDs": [],
    "showSampleCommunity": false,
    "startTrackingAtLaunch": true,
    "streakCustomWords": 250,
    "streakThresholdKind": "anyWriting",
    "trackingMode": "automaticFiltered",
    "weekStart": "monday",
    "writingSchedule": [
      {
        "enabled": false,
        "id": "sched-sun",
        "weekday": 1
      },
      {
        "enabled": true,
        "id": "sched-mon",
        "targetMinutes": 30,
        "targetWords": 500,
        "weekday": 2
      }
    ]
  },
  "wordCountSnapshots": [
    {
      "characterCount": 70011,
      "documentID": "doc-1",
      "id": "w-1",
      "pageCount": 48,
      "projectID": "p-alpha",
      "source": "libreOffice",
      "timestamp": "2024-06-05T09:10:00Z",
      "wordCount": 12360
    },
    {
      "id": "w-2",
      "source": "manual",
      "timestamp": "2024-06-05T09:20:00Z",
      "wordCount": 12345
    }
  ]
})json";

}  // namespace lexmoor::testing::golden
