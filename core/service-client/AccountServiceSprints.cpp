#include <string>
#include <utility>

#include "community/BuddySprint.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/ISO8601.h"
#include "model/Json.h"
#include "service-client/AccountService.h"
#include "service-client/PathSegmentEncoder.h"

namespace lexmoor {
namespace {

std::string sprintPath(std::string_view id, std::string_view action) {
    return "/v1/sprints/" + PathSegmentEncoder::encode(id) + "/" + std::string(action);
}

std::string challengePath(std::string_view id, std::string_view action) {
    return "/v1/challenges/" + PathSegmentEncoder::encode(id) + "/" + std::string(action);
}

std::string duoPath(std::string_view id, std::string_view action) {
    return "/v1/duos/" + PathSegmentEncoder::encode(id) + "/" + std::string(action);
}

// A writing call that succeeded must still give a sprint the screens can place in time.
BuddySprint requireSprint(const BuddySprintResponseDTO& reply) {
    auto sprint = reply.sprint.model();
    if (!sprint) {
        throw APIError(std::nullopt, std::nullopt, "Unexpected response from the server.");
    }
    return std::move(*sprint);
}

}  // namespace

AccountService::BuddySprintList AccountService::buddySprints(std::stop_token stop) {
    const auto reply = api_->get<BuddySprintsResponseDTO>("/v1/sprints", stop);
    return {reply.models(), reply.completedCount};
}

BuddySprint AccountService::inviteBuddySprint(std::string_view username, Date startsAt,
                                              std::int64_t durationSeconds, std::stop_token stop) {
    json::Writer body(json::kFileOptions);
    body.required("username", std::string(username));
    body.required("starts_at", ISO8601::string(startsAt));
    body.required("duration_seconds", durationSeconds);
    return requireSprint(
        api_->post<BuddySprintResponseDTO>("/v1/sprints", std::move(body).take(), stop));
}

BuddySprint AccountService::respondBuddySprint(std::string_view id, bool accept,
                                               std::stop_token stop) {
    const auto path = sprintPath(id, accept ? "accept" : "decline");
    return requireSprint(
        APIClient::decode<BuddySprintResponseDTO>(api_->perform("POST", path, std::nullopt, stop)));
}

BuddySprint AccountService::completeBuddySprint(std::string_view id, std::stop_token stop) {
    const auto path = sprintPath(id, "complete");
    return requireSprint(
        APIClient::decode<BuddySprintResponseDTO>(api_->perform("POST", path, std::nullopt, stop)));
}

std::vector<CommunityChallenge> AccountService::challenges(std::stop_token stop) {
    const auto reply = api_->get<ChallengesResponseDTO>("/v1/challenges", stop);
    std::vector<CommunityChallenge> result;
    result.reserve(reply.challenges.size());
    for (const auto& challenge : reply.challenges) {
        result.push_back(challenge.model());
    }
    return result;
}

CommunityChallenge AccountService::joinChallenge(std::string_view id, std::stop_token stop) {
    return APIClient::decode<ChallengeResponseDTO>(
               api_->perform("POST", challengePath(id, "join"), std::nullopt, stop))
        .challenge.model();
}

CommunityChallenge AccountService::leaveChallenge(std::string_view id, std::stop_token stop) {
    return APIClient::decode<ChallengeResponseDTO>(
               api_->perform("POST", challengePath(id, "leave"), std::nullopt, stop))
        .challenge.model();
}

std::vector<CommunityDuo> AccountService::duos(std::stop_token stop) {
    const auto reply = api_->get<DuosResponseDTO>("/v1/duos", stop);
    std::vector<CommunityDuo> result;
    result.reserve(reply.duos.size());
    for (const auto& duo : reply.duos) {
        result.push_back(duo.model());
    }
    return result;
}

CommunityDuo AccountService::inviteDuo(std::string_view username, std::stop_token stop) {
    json::Writer body(json::kFileOptions);
    body.required("username", std::string(username));
    return api_->post<DuoResponseDTO>("/v1/duos", std::move(body).take(), stop).duo.model();
}

CommunityDuo AccountService::respondDuo(std::string_view id, bool accept, std::stop_token stop) {
    const auto path = duoPath(id, accept ? "accept" : "decline");
    return APIClient::decode<DuoResponseDTO>(api_->perform("POST", path, std::nullopt, stop))
        .duo.model();
}

CommunityDuo AccountService::endDuo(std::string_view id, std::stop_token stop) {
    return APIClient::decode<DuoResponseDTO>(
               api_->perform("POST", duoPath(id, "end"), std::nullopt, stop))
        .duo.model();
}

}  // namespace lexmoor
