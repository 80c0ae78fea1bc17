#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "model/ActivityEventType.h"
#include "model/AdapterType.h"
#include "model/AppAppearance.h"
#include "model/ApplicationCategory.h"
#include "model/CardAnimation.h"
#include "model/CardPalette.h"
#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"
#include "model/InactivityTimeout.h"
#include "model/Json.h"
#include "model/PermissionKind.h"
#include "model/PermissionState.h"
#include "model/ProjectStatus.h"
#include "model/ProjectType.h"
#include "model/SessionType.h"
#include "model/StreakThresholdKind.h"
#include "model/TrackingMode.h"
#include "model/WeekStart.h"

namespace lexmoor {
namespace {

template <class E>
struct Row {
    E value;
    std::string_view raw;
    std::string_view display;
};

// Texts close to a stored value that must not convert: other letter case, blanks around it,
// a prefix, the empty text and the display name.
std::vector<std::string> nearMisses(std::string_view raw, std::string_view display) {
    std::string upper(raw);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string capitalised(raw);
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(raw[0])));
    std::vector<std::string> misses{upper,
                                    capitalised,
                                    " " + std::string(raw),
                                    std::string(raw) + " ",
                                    std::string(raw.substr(0, raw.size() - 1)),
                                    "",
                                    std::string(display)};
    std::erase(misses, std::string(raw));
    return misses;
}

// Checks the whole table: order of all cases, stored values, display names, exact conversion
// back from the stored value only, and the JSON form.
template <TextEnum E>
void expectTable(const std::vector<Row<E>>& rows) {
    const auto cases = allCases<E>();
    ASSERT_EQ(cases.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row<E>& row = rows[i];
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(cases[i], row.value);
        EXPECT_EQ(rawValue(row.value), row.raw);
        EXPECT_EQ(displayName(row.value), row.display);
        EXPECT_EQ(enumFromRaw<E>(row.raw), row.value);
        for (const std::string& miss : nearMisses(row.raw, row.display)) {
            EXPECT_EQ(enumFromRaw<E>(miss), std::nullopt) << '"' << miss << '"';
        }
        const json::Value encoded = json::encode(row.value, json::kStoreOptions);
        EXPECT_EQ(encoded, json::Value(std::string(row.raw)));
        EXPECT_EQ(json::decode<E>(encoded, json::kStoreOptions), row.value);
    }
}

TEST(EnumTables, ProjectType) {
    using enum ProjectType;
    expectTable<ProjectType>({
        {novel, "novel", "Novel"},
        {novella, "novella", "Novella"},
        {shortStory, "shortStory", "Short Story"},
        {collection, "collection", "Collection"},
        {screenplay, "screenplay", "Screenplay"},
        {nonfiction, "nonfiction", "Nonfiction"},
        {article, "article", "Article"},
        {academic, "academic", "Academic"},
        {other, "other", "Other"},
    });
}

TEST(EnumTables, ProjectStatus) {
    using enum ProjectStatus;
    expectTable<ProjectStatus>({
        {idea, "idea", "Idea"},
        {planning, "planning", "Planning"},
        {drafting, "drafting", "Drafting"},
        {revising, "revising", "Revising"},
        {editing, "editing", "Editing"},
        {proofreading, "proofreading", "Proofreading"},
        {complete, "complete", "Complete"},
        {published, "published", "Published"},
        {abandoned, "abandoned", "Abandoned"},
        {archived, "archived", "Archived"},
    });
}

TEST(EnumTables, SessionType) {
    using enum SessionType;
    expectTable<SessionType>({
        {drafting, "drafting", "Drafting"},
        {editing, "editing", "Editing"},
        {revising, "revising", "Revising"},
        {proofreading, "proofreading", "Proofreading"},
        {research, "research", "Research"},
        {planning, "planning", "Planning"},
        {other, "other", "Other"},
        {unknown, "unknown", "Unknown"},
    });
}

TEST(EnumTables, ActivityEventType) {
    using enum ActivityEventType;
    expectTable<ActivityEventType>({
        {applicationFocused, "applicationFocused", "Application Focused"},
        {applicationUnfocused, "applicationUnfocused", "Application Unfocused"},
        {keyboardActivity, "keyboardActivity", "Keyboard Activity"},
        {mouseActivity, "mouseActivity", "Mouse Activity"},
        {documentChanged, "documentChanged", "Document Changed"},
        {wordCountSampled, "wordCountSampled", "Word Count Sampled"},
        {sessionStarted, "sessionStarted", "Session Started"},
        {sessionPaused, "sessionPaused", "Session Paused"},
        {sessionResumed, "sessionResumed", "Session Resumed"},
        {sessionEnded, "sessionEnded", "Session Ended"},
        {systemSleep, "systemSleep", "System Sleep"},
        {systemWake, "systemWake", "System Wake"},
    });
}

TEST(EnumTables, TrackingMode) {
    using enum TrackingMode;
    expectTable<TrackingMode>({
        {manual, "manual", "Manual"},
        {automatic, "automatic", "Automatic"},
        {automaticFiltered, "automaticFiltered", "Automatic (selected applications only)"},
    });
    EXPECT_EQ(shortDisplayName(manual), "Manual");
    EXPECT_EQ(shortDisplayName(automatic), "Automatic");
    EXPECT_EQ(shortDisplayName(automaticFiltered), "Automatic (selected apps)");
}

TEST(EnumTables, GoalPeriod) {
    using enum GoalPeriod;
    expectTable<GoalPeriod>({
        {daily, "daily", "Daily"},
        {weekly, "weekly", "Weekly"},
        {monthly, "monthly", "Monthly"},
        {project, "project", "Project"},
        {deadline, "deadline", "Deadline"},
    });
}

TEST(EnumTables, GoalMetric) {
    using enum GoalMetric;
    expectTable<GoalMetric>({
        {words, "words", "Words"},
        {activeMinutes, "activeMinutes", "Active Minutes"},
        {sessions, "sessions", "Sessions"},
    });
    EXPECT_EQ(unit(words), "words");
    EXPECT_EQ(unit(activeMinutes), "min");
    EXPECT_EQ(unit(sessions), "sessions");
}

TEST(EnumTables, StreakThresholdKind) {
    using enum StreakThresholdKind;
    expectTable<StreakThresholdKind>({
        {anyWriting, "anyWriting", "Any writing activity"},
        {words100, "words100", "100 words"},
        {words250, "words250", "250 words"},
        {words500, "words500", "500 words"},
        {custom, "custom", "Custom"},
    });
}

TEST(EnumTables, WeekStart) {
    using enum WeekStart;
    expectTable<WeekStart>({
        {sunday, "sunday", "Sunday"},
        {monday, "monday", "Monday"},
    });
    // The weekday number is separate from the stored text.
    EXPECT_EQ(firstWeekday(sunday), 1);
    EXPECT_EQ(firstWeekday(monday), 2);
}

TEST(EnumTables, ApplicationCategory) {
    using enum ApplicationCategory;
    expectTable<ApplicationCategory>({
        {writing, "writing", "Writing"},
        {research, "research", "Research"},
        {other, "other", "Other"},
    });
}

TEST(EnumTables, AdapterType) {
    using enum AdapterType;
    expectTable<AdapterType>({
        {word, "word", "Microsoft Word"},
        {scrivener, "scrivener", "Scrivener"},
        {pages, "pages", "Pages"},
        {ulysses, "ulysses", "Ulysses"},
        {browser, "browser", "Browser"},
        {libreOffice, "libreOffice", "LibreOffice"},
        {obsidian, "obsidian", "Obsidian"},
        {googleDocs, "googleDocs", "Google Docs"},
        {generic, "generic", "Generic"},
    });
    for (AdapterType type : allCases<AdapterType>()) {
        SCOPED_TRACE(std::string(rawValue(type)));
        EXPECT_EQ(supportsWordCount(type), type == word || type == pages || type == googleDocs);
        EXPECT_EQ(isIntegrationOnly(type), type == googleDocs);
    }
}

TEST(EnumTables, PermissionKind) {
    using enum PermissionKind;
    expectTable<PermissionKind>({
        {wordAutomation, "wordAutomation", "Document Automation (Word, Pages)"},
        {fileAccess, "fileAccess", "Selected File Access"},
        {notifications, "notifications", "Notifications"},
        {launchAtLogin, "launchAtLogin", "Launch at Login"},
    });
}

TEST(EnumTables, PermissionState) {
    using enum PermissionState;
    expectTable<PermissionState>({
        {granted, "granted", "Granted"},
        {denied, "denied", "Not Granted"},
        {notDetermined, "notDetermined", "Not Requested"},
        {notApplicable, "notApplicable", "Not Applicable"},
    });
}

TEST(EnumTables, AppAppearance) {
    using enum AppAppearance;
    expectTable<AppAppearance>({
        {system, "system", "System"},
        {light, "light", "Light"},
        {dark, "dark", "Dark"},
    });
}

TEST(EnumTables, CardAnimation) {
    using enum CardAnimation;
    expectTable<CardAnimation>({
        {embers, "embers", "Embers"},
        {heatDraft, "heatDraft", "Heat draft"},
        {heatHaze, "heatHaze", "Heat haze"},
        {smoke, "smoke", "Smoke"},
        {aurora, "aurora", "Aurora"},
        {none, "none", "Still"},
    });
    EXPECT_EQ(enumFromRaw<CardAnimation>("Still"), std::nullopt);
}

TEST(EnumTables, CardPalette) {
    using enum CardPalette;
    expectTable<CardPalette>({
        {ember, "ember", "Ember"},
        {gold, "gold", "Gold"},
        {rose, "rose", "Rose"},
        {ruby, "ruby", "Ruby"},
        {forest, "forest", "Forest"},
        {ocean, "ocean", "Ocean"},
        {violet, "violet", "Violet"},
        {slate, "slate", "Slate"},
    });
}

TEST(EnumTables, ProjectStatusFlags) {
    using enum ProjectStatus;
    struct Case {
        ProjectStatus status;
        bool active;
        bool completed;
    };
    const Case cases[] = {
        {idea, true, false},      {planning, true, false},  {drafting, true, false},
        {revising, true, false},  {editing, true, false},   {proofreading, true, false},
        {complete, false, true},  {published, false, true}, {abandoned, false, false},
        {archived, false, false},
    };
    ASSERT_EQ(std::size(cases), allCases<ProjectStatus>().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.status)));
        EXPECT_EQ(isActive(c.status), c.active);
        EXPECT_EQ(isCompleted(c.status), c.completed);
    }
}

TEST(EnumTables, SameTextConvertsWithinEachEnumerationOnItsOwn) {
    EXPECT_EQ(enumFromRaw<ProjectStatus>("planning"), ProjectStatus::planning);
    EXPECT_EQ(enumFromRaw<SessionType>("planning"), SessionType::planning);
    EXPECT_EQ(enumFromRaw<SessionType>("idea"), std::nullopt);
}

TEST(EnumTables, InactivityTimeoutStoresWholeSeconds) {
    using enum InactivityTimeout;
    struct Case {
        InactivityTimeout value;
        int raw;
        std::string_view display;
    };
    const Case cases[] = {
        {never, 0, "Never"},
        {thirtySeconds, 30, "30 seconds"},
        {oneMinute, 60, "1 minute"},
        {twoMinutes, 120, "2 minutes"},
        {fiveMinutes, 300, "5 minutes"},
        {tenMinutes, 600, "10 minutes"},
        {fifteenMinutes, 900, "15 minutes"},
    };
    const auto all = allCases<InactivityTimeout>();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(all[i], c.value);
        EXPECT_EQ(rawValue(c.value), c.raw);
        EXPECT_EQ(seconds(c.value), static_cast<double>(c.raw));
        EXPECT_EQ(displayName(c.value), c.display);
        EXPECT_EQ(enumFromRaw<InactivityTimeout>(c.raw), c.value);
        const json::Value encoded = json::encode(c.value, json::kStoreOptions);
        EXPECT_TRUE(encoded.is_number_integer());
        EXPECT_EQ(encoded, json::Value(c.raw));
        EXPECT_EQ(json::decode<InactivityTimeout>(encoded, json::kStoreOptions), c.value);
    }
    for (int miss : {1, 45, 299, 301, 1200, -30}) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(enumFromRaw<InactivityTimeout>(miss), std::nullopt);
    }
    EXPECT_EQ(kDefaultInactivityTimeout, fiveMinutes);
}

TEST(EnumTables, ValueOutsideTheTableReadsAsFirstCase) {
    // A value cast in from a bad integer must never read past the table.
    const auto bogus = static_cast<ProjectType>(99);
    EXPECT_EQ(rawValue(bogus), "novel");
    EXPECT_EQ(displayName(bogus), "Novel");
}

}  // namespace
}  // namespace lexmoor
