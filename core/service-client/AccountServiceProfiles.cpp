#include <exception>

#include "community/ProfileEnvelope.h"
#include "service-client/AccountService.h"
#include "service-client/CommunityCalls.h"

namespace lexmoor {

using community::segment;

MyCommunityProfile AccountService::myCommunityProfile(std::stop_token stop) {
    return api().get<ProfileEnvelope<OwnProfileDTO>>("/v1/me/profile", stop).profile.model();
}

MyCommunityProfile AccountService::updateCommunityProfile(const ProfileChanges& changes,
                                                          std::stop_token stop) {
    json::Value body = json::Value::object();
    const auto text = [&body](const char* key, const std::optional<std::string>& value) {
        if (value) {
            body[key] = *value;
        }
    };
    text("display_name", changes.displayName);
    text("pen_name", changes.penName);
    text("bio", changes.bio);
    text("avatar_url", changes.avatarURL);
    if (changes.links) {
        // Never the link's own JSON form: that carries "id", which the service assigns.
        json::Value links = json::Value::array();
        for (const auto& link : *changes.links) {
            links.push_back({{"label", link.label}, {"url", link.url}, {"kind", link.kind}});
        }
        body["links"] = std::move(links);
    }
    text("profile_visibility", changes.profileVisibility);
    text("stats_visibility", changes.statsVisibility);
    text("leaderboard_visibility", changes.leaderboardVisibility);
    if (changes.allowFollowing) {
        body["allow_following"] = *changes.allowFollowing;
    }
    if (changes.analyticsEnabled) {
        body["analytics_enabled"] = *changes.analyticsEnabled;
    }
    return api()
        .patch<ProfileEnvelope<OwnProfileDTO>>("/v1/me/profile", body, stop)
        .profile.model();
}

MyCommunityProfile AccountService::changeUsername(const std::string& username,
                                                  std::stop_token stop) {
    const json::Value body = {{"username", username}};
    return api()
        .post<ProfileEnvelope<OwnProfileDTO>>("/v1/me/username", body, stop)
        .profile.model();
}

CommunityPublicProfile AccountService::publicProfile(const std::string& username,
                                                     std::stop_token stop) {
    return api()
        .get<ProfileEnvelope<PublicProfileDTO>>("/v1/users/" + segment(username), stop)
        .profile.model();
}

ProfileAnalytics AccountService::myAnalytics(std::stop_token stop) {
    return api().get<ProfileAnalyticsDTO>("/v1/me/analytics", stop).model();
}

void AccountService::uploadOGImage(const std::string& base64, std::stop_token stop) {
    const json::Value body = {{"image_base64", base64}};
    api().post<OGUploadResponse>("/v1/me/og-image", body, stop);
}

void AccountService::clearOGImage(std::stop_token stop) {
    api().perform("DELETE", "/v1/me/og-image", std::nullopt, stop);
}

void AccountService::recordProfileView(const std::string& username, std::stop_token stop) {
    try {
        APIClient::decode<RecordedDTO>(
            api().perform("POST", "/v1/users/" + segment(username) + "/view", std::nullopt, stop));
    } catch (const std::exception&) {
        // A lost view only lowers a count the writer sees.
    }
}

void AccountService::recordLinkClick(const std::string& username, const std::string& linkID,
                                     std::stop_token stop) {
    try {
        APIClient::decode<RecordedDTO>(api().perform(
            "POST", "/v1/users/" + segment(username) + "/links/" + segment(linkID) + "/click",
            std::nullopt, stop));
    } catch (const std::exception&) {
        // The link opens whether or not the click was counted.
    }
}

}  // namespace lexmoor
