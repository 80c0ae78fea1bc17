#pragma once

#include <memory>
#include <string>

#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

// A writer at the stand-in, signed in on an account service as the application builds it
// (real libcurl), without going through the approval form.
struct StandInAccount {
    StandInAccount(StandInService& standIn, const std::string& email)
        : writer(standIn.signIn(email)),
          service(PlatformConfiguration{standIn.baseURL(), "1.0"},
                  std::make_shared<CurlTransport>(), std::make_shared<InMemorySecretStore>()) {
        service.completeSignIn(writer.token);
    }

    StandInService::Writer writer;
    AccountService service;
};

}  // namespace lexmoor::testing
