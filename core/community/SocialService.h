#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "community/CommunityData.h"
#include "community/LeaderboardEntry.h"
#include "community/LeaderboardKind.h"
#include "community/PublicIdentity.h"
#include "community/PublicStats.h"
#include "community/SocialBackend.h"
#include "community/WriterComparison.h"
#include "model/DateProviding.h"
#include "statistics/StatisticsService.h"
#include "store/Database.h"
#include "store/SettingsRepository.h"

namespace lexmoor {

// The engine's door to the local community: publishes and removes the user's own profile,
// keeps the follows, and answers the leaderboards and comparisons. Caches nothing: every
// operation reads the document (and the settings) again. While the setting asks for them the
// four sample writers join every read; they are never written.
//
// A stored document is never replaced by an empty one because it could not be read: only a
// missing file, a zero-byte file or an object without members ("{}", as the settings page
// creates it) is the empty document. Any other failed read shows as empty (logged once) but
// a change then either stops (the file can't be read: the change throws and writes nothing)
// or first keeps the file beside as "community.json.unreadable-<UTC time>" (it can be read
// but not decoded).
//
// Used from the main thread only: each change is a read, a change in memory and a whole-file
// save, so changes from two threads could lose one.
class SocialService {
  public:
    static constexpr std::string_view currentUserID = "local-user";
    static constexpr std::string_view kSetAsideInfix = ".unreadable-";

    // Without a backend the document is "community.json" in the application's data directory.
    SocialService(std::shared_ptr<Database> database, std::shared_ptr<StatisticsService> statistics,
                  std::shared_ptr<SocialBackend> backend,
                  std::shared_ptr<const DateProviding> dateProvider);

    std::optional<std::filesystem::path> storageURL() const { return backend_->storageURL(); }

    // The stored document, then the samples whose id no stored profile takes. Never fails.
    CommunityData loadCommunity() const;
    // The user's figures now, from the statistics service.
    PublicStats currentPublicStats() const;

    // Replaces the user's own profile with fresh figures and the given identity, appended
    // after the other stored profiles. Reads the document once and writes it once.
    void publishSelf(const std::string& displayName, const std::optional<PublicIdentity>& identity);
    // Removes the user's own profile; saves (and so creates the file) even when there was none.
    void removeSelf();

    // Every profile of loadCommunity() by the kind's figure, largest first; equal figures keep
    // their list order. Ranks run 1 to n.
    std::vector<LeaderboardEntry> leaderboard(LeaderboardKind kind) const;
    std::vector<std::pair<LeaderboardKind, std::vector<LeaderboardEntry>>> allLeaderboards() const;

    std::vector<CommunityProfile> profiles() const;
    std::optional<CommunityProfile> profile(std::string_view id) const;
    // The followed profiles in profile order; followed ids without a profile are skipped.
    std::vector<CommunityProfile> followedProfiles() const;
    bool isFollowing(std::string_view id) const;
    // Both save even when nothing changed. Ids are not checked against the profiles.
    void follow(const std::string& id);
    void unfollow(const std::string& id);

    // Eight rows of the user's last published figures against the other profile's; empty
    // while the user has not published.
    std::vector<WriterComparison> comparison(const CommunityProfile& other) const;

  private:
    enum class StoredState { usable, unreadable, undecodable };
    struct Stored {
        CommunityData data;
        StoredState state = StoredState::usable;
        std::exception_ptr error;
    };

    // The stored document without samples; a failed read gives the empty document and says why.
    Stored loadStored() const;
    // The stored document for a change. Throws, writing nothing, when it can't be read; keeps an
    // undecodable file beside before the change replaces it.
    CommunityData loadForChange();
    void saveChange(CommunityData data);
    void setFollowing(const std::string& id, bool following);
    void setAsideUndecodableFile() const;

    const std::shared_ptr<StatisticsService> statistics_;
    const std::shared_ptr<SocialBackend> backend_;
    const SettingsRepository settingsRepository_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    // What a failed read gives, stamped at construction so that every such read gives the
    // same value.
    const CommunityData emptyDocument_;
    // A failed read is logged once per service, not at every refresh. Main thread only.
    mutable bool loggedReadFailure_ = false;
};

}  // namespace lexmoor
