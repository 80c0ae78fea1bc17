#include <exception>

#include "service-client/AccountService.h"

namespace lexmoor {

// Both run on every publication of the writer's figures: a failure must never reach the
// writer, and nothing is retried here (the next publication sends everything again).

bool AccountService::publishIdentity(const PublicIdentity& identity, std::stop_token stop) {
    if (!isSignedIn()) {
        return false;
    }
    try {
        json::Value body = json::Value::object();
        body["identity"] = identity.serverPayload();
        api().perform("POST", "/v1/me/identity", body, stop);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AccountService::submitStatistics(const std::vector<StatisticAggregate>& aggregates,
                                      std::stop_token stop) {
    if (!isSignedIn()) {
        return false;
    }
    if (aggregates.empty()) {
        return true;
    }
    try {
        json::Value list = json::Value::array();
        for (const auto& aggregate : aggregates) {
            list.push_back(aggregate.jsonObject());
        }
        json::Value body = json::Value::object();
        body["aggregates"] = std::move(list);
        body["app_version"] = PlatformConfiguration::currentAppVersion();
        api().perform("POST", "/v1/statistics/aggregates", body, stop);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace lexmoor
