#include "service-client/AccountService.h"

#include <exception>

#include "model/Log.h"

namespace lexmoor {
namespace {

constexpr const char* kMePath = "/v1/me";

// Tells `report` that the keyring may be waiting, for as long as it lives, whichever way the
// store's call ends.
class KeyringWait {
  public:
    explicit KeyringWait(const std::function<void(bool)>& report) : report_(report) {
        if (report_) {
            report_(true);
        }
    }
    ~KeyringWait() {
        if (report_) {
            report_(false);
        }
    }
    KeyringWait(const KeyringWait&) = delete;
    KeyringWait& operator=(const KeyringWait&) = delete;

  private:
    const std::function<void(bool)>& report_;
};

// A failure that came before any reply while the caller was stopping: the call was abandoned,
// not answered, so it must not read as the service's verdict.
bool abandoned(const APIError& error, const std::stop_token& stop) {
    return error.isNetworkFailure() && stop.stop_requested();
}

}  // namespace

AccountUser AccountUser::decodeWire(const wire::Reader& reader) {
    return AccountUser{reader.required<std::string>("id"), reader.required<std::string>("email"),
                       reader.required<std::string>("status"),
                       reader.required<bool>("emailVerified"),
                       reader.optional<std::string>("createdAt")};
}

MeResponse MeResponse::decodeWire(const wire::Reader& reader) {
    return MeResponse{reader.required<AccountUser>("user")};
}

DeviceAuthorization DeviceAuthorization::decodeWire(const wire::Reader& reader) {
    return DeviceAuthorization{reader.required<std::string>("deviceCode"),
                               reader.required<std::string>("userCode"),
                               reader.required<std::string>("verificationUri"),
                               reader.optional<std::string>("verificationUriComplete"),
                               reader.required<std::int64_t>("expiresIn"),
                               reader.required<std::int64_t>("interval")};
}

TokenResponse TokenResponse::decodeWire(const wire::Reader& reader) {
    return TokenResponse{reader.required<std::string>("token"),
                         reader.required<std::string>("tokenType"),
                         reader.optional<std::int64_t>("expiresIn")};
}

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

std::optional<std::string> AccountService::installationID() {
    try {
        return installation_.installationID();
    } catch (const SecretStoreError&) {
        return std::nullopt;
    }
}

std::optional<SecretStoreError> AccountService::tokenStorageError() const {
    const std::lock_guard guard(lock_);
    return tokenStorageError_;
}

void AccountService::setTokenStorageError(std::optional<SecretStoreError> error) {
    const std::lock_guard guard(lock_);
    tokenStorageError_ = std::move(error);
}

std::optional<std::string> AccountService::storedSignInProblem() const {
    const std::lock_guard guard(lock_);
    return storedSignInProblem_;
}

void AccountService::setStoredSignInProblem(std::optional<std::string> problem) {
    const std::lock_guard guard(lock_);
    storedSignInProblem_ = std::move(problem);
}

void AccountService::forgetToken(const std::stop_token& stop) {
    try {
        secrets_->remove(kTokenKey, stop);
    } catch (const std::exception&) {
        // A token that cannot be removed now is refused by the service at the next start.
    }
    api_->setAuthToken(std::nullopt);
    setTokenStorageError(std::nullopt);
}

bool AccountService::restoreSession(std::stop_token stop) {
    std::optional<std::string> token;
    try {
        // Reading may wait on the keyring's unlock prompt, with the launch screen up meanwhile.
        const KeyringWait wait(onKeyringWait);
        token = secrets_->string(kTokenKey, stop);
    } catch (const SecretStoreError& error) {
        if (error.isCancelled() || stop.stop_requested()) {
            // Quit while the keyring's prompt was open: nothing was learnt.
            return false;
        }
        if (error.isLocked()) {
            // The writer dismissed the unlock prompt, or none could be shown. The token stays
            // where it is for a later start; this run goes on signed out, and says why.
            Log::account().notice(
                "The stored sign-in could not be read: the keyring stayed locked.");
            setStoredSignInProblem(kKeyringLockedMessage);
            setState(AccountState::signedOut());
            return false;
        }
        // Without a Secret Service nothing can have been stored. Any other failure hides a
        // token that may well be there: offline, not signed out.
        if (error.errorCase() != SecretStoreError::Case::unavailable) {
            setState(AccountState::error(error.errorDescription()));
        }
        return false;
    }
    if (!token || token->empty()) {
        return false;
    }
    api_->setAuthToken(*token);
    return loadUser(stop);
}

bool AccountService::loadUser(const std::stop_token& stop) {
    try {
        MeResponse reply = api_->get<MeResponse>(kMePath, stop);
        setState(AccountState::signedIn(std::move(reply.user)));
        return true;
    } catch (const APIError& error) {
        if (abandoned(error, stop)) {
            return false;
        }
        if (error.statusCode == 401) {
            // The service refused this very token: only then is it forgotten.
            forgetToken();
            setState(AccountState::signedOut());
        } else {
            setState(AccountState::error(error.message));
        }
    } catch (const std::exception& error) {
        setState(AccountState::error(error.what()));
    }
    return false;
}

DeviceAuthorization AccountService::beginSignIn(std::stop_token stop) {
    return api_->post<DeviceAuthorization>(
        "/v1/auth/device/start", json::Value::object({{"client_name", kClientName}}), stop);
}

TokenPollResult AccountService::pollForToken(const DeviceAuthorization& authorization,
                                             std::stop_token stop) {
    try {
        return TokenPollResult::authorized(api_->post<TokenResponse>(
            "/v1/auth/device/token",
            json::Value::object(
                {{"device_code", authorization.deviceCode}, {"client_name", kClientName}}),
            stop));
    } catch (const APIError& error) {
        if (error.code == "authorization_pending") {
            return TokenPollResult::pending();
        }
        if (error.code == "slow_down" || error.code == "rate_limited" || error.statusCode == 429) {
            return TokenPollResult::slowDown();
        }
        throw;
    }
}

void AccountService::completeSignIn(const std::string& token, std::stop_token stop) {
    std::optional<SecretStoreError> storageError;
    try {
        // Storing may wait on the keyring's prompt to create or unlock it.
        const KeyringWait wait(onKeyringWait);
        secrets_->set(token, kTokenKey, stop);
    } catch (const SecretStoreError& error) {
        // No Secret Service or a locked keyring: the sign-in still holds for this run, and the
        // token is never put anywhere else.
        storageError = error;
    }
    setTokenStorageError(storageError);
    setStoredSignInProblem(std::nullopt);
    api_->setAuthToken(token);
    MeResponse reply = api_->get<MeResponse>(kMePath, stop);
    setState(AccountState::signedIn(std::move(reply.user)));
}

void AccountService::refreshAccount(std::stop_token stop) {
    if (!api_->authToken()) {
        // A tokenless request would be refused, and that 401 would remove a stored token that
        // was never tried: read it first.
        try {
            if (auto stored = secrets_->string(kTokenKey, stop); stored && !stored->empty()) {
                api_->setAuthToken(std::move(stored));
            }
        } catch (const SecretStoreError& error) {
            if (error.isCancelled() || stop.stop_requested()) {
                return;
            }
            if (error.errorCase() != SecretStoreError::Case::unavailable) {
                setState(AccountState::error(error.errorDescription()));
                return;
            }
        }
    }
    loadUser(stop);
}

void AccountService::revokeUnusedToken(const std::string& token, std::stop_token stop) {
    try {
        api_->performAs(token, "DELETE", "/v1/me/tokens/current", stop);
    } catch (const std::exception&) {
        // Offline or refused: nothing more this installation can do for a token it never used.
    }
}

void AccountService::signOut(std::stop_token stop) {
    if (api_->authToken()) {
        try {
            api_->perform("DELETE", "/v1/me/tokens/current", std::nullopt, stop);
        } catch (const std::exception&) {
            // Offline or refused: the local sign-out completes all the same.
        }
    }
    forgetToken(stop);
    setStoredSignInProblem(std::nullopt);
    setState(AccountState::signedOut());
}

}  // namespace lexmoor
