#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/AppAppearance.h"
#include "model/CardAnimation.h"
#include "model/CardPalette.h"
#include "model/HotkeyConfiguration.h"
#include "model/InactivityTimeout.h"
#include "model/Json.h"
#include "model/SessionType.h"
#include "model/StreakThresholdKind.h"
#include "model/TrackingMode.h"
#include "model/WeekStart.h"
#include "model/WritingSchedule.h"

namespace lexmoor {

// The one persisted preferences record. A plain value: every holder keeps its own copy and
// sees a change only when it reloads.
//
// The member initialisers hold the default values, except `writingSchedule`, which starts
// empty: the default record with its week comes from defaultSettings().
struct UserSettings {
    TrackingMode trackingMode = TrackingMode::automaticFiltered;
    std::vector<std::string> selectedApplicationIDs;
    InactivityTimeout inactivityTimeout = InactivityTimeout::fiveMinutes;
    SessionType defaultSessionType = SessionType::drafting;
    StreakThresholdKind streakThresholdKind = StreakThresholdKind::anyWriting;
    std::int64_t streakCustomWords = 250;
    bool notificationsEnabled = false;
    bool notifyOnGoals = true;
    bool notifyOnStreaks = true;
    bool notifyOnMilestones = true;
    std::vector<WritingSchedule> writingSchedule;
    WeekStart weekStart = WeekStart::sunday;
    bool launchAtLogin = false;
    bool startTrackingAtLaunch = true;
    bool onboardingCompleted = false;
    std::optional<std::string> currentProjectID = std::nullopt;
    bool diagnosticsEnabled = false;
    bool menuBarShowsWordCount = true;
    std::optional<bool> hudEnabled = std::nullopt;
    std::optional<bool> writingIslandEnabled = std::nullopt;
    std::optional<CardPalette> cardPalette = std::nullopt;
    std::optional<CardAnimation> cardAnimation = std::nullopt;
    std::optional<std::int64_t> completedBuddySprints = std::nullopt;
    AppAppearance appearance = AppAppearance::system;
    bool automaticProjectMatching = true;
    std::optional<std::int64_t> minimumAutomaticSessionMinutes = std::nullopt;
    std::optional<std::int64_t> automaticSessionNetToleranceWords = std::nullopt;
    // No hotkey is registered when absent or not enabled.
    std::optional<HotkeyConfiguration> globalHotkey = std::nullopt;
    std::optional<std::string> communityDisplayName = std::nullopt;
    bool publishStatsEnabled = false;
    bool showSampleCommunity = false;
    std::optional<std::int64_t> postPreviewWordLimit = std::nullopt;
    std::int64_t schemaVersion = 1;

    // The default record, built once per process and returned by copy: its week's entry
    // identifiers are the same for every call within one run.
    static UserSettings defaultSettings();

    // Reads stored settings text. Text that does not read as a whole record (malformed, a
    // required key missing or null, a wrong type, an unknown stored value) gives
    // defaultSettings(), after logging which key failed, never the values.
    static UserSettings decodeOrDefault(std::string_view text);

    // Working values of the optional fields.
    std::int64_t effectiveMinimumAutomaticSessionMinutes() const;     // 5 when absent, >= 0
    std::int64_t effectiveAutomaticSessionNetToleranceWords() const;  // 0 when absent, >= 0
    bool effectiveHUDEnabled() const { return hudEnabled.value_or(false); }
    bool effectiveWritingIslandEnabled() const { return writingIslandEnabled.value_or(true); }
    CardPalette effectiveCardPalette() const { return cardPalette.value_or(CardPalette::ember); }
    CardAnimation effectiveCardAnimation() const {
        return cardAnimation.value_or(CardAnimation::embers);
    }
    std::int64_t effectiveCompletedBuddySprints() const;  // 0 when absent, >= 0
    std::int64_t effectivePostPreviewWordLimit() const;   // 200 when absent, >= 1

    // The words a day needs to count for the streak.
    std::int64_t streakThresholdWords() const;

    // The `enabled` flag of the first schedule entry for the weekday (1 Sunday to 7
    // Saturday); false when no entry has it.
    bool isScheduledDay(std::int64_t weekday) const;

    friend bool operator==(const UserSettings&, const UserSettings&) = default;

    // Strict and whole: every always-present key is required, and there are no per-key
    // defaults.
    static UserSettings decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::UserSettings> {
    std::size_t operator()(const lexmoor::UserSettings& value) const noexcept;
};
