#include "community/SocialService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "community/JSONFileSocialBackend.h"
#include "community/SampleCommunity.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "store/AppPaths.h"
#include "store/FileIO.h"

namespace lexmoor {
namespace fs = std::filesystem;
namespace {

// Whether the file holds an object without members, the "{}" the settings page writes into a
// missing file: that one is the empty document, not a damaged one.
bool holdsEmptyObject(const fs::path& file) {
    std::string contents;
    if (fileio::readWholeFile(file, contents) != fileio::ReadOutcome::read) {
        return false;
    }
    try {
        const json::Value value = json::parse(contents);
        return value.is_object() && value.empty();
    } catch (const LexmoorError&) {
        return false;
    }
}

// "yyyyMMdd'T'HHmmss'Z'" in UTC.
std::string compactTimestamp(Date date) {
    std::string text = json::formatISO8601(date);
    std::erase_if(text, [](char c) { return c == '-' || c == ':'; });
    return text;
}

// Renames `from` to `to` unless `to` exists. False when `to` exists; throws on other failures.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        throw std::system_error(errno, std::generic_category(),
                                "the community file could not be set aside");
    }
    // A file system without the no-replace rename: a hard link never replaces either, and the
    // save that follows moves the new file over the old name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    throw std::system_error(errno, std::generic_category(),
                            "the community file could not be set aside");
}

// Largest value first; NaN after every number, so the order stays a strict weak one.
bool rankedBefore(double a, double b) {
    return !std::isnan(a) && (std::isnan(b) || a > b);
}

}  // namespace

SocialService::SocialService(std::shared_ptr<Database> database,
                             std::shared_ptr<StatisticsService> statistics,
                             std::shared_ptr<SocialBackend> backend,
                             std::shared_ptr<const DateProviding> dateProvider)
    : statistics_(std::move(statistics)),
      backend_(backend ? std::move(backend)
                       : std::make_shared<JSONFileSocialBackend>(
                             AppPaths::shared().dataDirectory() / AppPaths::kCommunityFileName,
                             dateProvider)),
      settingsRepository_(std::move(database), dateProvider),
      dateProvider_(std::move(dateProvider)),
      emptyDocument_(CommunityData::empty(dateProvider_->now())) {}

SocialService::Stored SocialService::loadStored() const {
    try {
        return {backend_->load(), StoredState::usable, nullptr};
    } catch (const LexmoorError& error) {
        if (error.errorCase() != LexmoorError::Case::invalidData) {
            return {emptyDocument_, StoredState::unreadable, std::current_exception()};
        }
        const auto url = backend_->storageURL();
        if (url && holdsEmptyObject(*url)) {
            return {emptyDocument_, StoredState::usable, nullptr};
        }
        return {emptyDocument_, StoredState::undecodable, std::current_exception()};
    } catch (...) {
        return {emptyDocument_, StoredState::unreadable, std::current_exception()};
    }
}

CommunityData SocialService::loadCommunity() const {
    Stored stored = loadStored();
    if (stored.state == StoredState::usable) {
        loggedReadFailure_ = false;
    } else if (!loggedReadFailure_) {
        loggedReadFailure_ = true;
        Log::app().error(stored.state == StoredState::unreadable
                             ? "community file could not be read; showing no profiles"
                             : "community file could not be decoded; showing no profiles");
    }
    CommunityData data = std::move(stored.data);

    UserSettings settings = UserSettings::defaultSettings();
    try {
        settings = settingsRepository_.load();
    } catch (...) {
        // Unreadable settings read as the defaults.
    }
    if (settings.showSampleCommunity) {
        std::vector<CommunityProfile> samples = SampleCommunity::profiles(dateProvider_->now());
        for (CommunityProfile& sample : samples) {
            const bool hidden =
                std::any_of(data.profiles.begin(), data.profiles.end(),
                            [&sample](const CommunityProfile& p) { return p.id == sample.id; });
            if (!hidden) {
                data.profiles.push_back(std::move(sample));
            }
        }
    }
    return data;
}

PublicStats SocialService::currentPublicStats() const {
    const Date now = dateProvider_->now();
    const LifetimeStatistics lifetime = statistics_->lifetimeStatistics();
    const StreakStatistics streaks = statistics_->streakStatistics();
    const PeriodStatistics week = statistics_->weeklyStatistics(now);
    const PeriodStatistics month = statistics_->monthlyStatistics(now);
    return PublicStats{
        .allTimeWords = lifetime.lifetimeNetWords,
        .wordsThisWeek = week.netWords,
        .wordsThisMonth = month.netWords,
        .activeSeconds = lifetime.totalActiveSeconds,
        .sessions = lifetime.totalSessions,
        .writingDays = lifetime.writingDays,
        .currentStreak = streaks.currentStreak,
        .longestStreak = streaks.longestStreak,
        .updatedAt = now,
    };
}

CommunityData SocialService::loadForChange() {
    Stored stored = loadStored();
    switch (stored.state) {
        case StoredState::usable:
            break;
        case StoredState::unreadable:
            Log::app().error("community file could not be read; the change was not saved");
            std::rethrow_exception(stored.error);
        case StoredState::undecodable:
            setAsideUndecodableFile();
            break;
    }
    return std::move(stored.data);
}

void SocialService::setAsideUndecodableFile() const {
    const auto url = backend_->storageURL();
    if (!url) {
        Log::app().error("community document could not be decoded; the change was not saved");
        throw LexmoorError::invalidData(
            "the community document could not be decoded and cannot be kept aside");
    }
    const std::string base = url->filename().native() + std::string(kSetAsideInfix) +
                             compactTimestamp(dateProvider_->now());
    // Never over an earlier set-aside file: a second one within the same second gets a suffix.
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool renamed = false;
        try {
            renamed = renameWithoutReplacing(*url, url->parent_path() / name);
        } catch (...) {
            Log::app().error(
                "community file could not be decoded nor set aside; the change was "
                "not saved");
            throw;
        }
        if (renamed) {
            fileio::syncDirectory(url->has_parent_path() ? url->parent_path() : fs::path("."));
            Log::app().notice("community file could not be decoded; kept beside it and replaced");
            return;
        }
    }
    Log::app().error("community file could not be set aside; the change was not saved");
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "the community file could not be set aside");
}

void SocialService::saveChange(CommunityData data) {
    data.updatedAt = dateProvider_->now();
    backend_->save(data);
}

void SocialService::publishSelf(const std::string& displayName,
                                const std::optional<PublicIdentity>& identity) {
    CommunityData data = loadForChange();
    CommunityProfile self{
        .id = std::string(currentUserID),
        .displayName = displayName,
        .isCurrentUser = true,
        .stats = currentPublicStats(),
        .isSample = false,
        .identity = identity,
    };
    std::erase_if(data.profiles, [](const CommunityProfile& p) { return p.id == currentUserID; });
    data.profiles.push_back(std::move(self));
    saveChange(std::move(data));
}

void SocialService::removeSelf() {
    CommunityData data = loadForChange();
    std::erase_if(data.profiles, [](const CommunityProfile& p) { return p.id == currentUserID; });
    saveChange(std::move(data));
}

std::vector<LeaderboardEntry> SocialService::leaderboard(LeaderboardKind kind) const {
    CommunityData data = loadCommunity();
    std::vector<LeaderboardEntry> entries;
    entries.reserve(data.profiles.size());
    for (CommunityProfile& profile : data.profiles) {
        const double value = leaderboardkind::value(kind, profile.stats);
        entries.push_back({.rank = 0, .profile = std::move(profile), .value = value});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                         return rankedBefore(a.value, b.value);
                     });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].rank = static_cast<std::int64_t>(i) + 1;
    }
    return entries;
}

std::vector<std::pair<LeaderboardKind, std::vector<LeaderboardEntry>>>
SocialService::allLeaderboards() const {
    std::vector<std::pair<LeaderboardKind, std::vector<LeaderboardEntry>>> boards;
    for (const auto& entry : EnumTable<LeaderboardKind>::entries) {
        boards.emplace_back(entry.value, leaderboard(entry.value));
    }
    return boards;
}

std::vector<CommunityProfile> SocialService::profiles() const {
    return loadCommunity().profiles;
}

std::optional<CommunityProfile> SocialService::profile(std::string_view id) const {
    CommunityData data = loadCommunity();
    for (CommunityProfile& candidate : data.profiles) {
        if (candidate.id == id) {
            return std::move(candidate);
        }
    }
    return std::nullopt;
}

std::vector<CommunityProfile> SocialService::followedProfiles() const {
    CommunityData data = loadCommunity();
    std::vector<CommunityProfile> followed;
    for (CommunityProfile& candidate : data.profiles) {
        if (std::find(data.followedProfileIDs.begin(), data.followedProfileIDs.end(),
                      candidate.id) != data.followedProfileIDs.end()) {
            followed.push_back(std::move(candidate));
        }
    }
    return followed;
}

bool SocialService::isFollowing(std::string_view id) const {
    const CommunityData data = loadCommunity();
    return std::find(data.followedProfileIDs.begin(), data.followedProfileIDs.end(), id) !=
           data.followedProfileIDs.end();
}

void SocialService::follow(const std::string& id) {
    setFollowing(id, true);
}

void SocialService::unfollow(const std::string& id) {
    setFollowing(id, false);
}

void SocialService::setFollowing(const std::string& id, bool following) {
    CommunityData data = loadForChange();
    auto& ids = data.followedProfileIDs;
    if (following) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    } else {
        std::erase(ids, id);
    }
    saveChange(std::move(data));
}

std::vector<WriterComparison> SocialService::comparison(const CommunityProfile& other) const {
    const CommunityData data = loadCommunity();
    const CommunityProfile* self = data.currentUserProfile();
    if (self == nullptr) {
        return {};
    }
    const PublicStats& you = self->stats;
    const PublicStats& them = other.stats;
    const auto row = [](std::string label, std::int64_t mine, std::int64_t theirs) {
        return WriterComparison{.label = std::move(label),
                                .you = static_cast<double>(mine),
                                .them = static_cast<double>(theirs),
                                .isTime = false};
    };
    return {
        row("Words this week", you.wordsThisWeek, them.wordsThisWeek),
        row("Words this month", you.wordsThisMonth, them.wordsThisMonth),
        row("All-time words", you.allTimeWords, them.allTimeWords),
        WriterComparison{.label = "Active time",
                         .you = you.activeSeconds,
                         .them = them.activeSeconds,
                         .isTime = true},
        row("Sessions", you.sessions, them.sessions),
        row("Writing days", you.writingDays, them.writingDays),
        row("Current streak", you.currentStreak, them.currentStreak),
        row("Longest streak", you.longestStreak, them.longestStreak),
    };
}

}  // namespace lexmoor
