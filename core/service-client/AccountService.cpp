#include "service-client/AccountService.h"

namespace lexmoor {

AccountService::AccountService(PlatformConfiguration configuration,
                               std::shared_ptr<HTTPTransport> transport,
                               std::shared_ptr<SecretStoring> secrets,
                               std::shared_ptr<APIClient> client)
    : api_(client != nullptr ? std::move(client)
                             : std::make_shared<APIClient>(configuration, std::move(transport))),
      secrets_(secrets),
      installation_(std::move(secrets)),
      configuration_(std::move(configuration)) {}

AccountState AccountService::state() const {
    const std::lock_guard guard(lock_);
    return state_;
}

bool AccountService::isSignedIn() const {
    const std::lock_guard guard(lock_);
    return state_.isSignedIn();
}

void AccountService::setState(AccountState state) {
    {
        const std::lock_guard guard(lock_);
        state_ = state;
    }
    if (onStateChange) {
        onStateChange(state);
    }
}

}  // namespace lexmoor
