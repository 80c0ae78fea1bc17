#include <charconv>
#include <exception>
#include <string>
#include <utility>

#include "community/AppNotification.h"
#include "community/CommunityBoard.h"
#include "community/GlobalGoal.h"
#include "community/RemoteLeaderboard.h"
#include "model/Json.h"
#include "service-client/AccountService.h"
#include "service-client/PathSegmentEncoder.h"

namespace lexmoor {
namespace {

std::string decimal(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string userPath(std::string_view username, std::string_view action) {
    return "/v1/users/" + PathSegmentEncoder::encode(username) + "/" + std::string(action);
}

}  // namespace

RemoteLeaderboard AccountService::communityLeaderboard(CommunityBoard board, std::int64_t limit,
                                                       std::stop_token stop) {
    const std::string base = "/v1/leaderboards/" + std::string(community_board::metric(board));
    const std::string period(community_board::period(board));
    const auto reply = api_->get<LeaderboardResponseDTO>(
        base + "?period=" + period + "&limit=" + decimal(limit), stop);

    std::optional<LeaderboardStandingDTO> standing;
    if (isSignedIn()) {
        try {
            standing = api_->get<LeaderboardStandingDTO>(base + "/me?period=" + period, stop);
        } catch (const std::exception&) {
            // The board is still worth showing without the writer's own place on it.
        }
    }
    return RemoteLeaderboard::make(board, reply, standing);
}

GlobalGoal AccountService::globalGoal(std::stop_token stop) {
    return api_->get<GlobalGoal>("/v1/community/global-goal", stop);
}

AccountService::NotificationInbox AccountService::notifications(std::stop_token stop) {
    const auto reply = api_->get<NotificationsResponseDTO>("/v1/notifications", stop);
    NotificationInbox inbox;
    inbox.items.reserve(reply.notifications.size());
    for (const auto& notification : reply.notifications) {
        inbox.items.push_back(notification.model());
    }
    inbox.unread = reply.unread;
    return inbox;
}

void AccountService::markNotificationsRead(std::stop_token stop) {
    // Read only to prove the service understood; the new count comes with the next reload.
    (void)APIClient::decode<ReadResponseDTO>(
        api_->perform("POST", "/v1/notifications/read", std::nullopt, stop));
}

void AccountService::setFollowing(std::string_view username, bool following, std::stop_token stop) {
    (void)api_->perform(following ? "POST" : "DELETE", userPath(username, "follow"), std::nullopt,
                        stop);
}

std::optional<std::int64_t> AccountService::setCheer(std::string_view username, bool cheered,
                                                     std::stop_token stop) {
    try {
        const std::string body = api_->perform(cheered ? "POST" : "DELETE",
                                               userPath(username, "cheer"), std::nullopt, stop);
        // The reply's own key names, not the wire forms' converted ones.
        const json::Value value = json::parse(body);
        const json::Reader reader(value, json::kFileOptions);
        (void)reader.required<bool>("cheered");
        return reader.required<std::int64_t>("count");
    } catch (const std::exception&) {
        // A cheer is a small gesture: any failure, an empty reply included, gives no count.
        return std::nullopt;
    }
}

}  // namespace lexmoor
