#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "community/CommunityPublicProfile.h"
#include "community/MyCommunityProfile.h"
#include "community/ProfileEnvelope.h"

namespace lexmoor {
namespace {

using OwnReply = ProfileEnvelope<OwnProfileDTO>;
using PublicReply = ProfileEnvelope<PublicProfileDTO>;

MyCommunityProfile ownDefaults() {
    return MyCommunityProfile{};
}

MyCommunityProfile own(std::string displayName, std::optional<std::string> username) {
    MyCommunityProfile profile;
    profile.username = std::move(username);
    profile.displayName = std::move(displayName);
    return profile;
}

TEST(MyCommunityProfile, RepliesBecomeProfilesWithDefaults) {
    struct Row {
        std::string profile;
        std::optional<MyCommunityProfile> expected;
    };
    MyCommunityProfile full = own("Ann", "ann");
    full.penName = "";
    full.bio = "Bio";
    full.avatarURL = "https://a.example/a.png";
    full.links = {AuthorLink{"L1", "Site", "https://a.example", "website"},
                  AuthorLink{std::nullopt, "News", "https://n.example", "letter"}};
    full.profileVisibility = "friends";
    full.statsVisibility = "public";
    full.leaderboardVisibility = "global";
    full.allowFollowing = false;
    full.analyticsEnabled = true;
    full.ogImageURL = "/og/ann.png";
    full.identity = PublicIdentity{"The Night Owl", "marathoner", "night", "moon", "Ember", 7};
    MyCommunityProfile nulls = ownDefaults();
    MyCommunityProfile followingOff = ownDefaults();
    followingOff.allowFollowing = false;
    const Row rows[] = {
        {"{}", ownDefaults()},
        {R"({"username": "ann"})", own("ann", "ann")},
        {R"({"username": "ann", "display_name": ""})", own("", "ann")},
        {R"({"allow_following": null, "analytics_enabled": null, "links": null,
             "profile_visibility": null, "identity": null})",
         nulls},
        {R"({"allow_following": false})", followingOff},
        {R"({"username": "ann", "display_name": "Ann", "pen_name": "", "bio": "Bio",
             "avatar_url": "https://a.example/a.png",
             "links": [{"id": "L1", "label": "Site", "url": "https://a.example", "kind": "website"},
                       {"label": "News", "url": "https://n.example", "kind": "letter"}],
             "profile_visibility": "friends", "stats_visibility": "public",
             "leaderboard_visibility": "global", "allow_following": false,
             "analytics_enabled": true, "og_image_url": "/og/ann.png",
             "identity": {"title": "The Night Owl", "archetype": "marathoner",
                          "time_of_day": "night", "symbol": "moon", "dna_name": "Ember",
                          "seed": 7}})",
         full},
        // Spellings the conversion never produces are ignored.
        {R"({"avatarURL": "x", "ogImageURL": "y"})", ownDefaults()},
        {R"({"links": [{"label": "Site", "url": "https://a.example"}]})", std::nullopt},
        {R"({"links": {}})", std::nullopt},
        {R"({"allow_following": "yes"})", std::nullopt},
        {R"({"username": 5})", std::nullopt},
        {R"({"identity": {"seed": -1}})", std::nullopt},
        {R"({"identity": "owl"})", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.profile);
        const std::string reply = R"({"profile": )" + row.profile + R"(, "status": "ok"})";
        if (row.expected) {
            EXPECT_EQ(wire::decodeReply<OwnReply>(reply).profile.model(), *row.expected);
        } else {
            EXPECT_TRUE(wiretest::failsToDecode<OwnReply>(reply));
        }
    }
    EXPECT_TRUE(wiretest::failsToDecode<OwnReply>(R"({"username": "ann"})"));
    EXPECT_TRUE(wiretest::failsToDecode<OwnReply>(R"({"profile": null})"));
}

TEST(MyCommunityProfile, DefaultsOfAnEmptyProfile) {
    const auto profile = wire::decodeReply<OwnReply>(R"({"profile": {}})").profile.model();
    EXPECT_EQ(profile.username, std::nullopt);
    EXPECT_EQ(profile.displayName, "");
    EXPECT_TRUE(profile.links.empty());
    EXPECT_EQ(profile.profileVisibility, "public");
    EXPECT_EQ(profile.statsVisibility, "private");
    EXPECT_EQ(profile.leaderboardVisibility, "off");
    EXPECT_TRUE(profile.allowFollowing);
    EXPECT_FALSE(profile.analyticsEnabled);
    EXPECT_EQ(profile.ogImageURL, std::nullopt);
    EXPECT_EQ(profile.identity, std::nullopt);
}

TEST(MyCommunityProfile, IdentityKeysAreMatchedAsWritten) {
    const auto profile = wire::decodeReply<OwnReply>(
                             R"({"profile": {"identity": {"time_of_day": "night",
                                 "timeOfDay": "dawn", "dnaName": "X", "dna_name": "Ember"}}})")
                             .profile.model();
    ASSERT_TRUE(profile.identity.has_value());
    EXPECT_EQ(profile.identity->timeOfDay, "night");
    EXPECT_EQ(profile.identity->dnaName, "Ember");

    const auto camelOnly =
        wire::decodeReply<OwnReply>(R"({"profile": {"identity": {"timeOfDay": "dawn"}}})")
            .profile.model();
    ASSERT_TRUE(camelOnly.identity.has_value());
    EXPECT_EQ(camelOnly.identity->timeOfDay, std::nullopt);
}

TEST(MyCommunityProfile, OnlyGlobalListsPublicly) {
    for (const auto& [visibility, listed] :
         std::vector<std::pair<std::string, bool>>{{"global", true},
                                                   {"Global", false},
                                                   {"followers", false},
                                                   {"off", false},
                                                   {"", false},
                                                   {" global", false}}) {
        SCOPED_TRACE(visibility);
        MyCommunityProfile profile;
        profile.leaderboardVisibility = visibility;
        EXPECT_EQ(profile.onPublicLeaderboard(), listed);
    }
}

TEST(MyCommunityProfile, LinkOrderTakesPartInEquality) {
    MyCommunityProfile a;
    a.links = {AuthorLink{std::nullopt, "A", "a", "website"},
               AuthorLink{std::nullopt, "B", "b", "website"}};
    MyCommunityProfile b = a;
    EXPECT_EQ(a, b);
    std::swap(b.links[0], b.links[1]);
    EXPECT_NE(a, b);
    b = a;
    b.identity = PublicIdentity{};
    EXPECT_NE(a, b);
}

TEST(MyCommunityProfile, TheUploadReplyOnlyHasToDecode) {
    EXPECT_EQ(wire::decodeReply<OGUploadResponse>("{}").ogImageUrl, std::nullopt);
    EXPECT_EQ(wire::decodeReply<OGUploadResponse>(R"({"og_image_url": "/og.png"})").ogImageUrl,
              "/og.png");
    EXPECT_TRUE(wiretest::failsToDecode<OGUploadResponse>(R"({"og_image_url": 1})"));
    EXPECT_TRUE(wiretest::failsToDecode<OGUploadResponse>("[]"));
}

CommunityPublicProfile publicProfile(std::string displayName, std::optional<std::string> username) {
    CommunityPublicProfile profile;
    profile.username = std::move(username);
    profile.displayName = std::move(displayName);
    return profile;
}

TEST(CommunityPublicProfile, RepliesBecomeProfilesWithDefaults) {
    struct Row {
        std::string profile;
        std::optional<CommunityPublicProfile> expected;
        std::string id;
    };
    CommunityPublicProfile full = publicProfile("Ann", "ann");
    full.bio = "";
    full.links = {AuthorLink{"L1", "Site", "https://a.example", "website"}};
    full.recent = RecentActivity{7, {{"2025-03-01", 10}}, 10, 30, 1};
    full.followers = -1;
    full.following = 4;
    full.viewerFollowing = true;
    full.cheers = 9;
    full.viewerCheered = true;
    full.identity = PublicIdentity{std::nullopt, std::nullopt, "dawn"};
    const Row rows[] = {
        {"{}", CommunityPublicProfile{}, ""},
        {R"({"username": "ann"})", publicProfile("ann", "ann"), "ann"},
        {R"({"display_name": "Ann"})", publicProfile("Ann", std::nullopt), "Ann"},
        {R"({"username": "", "display_name": "Ann"})", publicProfile("Ann", ""), ""},
        {R"({"followers": null, "viewer_following": null, "recent": null})",
         CommunityPublicProfile{}, ""},
        {R"({"username": "ann", "display_name": "Ann", "bio": "",
             "links": [{"id": "L1", "label": "Site", "url": "https://a.example",
                        "kind": "website"}],
             "recent": {"days": 7, "series": [{"date": "2025-03-01", "value": 10}],
                        "week_net_words": 10, "month_net_words": 30, "active_days": 1},
             "followers": -1, "following": 4, "viewer_following": true, "cheers": 9,
             "viewer_cheered": true, "identity": {"time_of_day": "dawn"}})",
         full, "ann"},
        {R"({"recent": {"days": 7, "series": [], "week_net_words": 0,
                        "month_net_words": 0}})",
         std::nullopt, ""},
        {R"({"followers": 1.5})", std::nullopt, ""},
        {R"({"viewer_cheered": 1})", std::nullopt, ""},
        {R"({"links": [{"label": "L", "url": "u", "kind": 3}]})", std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.profile);
        const std::string reply = R"({"profile": )" + row.profile + "}";
        if (row.expected) {
            const CommunityPublicProfile profile =
                wire::decodeReply<PublicReply>(reply).profile.model();
            EXPECT_EQ(profile, *row.expected);
            EXPECT_EQ(profile.id(), row.id);
        } else {
            EXPECT_TRUE(wiretest::failsToDecode<PublicReply>(reply));
        }
    }
    EXPECT_TRUE(wiretest::failsToDecode<PublicReply>("{}"));
}

TEST(CommunityPublicProfile, ReloadsCompareByEveryField) {
    const std::string reply =
        R"({"profile": {"username": "ann", "cheers": 2, "links": [], "identity": {}}})";
    const auto first = wire::decodeReply<PublicReply>(reply).profile.model();
    auto second = wire::decodeReply<PublicReply>(reply).profile.model();
    EXPECT_EQ(first, second);
    second.cheers = 3;
    EXPECT_NE(first, second);
    second = first;
    second.recent = RecentActivity{};
    EXPECT_NE(first, second);
}

TEST(CommunityPublicProfile, SmallRepliesAroundAProfile) {
    EXPECT_FALSE(wire::decodeReply<RecordedDTO>(R"({"recorded": false})").recorded);
    EXPECT_TRUE(wiretest::failsToDecode<RecordedDTO>("{}"));

    const auto following = wire::decodeReply<FollowingResponseDTO>(
        R"({"following": [{"username": "ann"}, {}, {"username": null}]})");
    EXPECT_EQ(following.usernames(), std::vector<std::string>{"ann"});
    EXPECT_TRUE(
        wire::decodeReply<FollowingResponseDTO>(R"({"following": []})").usernames().empty());
    EXPECT_TRUE(wiretest::failsToDecode<FollowingResponseDTO>("{}"));
    EXPECT_TRUE(
        wiretest::failsToDecode<FollowingResponseDTO>(R"({"following": [{"username": 1}]})"));
}

}  // namespace
}  // namespace lexmoor
