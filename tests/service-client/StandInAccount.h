#pragma once

#include <memory>
#include <string>

#include "model/Json.h"
#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

// A writer at the stand-in, signed in on an account service as the application builds it
// (real libcurl), without going through the approval form.
struct StandInAccount {
    StandInAccount(StandInService& standIn, const std::string& email,
                   std::shared_ptr<SecretStoring> secrets = std::make_shared<InMemorySecretStore>())
        : writer(standIn.signIn(email)),
          service(PlatformConfiguration{standIn.baseURL(), "1.0"},
                  std::make_shared<CurlTransport>(), std::move(secrets)) {
        service.completeSignIn(writer.token);
    }

    // The profile settings the community screens would send.
    void setUsername(const std::string& username) {
        service.api().perform("POST", "/v1/me/username", json::Value{{"username", username}});
    }
    void updateProfile(const json::Value& changes) {
        service.api().perform("PATCH", "/v1/me/profile", changes);
    }
    // One uploaded figure, as the statistics upload sends it.
    void upload(const std::string& metric, const std::string& period, std::int64_t value,
                const std::string& periodStart = "2025-02-24") {
        json::Value aggregate = {{"metric", metric}, {"period", period}, {"value", value}};
        if (period != "all_time") {
            aggregate["period_start"] = periodStart;
        }
        service.api().perform(
            "POST", "/v1/statistics/aggregates",
            json::Value{{"aggregates", json::Value::array({aggregate})}, {"app_version", "1.0"}});
    }

    StandInService::Writer writer;
    AccountService service;
};

}  // namespace lexmoor::testing
