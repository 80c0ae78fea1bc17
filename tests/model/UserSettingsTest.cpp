#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RecordChecks.h"
#include "fakes/CapturingLogSink.h"
#include "model/UserSettings.h"

namespace lexmoor {
namespace {

using records::RecordJson;

static_assert(records::Hashable<UserSettings>);

const std::vector<std::string> kRequiredKeys{
    "trackingMode",
    "selectedApplicationIDs",
    "inactivityTimeout",
    "defaultSessionType",
    "streakThresholdKind",
    "streakCustomWords",
    "notificationsEnabled",
    "notifyOnGoals",
    "notifyOnStreaks",
    "notifyOnMilestones",
    "writingSchedule",
    "weekStart",
    "launchAtLogin",
    "startTrackingAtLaunch",
    "onboardingCompleted",
    "diagnosticsEnabled",
    "menuBarShowsWordCount",
    "appearance",
    "automaticProjectMatching",
    "publishStatsEnabled",
    "showSampleCommunity",
    "schemaVersion",
};

// Every field away from its default and every optional present.
UserSettings customSettings() {
    UserSettings s;
    s.trackingMode = TrackingMode::manual;
    s.selectedApplicationIDs = {"APP-1", "APP-2"};
    s.inactivityTimeout = InactivityTimeout::thirtySeconds;
    s.defaultSessionType = SessionType::research;
    s.streakThresholdKind = StreakThresholdKind::custom;
    s.streakCustomWords = 1200;
    s.notificationsEnabled = true;
    s.notifyOnGoals = false;
    s.notifyOnStreaks = false;
    s.notifyOnMilestones = false;
    s.writingSchedule = {WritingSchedule{"W-2", 2, true, 60, 1000},
                         WritingSchedule{"W-1", 1, false}};
    s.weekStart = WeekStart::monday;
    s.launchAtLogin = true;
    s.startTrackingAtLaunch = false;
    s.onboardingCompleted = true;
    s.currentProjectID = "PROJECT-1";
    s.diagnosticsEnabled = true;
    s.menuBarShowsWordCount = false;
    s.hudEnabled = true;
    s.writingIslandEnabled = false;
    s.cardPalette = CardPalette::gold;
    s.cardAnimation = CardAnimation::none;
    s.completedBuddySprints = 3;
    s.appearance = AppAppearance::dark;
    s.automaticProjectMatching = false;
    s.minimumAutomaticSessionMinutes = 2;
    s.automaticSessionNetToleranceWords = 15;
    s.globalHotkey = HotkeyConfiguration{40, HotkeyConfiguration::modifierControl, "\u2303K", true};
    s.communityDisplayName = "Pen Name";
    s.publishStatsEnabled = true;
    s.showSampleCommunity = true;
    s.postPreviewWordLimit = 350;
    s.schemaVersion = 2;
    return s;
}

records::JsonShape<UserSettings> shape() {
    return {
        .full = customSettings(),
        .minimal = UserSettings::defaultSettings(),
        .required = kRequiredKeys,
        .optional = {"currentProjectID", "hudEnabled", "writingIslandEnabled", "cardPalette",
                     "cardAnimation", "completedBuddySprints", "minimumAutomaticSessionMinutes",
                     "automaticSessionNetToleranceWords", "globalHotkey", "communityDisplayName",
                     "postPreviewWordLimit"},
        // The letter-case cases also cover display names: the full record's "Gold" and "Manual"
        // are refused, also in an optional field. The timeout is stored as a number of seconds,
        // so its wrong values are listed in `rejected`.
        .enums = {"trackingMode", "defaultSessionType", "streakThresholdKind", "weekStart",
                  "cardPalette", "cardAnimation", "appearance"},
        .int64s = {"streakCustomWords", "completedBuddySprints", "minimumAutomaticSessionMinutes",
                   "automaticSessionNetToleranceWords", "postPreviewWordLimit", "schemaVersion"},
        .rejected =
            {
                {"inactivityTimeout", 301},
                {"inactivityTimeout", "fiveMinutes"},
                {"selectedApplicationIDs", json::parse(R"(["APP-1", 2])")},
                {"writingSchedule", json::parse(R"([{"weekday":1,"enabled":true}])")},
                // A key code beyond sixteen bits.
                {"globalHotkey",
                 json::parse(
                     R"({"keyCode":70000,"carbonModifiers":0,"display":"K","enabled":true})")},
            },
    };
}

INSTANTIATE_TEST_SUITE_P(UserSettings, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(UserSettings, DefaultsEncodeToTheAlwaysPresentKeysOnly) {
    const UserSettings defaults = UserSettings::defaultSettings();
    json::Value encoded = json::encode(defaults, json::kStoreOptions);
    EXPECT_EQ(records::keysOf(encoded),
              std::set<std::string>(kRequiredKeys.begin(), kRequiredKeys.end()));

    // The week's identifiers are random, so the schedule is checked on its own.
    const auto& week = defaults.writingSchedule;
    ASSERT_EQ(week.size(), 7u);
    for (std::size_t i = 0; i < week.size(); ++i) {
        EXPECT_EQ(week[i], (WritingSchedule{week[i].id, static_cast<std::int64_t>(i + 1), true}));
    }
    encoded.erase("writingSchedule");
    EXPECT_EQ(encoded, json::parse(R"({
        "trackingMode": "automaticFiltered", "selectedApplicationIDs": [],
        "inactivityTimeout": 300, "defaultSessionType": "drafting",
        "streakThresholdKind": "anyWriting", "streakCustomWords": 250,
        "notificationsEnabled": false, "notifyOnGoals": true, "notifyOnStreaks": true,
        "notifyOnMilestones": true, "weekStart": "sunday", "launchAtLogin": false,
        "startTrackingAtLaunch": true, "onboardingCompleted": false,
        "diagnosticsEnabled": false, "menuBarShowsWordCount": true, "appearance": "system",
        "automaticProjectMatching": true, "publishStatsEnabled": false,
        "showSampleCommunity": false, "schemaVersion": 1})"));

    // Without any optional key the object reads back as the defaults, all eleven absent.
    const auto readBack = json::decodeText<UserSettings>(json::encodeText(defaults));
    EXPECT_EQ(readBack, defaults);
    EXPECT_EQ(readBack.effectivePostPreviewWordLimit(), 200);
    EXPECT_EQ(readBack.effectiveMinimumAutomaticSessionMinutes(), 5);
    EXPECT_TRUE(readBack.effectiveWritingIslandEnabled());
    EXPECT_FALSE(readBack.effectiveHUDEnabled());
}

TEST(UserSettings, DefaultsAreBuiltOncePerProcess) {
    const UserSettings first = UserSettings::defaultSettings();
    const UserSettings second = UserSettings::defaultSettings();
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.writingSchedule.size(), second.writingSchedule.size());
    for (std::size_t i = 0; i < first.writingSchedule.size(); ++i) {
        EXPECT_EQ(first.writingSchedule[i].id, second.writingSchedule[i].id);
    }
}

TEST(UserSettings, EffectiveAccessors) {
    using Setter = std::function<void(UserSettings&)>;
    using Reader = std::function<std::int64_t(const UserSettings&)>;
    const Reader minimumMinutes = &UserSettings::effectiveMinimumAutomaticSessionMinutes;
    const Reader tolerance = &UserSettings::effectiveAutomaticSessionNetToleranceWords;
    const Reader buddySprints = &UserSettings::effectiveCompletedBuddySprints;
    const Reader previewLimit = &UserSettings::effectivePostPreviewWordLimit;
    const struct {
        const char* name;
        Setter set;
        Reader read;
        std::int64_t expected;
    } rows[] = {
        {"minimum minutes absent", [](UserSettings&) {}, minimumMinutes, 5},
        {"minimum minutes 0", [](UserSettings& s) { s.minimumAutomaticSessionMinutes = 0; },
         minimumMinutes, 0},
        {"minimum minutes -3", [](UserSettings& s) { s.minimumAutomaticSessionMinutes = -3; },
         minimumMinutes, 0},
        {"minimum minutes 12", [](UserSettings& s) { s.minimumAutomaticSessionMinutes = 12; },
         minimumMinutes, 12},
        {"tolerance absent", [](UserSettings&) {}, tolerance, 0},
        {"tolerance -4", [](UserSettings& s) { s.automaticSessionNetToleranceWords = -4; },
         tolerance, 0},
        {"tolerance 25", [](UserSettings& s) { s.automaticSessionNetToleranceWords = 25; },
         tolerance, 25},
        {"buddy sprints absent", [](UserSettings&) {}, buddySprints, 0},
        {"buddy sprints -1", [](UserSettings& s) { s.completedBuddySprints = -1; }, buddySprints,
         0},
        {"buddy sprints 7", [](UserSettings& s) { s.completedBuddySprints = 7; }, buddySprints, 7},
        {"preview absent", [](UserSettings&) {}, previewLimit, 200},
        {"preview 0", [](UserSettings& s) { s.postPreviewWordLimit = 0; }, previewLimit, 1},
        {"preview -7", [](UserSettings& s) { s.postPreviewWordLimit = -7; }, previewLimit, 1},
        {"preview 1", [](UserSettings& s) { s.postPreviewWordLimit = 1; }, previewLimit, 1},
        {"preview 350", [](UserSettings& s) { s.postPreviewWordLimit = 350; }, previewLimit, 350},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserSettings settings = UserSettings::defaultSettings();
        row.set(settings);
        EXPECT_EQ(row.read(settings), row.expected);
    }

    UserSettings settings = UserSettings::defaultSettings();
    EXPECT_FALSE(settings.effectiveHUDEnabled());
    EXPECT_TRUE(settings.effectiveWritingIslandEnabled());
    EXPECT_EQ(settings.effectiveCardPalette(), CardPalette::ember);
    EXPECT_EQ(settings.effectiveCardAnimation(), CardAnimation::embers);
    settings.hudEnabled = true;
    settings.writingIslandEnabled = false;
    settings.cardPalette = CardPalette::ocean;
    settings.cardAnimation = CardAnimation::none;
    EXPECT_TRUE(settings.effectiveHUDEnabled());
    EXPECT_FALSE(settings.effectiveWritingIslandEnabled());
    EXPECT_EQ(settings.effectiveCardPalette(), CardPalette::ocean);
    EXPECT_EQ(settings.effectiveCardAnimation(), CardAnimation::none);
}

TEST(UserSettings, StreakThresholdWords) {
    const struct {
        StreakThresholdKind kind;
        std::int64_t customWords;
        std::int64_t expected;
    } rows[] = {
        {StreakThresholdKind::anyWriting, 1200, 0}, {StreakThresholdKind::words100, 1200, 100},
        {StreakThresholdKind::words250, 1200, 250}, {StreakThresholdKind::words250, -10, 250},
        {StreakThresholdKind::words500, 0, 500},    {StreakThresholdKind::custom, 1200, 1200},
        {StreakThresholdKind::custom, 0, 0},        {StreakThresholdKind::custom, -10, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.kind)) + " " + std::to_string(row.customWords));
        UserSettings settings;
        settings.streakThresholdKind = row.kind;
        settings.streakCustomWords = row.customWords;
        EXPECT_EQ(settings.streakThresholdWords(), row.expected);
    }
}

TEST(UserSettings, IsScheduledDayFollowsTheFirstEntryForTheWeekday) {
    UserSettings settings = UserSettings::defaultSettings();
    for (std::int64_t weekday = 1; weekday <= 7; ++weekday) {
        EXPECT_TRUE(settings.isScheduledDay(weekday)) << weekday;
    }
    EXPECT_FALSE(settings.isScheduledDay(0));
    EXPECT_FALSE(settings.isScheduledDay(8));

    settings.writingSchedule = {WritingSchedule{"A", 3, false}, WritingSchedule{"B", 3, true},
                                WritingSchedule{"C", 5, true}, WritingSchedule{"D", 5, false}};
    EXPECT_FALSE(settings.isScheduledDay(3));
    EXPECT_TRUE(settings.isScheduledDay(5));
    EXPECT_FALSE(settings.isScheduledDay(1));

    settings.writingSchedule.clear();
    for (std::int64_t weekday = 0; weekday <= 8; ++weekday) {
        EXPECT_FALSE(settings.isScheduledDay(weekday)) << weekday;
    }
}

TEST(UserSettings, EveryFieldTakesPartInEquality) {
    using Change = records::FieldChange<UserSettings>;
    records::expectEachFieldChangeBreaksEquality<UserSettings>(
        customSettings(), records::fieldNames(shape()),
        std::vector<Change>{
            {"trackingMode", [](auto& s) { s.trackingMode = TrackingMode::automatic; }},
            {"selectedApplicationIDs",
             [](auto& s) { std::swap(s.selectedApplicationIDs[0], s.selectedApplicationIDs[1]); }},
            {"inactivityTimeout", [](auto& s) { s.inactivityTimeout = InactivityTimeout::never; }},
            {"defaultSessionType", [](auto& s) { s.defaultSessionType = SessionType::other; }},
            {"streakThresholdKind",
             [](auto& s) { s.streakThresholdKind = StreakThresholdKind::words100; }},
            {"streakCustomWords", [](auto& s) { s.streakCustomWords = 1201; }},
            {"notificationsEnabled", [](auto& s) { s.notificationsEnabled = false; }},
            {"notifyOnGoals", [](auto& s) { s.notifyOnGoals = true; }},
            {"notifyOnStreaks", [](auto& s) { s.notifyOnStreaks = true; }},
            {"notifyOnMilestones", [](auto& s) { s.notifyOnMilestones = true; }},
            {"writingSchedule", [](auto& s) { s.writingSchedule[1].targetWords = 0; }},
            {"weekStart", [](auto& s) { s.weekStart = WeekStart::sunday; }},
            {"launchAtLogin", [](auto& s) { s.launchAtLogin = false; }},
            {"startTrackingAtLaunch", [](auto& s) { s.startTrackingAtLaunch = true; }},
            {"onboardingCompleted", [](auto& s) { s.onboardingCompleted = false; }},
            {"currentProjectID", [](auto& s) { s.currentProjectID = "PROJECT-2"; }},
            {"diagnosticsEnabled", [](auto& s) { s.diagnosticsEnabled = false; }},
            {"menuBarShowsWordCount", [](auto& s) { s.menuBarShowsWordCount = true; }},
            {"hudEnabled", [](auto& s) { s.hudEnabled.reset(); }},
            {"writingIslandEnabled", [](auto& s) { s.writingIslandEnabled = true; }},
            {"cardPalette", [](auto& s) { s.cardPalette = CardPalette::ember; }},
            {"cardAnimation", [](auto& s) { s.cardAnimation.reset(); }},
            {"completedBuddySprints", [](auto& s) { s.completedBuddySprints = 4; }},
            {"appearance", [](auto& s) { s.appearance = AppAppearance::light; }},
            {"automaticProjectMatching", [](auto& s) { s.automaticProjectMatching = true; }},
            {"minimumAutomaticSessionMinutes",
             [](auto& s) { s.minimumAutomaticSessionMinutes = 3; }},
            {"automaticSessionNetToleranceWords",
             [](auto& s) { s.automaticSessionNetToleranceWords.reset(); }},
            {"globalHotkey", [](auto& s) { s.globalHotkey->enabled = false; }},
            {"communityDisplayName", [](auto& s) { s.communityDisplayName = ""; }},
            {"publishStatsEnabled", [](auto& s) { s.publishStatsEnabled = false; }},
            {"showSampleCommunity", [](auto& s) { s.showSampleCommunity = false; }},
            {"postPreviewWordLimit", [](auto& s) { s.postPreviewWordLimit = 351; }},
            {"schemaVersion", [](auto& s) { s.schemaVersion = 1; }},
        });
}

TEST(UserSettings, DecodeOrDefaultReadsValidText) {
    fakes::CapturingLogSink::Scope log;
    const UserSettings custom = customSettings();
    EXPECT_EQ(UserSettings::decodeOrDefault(json::encodeText(custom)), custom);
    EXPECT_TRUE(log.sink().entries().empty());
}

TEST(UserSettings, FailedDecodeGivesDefaultsAndLogsTheKeyButNotTheValue) {
    const auto withEdit = [](const std::function<void(json::Value&)>& edit) {
        json::Value object = json::encode(customSettings(), json::kStoreOptions);
        edit(object);
        return json::dump(object);
    };
    const struct {
        const char* name;
        std::string text;
        std::string loggedKey;
    } rows[] = {
        {"missing schemaVersion", withEdit([](json::Value& o) { o.erase("schemaVersion"); }),
         "schemaVersion"},
        {"display name as palette", withEdit([](json::Value& o) { o["cardPalette"] = "Gold"; }),
         "cardPalette"},
        {"schedule entry weekday as text",
         withEdit([](json::Value& o) { o["writingSchedule"][1]["weekday"] = "Gold"; }),
         "writingSchedule[1].weekday"},
        {"community name as number",
         withEdit([](json::Value& o) { o["communityDisplayName"] = 7; }), "communityDisplayName"},
        {"malformed", "{\"trackingMode\": \"Gold", ""},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fakes::CapturingLogSink::Scope log;
        EXPECT_EQ(UserSettings::decodeOrDefault(row.text), UserSettings::defaultSettings());
        const auto entries = log.sink().entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].category, "database");
        EXPECT_EQ(entries[0].level, LogLevel::error);
        EXPECT_NE(entries[0].message.find(row.loggedKey), std::string::npos) << entries[0].message;
        // Neither the offending value nor any other stored value reaches the log.
        for (const char* value : {"Gold", "Pen Name", "PROJECT-1", "APP-1"}) {
            EXPECT_EQ(entries[0].message.find(value), std::string::npos) << entries[0].message;
        }
    }
}

}  // namespace
}  // namespace lexmoor
