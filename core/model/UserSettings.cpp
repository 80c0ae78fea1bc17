#include "model/UserSettings.h"

#include <algorithm>

#include "model/HashCombine.h"
#include "model/LexmoorError.h"
#include "model/Log.h"

namespace lexmoor {

UserSettings UserSettings::defaultSettings() {
    // Built once, so the week's identifiers stay the same for the whole run.
    static const UserSettings defaults = [] {
        UserSettings settings;
        settings.writingSchedule = WritingSchedule::defaultWeek();
        return settings;
    }();
    return defaults;
}

UserSettings UserSettings::decodeOrDefault(std::string_view text) {
    try {
        return json::decodeText<UserSettings>(text, json::kStoreOptions);
    } catch (const LexmoorError& error) {
        // The JSON layer's message names the key path and what was wrong, never the value.
        std::string message = "Stored settings could not be read, using the defaults: ";
        message.append(error.message());
        Log::database().error(message);
        return defaultSettings();
    }
}

std::int64_t UserSettings::effectiveMinimumAutomaticSessionMinutes() const {
    return std::max<std::int64_t>(minimumAutomaticSessionMinutes.value_or(5), 0);
}

std::int64_t UserSettings::effectiveAutomaticSessionNetToleranceWords() const {
    return std::max<std::int64_t>(automaticSessionNetToleranceWords.value_or(0), 0);
}

std::int64_t UserSettings::effectiveCompletedBuddySprints() const {
    return std::max<std::int64_t>(completedBuddySprints.value_or(0), 0);
}

std::int64_t UserSettings::effectivePostPreviewWordLimit() const {
    return std::max<std::int64_t>(postPreviewWordLimit.value_or(200), 1);
}

std::int64_t UserSettings::streakThresholdWords() const {
    switch (streakThresholdKind) {
        case StreakThresholdKind::anyWriting:
            return 0;
        case StreakThresholdKind::words100:
            return 100;
        case StreakThresholdKind::words250:
            return 250;
        case StreakThresholdKind::words500:
            return 500;
        case StreakThresholdKind::custom:
            return std::max<std::int64_t>(streakCustomWords, 0);
    }
    return 0;
}

bool UserSettings::isScheduledDay(std::int64_t weekday) const {
    const auto entry = std::ranges::find(writingSchedule, weekday, &WritingSchedule::weekday);
    return entry != writingSchedule.end() && entry->enabled;
}

UserSettings UserSettings::decodeJson(const json::Reader& reader) {
    UserSettings result;
    result.trackingMode = reader.required<TrackingMode>("trackingMode");
    result.selectedApplicationIDs =
        reader.required<std::vector<std::string>>("selectedApplicationIDs");
    result.inactivityTimeout = reader.required<InactivityTimeout>("inactivityTimeout");
    result.defaultSessionType = reader.required<SessionType>("defaultSessionType");
    result.streakThresholdKind = reader.required<StreakThresholdKind>("streakThresholdKind");
    result.streakCustomWords = reader.required<std::int64_t>("streakCustomWords");
    result.notificationsEnabled = reader.required<bool>("notificationsEnabled");
    result.notifyOnGoals = reader.required<bool>("notifyOnGoals");
    result.notifyOnStreaks = reader.required<bool>("notifyOnStreaks");
    result.notifyOnMilestones = reader.required<bool>("notifyOnMilestones");
    result.writingSchedule = reader.required<std::vector<WritingSchedule>>("writingSchedule");
    result.weekStart = reader.required<WeekStart>("weekStart");
    result.launchAtLogin = reader.required<bool>("launchAtLogin");
    result.startTrackingAtLaunch = reader.required<bool>("startTrackingAtLaunch");
    result.onboardingCompleted = reader.required<bool>("onboardingCompleted");
    result.currentProjectID = reader.optional<std::string>("currentProjectID");
    result.diagnosticsEnabled = reader.required<bool>("diagnosticsEnabled");
    result.menuBarShowsWordCount = reader.required<bool>("menuBarShowsWordCount");
    result.hudEnabled = reader.optional<bool>("hudEnabled");
    result.writingIslandEnabled = reader.optional<bool>("writingIslandEnabled");
    result.cardPalette = reader.optional<CardPalette>("cardPalette");
    result.cardAnimation = reader.optional<CardAnimation>("cardAnimation");
    result.completedBuddySprints = reader.optional<std::int64_t>("completedBuddySprints");
    result.appearance = reader.required<AppAppearance>("appearance");
    result.automaticProjectMatching = reader.required<bool>("automaticProjectMatching");
    result.minimumAutomaticSessionMinutes =
        reader.optional<std::int64_t>("minimumAutomaticSessionMinutes");
    result.automaticSessionNetToleranceWords =
        reader.optional<std::int64_t>("automaticSessionNetToleranceWords");
    result.globalHotkey = reader.optional<HotkeyConfiguration>("globalHotkey");
    result.communityDisplayName = reader.optional<std::string>("communityDisplayName");
    result.publishStatsEnabled = reader.required<bool>("publishStatsEnabled");
    result.showSampleCommunity = reader.required<bool>("showSampleCommunity");
    result.postPreviewWordLimit = reader.optional<std::int64_t>("postPreviewWordLimit");
    result.schemaVersion = reader.required<std::int64_t>("schemaVersion");
    return result;
}

void UserSettings::encodeJson(json::Writer& writer) const {
    writer.required("trackingMode", trackingMode);
    writer.required("selectedApplicationIDs", selectedApplicationIDs);
    writer.required("inactivityTimeout", inactivityTimeout);
    writer.required("defaultSessionType", defaultSessionType);
    writer.required("streakThresholdKind", streakThresholdKind);
    writer.required("streakCustomWords", streakCustomWords);
    writer.required("notificationsEnabled", notificationsEnabled);
    writer.required("notifyOnGoals", notifyOnGoals);
    writer.required("notifyOnStreaks", notifyOnStreaks);
    writer.required("notifyOnMilestones", notifyOnMilestones);
    writer.required("writingSchedule", writingSchedule);
    writer.required("weekStart", weekStart);
    writer.required("launchAtLogin", launchAtLogin);
    writer.required("startTrackingAtLaunch", startTrackingAtLaunch);
    writer.required("onboardingCompleted", onboardingCompleted);
    writer.optional("currentProjectID", currentProjectID);
    writer.required("diagnosticsEnabled", diagnosticsEnabled);
    writer.required("menuBarShowsWordCount", menuBarShowsWordCount);
    writer.optional("hudEnabled", hudEnabled);
    writer.optional("writingIslandEnabled", writingIslandEnabled);
    writer.optional("cardPalette", cardPalette);
    writer.optional("cardAnimation", cardAnimation);
    writer.optional("completedBuddySprints", completedBuddySprints);
    writer.required("appearance", appearance);
    writer.required("automaticProjectMatching", automaticProjectMatching);
    writer.optional("minimumAutomaticSessionMinutes", minimumAutomaticSessionMinutes);
    writer.optional("automaticSessionNetToleranceWords", automaticSessionNetToleranceWords);
    writer.optional("globalHotkey", globalHotkey);
    writer.optional("communityDisplayName", communityDisplayName);
    writer.required("publishStatsEnabled", publishStatsEnabled);
    writer.required("showSampleCommunity", showSampleCommunity);
    writer.optional("postPreviewWordLimit", postPreviewWordLimit);
    writer.required("schemaVersion", schemaVersion);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::UserSettings>::operator()(
    const lexmoor::UserSettings& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.trackingMode)
        .add(value.selectedApplicationIDs)
        .add(value.inactivityTimeout)
        .add(value.defaultSessionType)
        .add(value.streakThresholdKind)
        .add(value.streakCustomWords)
        .add(value.notificationsEnabled)
        .add(value.notifyOnGoals)
        .add(value.notifyOnStreaks)
        .add(value.notifyOnMilestones)
        .add(value.writingSchedule)
        .add(value.weekStart)
        .add(value.launchAtLogin)
        .add(value.startTrackingAtLaunch)
        .add(value.onboardingCompleted)
        .add(value.currentProjectID)
        .add(value.diagnosticsEnabled)
        .add(value.menuBarShowsWordCount)
        .add(value.hudEnabled)
        .add(value.writingIslandEnabled)
        .add(value.cardPalette)
        .add(value.cardAnimation)
        .add(value.completedBuddySprints)
        .add(value.appearance)
        .add(value.automaticProjectMatching)
        .add(value.minimumAutomaticSessionMinutes)
        .add(value.automaticSessionNetToleranceWords)
        .add(value.globalHotkey)
        .add(value.communityDisplayName)
        .add(value.publishStatsEnabled)
        .add(value.showSampleCommunity)
        .add(value.postPreviewWordLimit)
        .add(value.schemaVersion)
        .value();
}
