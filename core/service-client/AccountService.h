#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "service-client/APIClient.h"
#include "service-client/HTTPTransport.h"
#include "service-client/InstallationIdentity.h"
#include "service-client/PlatformConfiguration.h"
#include "service-client/SecretStoreError.h"
#include "service-client/SecretStoring.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// The signed-in user, as GET "/v1/me" gives it.
struct AccountUser {
    std::string id;
    std::string email;
    std::string status;
    bool emailVerified = false;
    std::optional<std::string> createdAt;  // kept as received, never read as a date

    static AccountUser decodeWire(const wire::Reader& reader);
    friend bool operator==(const AccountUser&, const AccountUser&) = default;
};

struct MeResponse {
    AccountUser user;

    static MeResponse decodeWire(const wire::Reader& reader);
};

// The service's answer to the start of a sign-in by device authorization.
struct DeviceAuthorization {
    std::string deviceCode;
    std::string userCode;
    std::string verificationUri;
    std::optional<std::string> verificationUriComplete;
    std::int64_t expiresIn = 0;
    std::int64_t interval = 0;

    static DeviceAuthorization decodeWire(const wire::Reader& reader);
    friend bool operator==(const DeviceAuthorization&, const DeviceAuthorization&) = default;
};

struct TokenResponse {
    std::string token;
    std::string tokenType;
    std::optional<std::int64_t> expiresIn;

    static TokenResponse decodeWire(const wire::Reader& reader);
    friend bool operator==(const TokenResponse&, const TokenResponse&) = default;
};

// signedOut, signedIn(user) or error(message); equal when case and payload are.
class AccountState {
  public:
    static AccountState signedOut() { return AccountState(SignedOut{}); }
    static AccountState signedIn(AccountUser user) { return AccountState(std::move(user)); }
    static AccountState error(std::string message) {
        return AccountState(Failure{std::move(message)});
    }

    bool isSignedOut() const { return std::holds_alternative<SignedOut>(value_); }
    bool isSignedIn() const { return std::holds_alternative<AccountUser>(value_); }
    bool isError() const { return std::holds_alternative<Failure>(value_); }
    // The user while signed in, else null.
    const AccountUser* user() const { return std::get_if<AccountUser>(&value_); }
    // The message of an error state, else null.
    const std::string* errorMessage() const {
        const auto* failure = std::get_if<Failure>(&value_);
        return failure != nullptr ? &failure->message : nullptr;
    }

    friend bool operator==(const AccountState&, const AccountState&) = default;

  private:
    struct SignedOut {
        friend bool operator==(const SignedOut&, const SignedOut&) = default;
    };
    struct Failure {
        std::string message;
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    template <class T>
    explicit AccountState(T value) : value_(std::move(value)) {}

    std::variant<SignedOut, AccountUser, Failure> value_;
};

// authorized(reply), pending or slowDown.
class TokenPollResult {
  public:
    static TokenPollResult authorized(TokenResponse response) {
        return TokenPollResult(std::move(response));
    }
    static TokenPollResult pending() { return TokenPollResult(Waiting::pending); }
    static TokenPollResult slowDown() { return TokenPollResult(Waiting::slowDown); }

    bool isPending() const { return value_ == Value(Waiting::pending); }
    bool isSlowDown() const { return value_ == Value(Waiting::slowDown); }
    // The token reply once authorized, else null.
    const TokenResponse* token() const { return std::get_if<TokenResponse>(&value_); }

    friend bool operator==(const TokenPollResult&, const TokenPollResult&) = default;

  private:
    enum class Waiting { pending, slowDown };
    using Value = std::variant<Waiting, TokenResponse>;
    explicit TokenPollResult(Value value) : value_(std::move(value)) {}

    Value value_;
};

// The community records the calls below return (core/community/); declared here so that the
// account's own code compiles without them.
struct AppNotification;
struct BuddySprint;
struct CommunityChallenge;
struct CommunityDuo;
struct GlobalGoal;
struct GoogleDocsDocument;
struct RemoteLeaderboard;
enum class CommunityBoard;

// The account at the service and every call the community features make to it. One instance
// lives for the whole process. Calls block on their caller's thread (never the main one) and
// may run on several threads at once; a stop token ends a call early. Calls that "never throw"
// report through the state or their result.
class AccountService {
  public:
    static constexpr const char* kTokenKey = "api-token";
    static constexpr const char* kClientName = "Quorvane for Linux";

    // Performs no input or output. `client`, when given, is used instead of a new one over
    // `transport`.
    AccountService(PlatformConfiguration configuration, std::shared_ptr<HTTPTransport> transport,
                   std::shared_ptr<SecretStoring> secrets,
                   std::shared_ptr<APIClient> client = nullptr);

    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    AccountState state() const;
    bool isSignedIn() const;

    // Called after every state change, outside the lock, on the thread that made it. Set once
    // before the first call.
    std::function<void(const AccountState&)> onStateChange;

    APIClient& api() { return *api_; }
    const PlatformConfiguration& configuration() const { return configuration_; }

    // --- Account and sign-in ---

    // This installation's identifier, made and stored on first use; absent when the secret
    // store cannot read or keep it.
    std::optional<std::string> installationID();

    // Verifies the stored token with GET "/v1/me"; true when signed in. No token (also an empty
    // one, or no Secret Service to hold one): false, no request, no state change. A read that
    // fails otherwise (a locked keyring): `error`, false, no request. Only a 401 forgets the
    // token (`signedOut`); any other failure keeps it and gives `error`, so an offline start
    // keeps the account. Never throws.
    bool restoreSession(std::stop_token stop = {});

    // Starts a sign-in by device authorization. Throws APIError; the state is not touched.
    DeviceAuthorization beginSignIn(std::stop_token stop = {});

    // One poll for the token: "authorization_pending" gives pending; "slow_down",
    // "rate_limited" or any 429 give slowDown; every other error is thrown unchanged.
    TokenPollResult pollForToken(const DeviceAuthorization& authorization,
                                 std::stop_token stop = {});

    // Stores the token, sets it on the client and loads the user: `signedIn`. When the secret
    // store refuses the token the sign-in goes on with the token on the client only, and
    // tokenStorageError() says why. A failure of GET "/v1/me" is thrown; the token stays.
    void completeSignIn(const std::string& token, std::stop_token stop = {});

    // Reloads the user. Without a token on the client the stored one is read first (a failed
    // read gives `error` and sends nothing). 401: the token is forgotten, `signedOut`; any
    // other failure: `error` with its message. Stopped before a reply came, it changes
    // nothing. Never throws.
    void refreshAccount(std::stop_token stop = {});

    // Revokes the client's token (outcome ignored) and forgets it everywhere: `signedOut`,
    // always. Never throws.
    void signOut(std::stop_token stop = {});

    // Why the token of the current sign-in could not be stored: it then lasts only until the
    // process ends. Absent when it is stored or there is none.
    std::optional<SecretStoreError> tokenStorageError() const;

    // --- Identity and statistics upload ---

    // --- Profiles, username, analytics and the link-preview image ---

    // --- Posts, comments, likes and reports ---

    // --- Books and authors ---

    // --- Buddy sprints, challenges and duos ---

    struct BuddySprintList {
        // In reply order, without the sprints whose start time does not read.
        std::vector<BuddySprint> sprints;
        // The service's count of sprints this writer completed.
        std::int64_t completedCount = 0;
    };

    // Every call below throws the client's APIError unchanged. The three that return one
    // sprint also throw APIError("Unexpected response from the server.") when the service
    // answers with a sprint whose start time does not read.
    BuddySprintList buddySprints(std::stop_token stop = {});
    // The start goes out in UTC with whole seconds; the fraction is dropped.
    BuddySprint inviteBuddySprint(std::string_view username, Date startsAt,
                                  std::int64_t durationSeconds, std::stop_token stop = {});
    BuddySprint respondBuddySprint(std::string_view id, bool accept, std::stop_token stop = {});
    BuddySprint completeBuddySprint(std::string_view id, std::stop_token stop = {});
    std::vector<CommunityChallenge> challenges(std::stop_token stop = {});
    CommunityChallenge joinChallenge(std::string_view id, std::stop_token stop = {});
    CommunityChallenge leaveChallenge(std::string_view id, std::stop_token stop = {});
    std::vector<CommunityDuo> duos(std::stop_token stop = {});
    CommunityDuo inviteDuo(std::string_view username, std::stop_token stop = {});
    CommunityDuo respondDuo(std::string_view id, bool accept, std::stop_token stop = {});
    CommunityDuo endDuo(std::string_view id, std::stop_token stop = {});

    // --- Leaderboards, global goal, notifications, follows and cheers ---

    struct NotificationInbox {
        // In reply order.
        std::vector<AppNotification> items;
        // As the service counts it, never worked out from the list.
        std::int64_t unread = 0;
    };

    // The board's rows, and while signed in the writer's own standing from a second request;
    // only the rows' request can fail the call, a failed standing leaves no rank, no value and
    // `eligible` false.
    RemoteLeaderboard communityLeaderboard(CommunityBoard board, std::int64_t limit,
                                           std::stop_token stop = {});
    GlobalGoal globalGoal(std::stop_token stop = {});
    NotificationInbox notifications(std::stop_token stop = {});
    // Marks every notification read; reload them to see the new state.
    void markNotificationsRead(std::stop_token stop = {});
    // Sent whatever the account state. Throws the failed call's APIError, so that callers
    // change what they show only when the service took the change.
    void setFollowing(std::string_view username, bool following, std::stop_token stop = {});
    // The writer's number of cheers after the call; none on any failure. Never throws.
    std::optional<std::int64_t> setCheer(std::string_view username, bool cheered,
                                         std::stop_token stop = {});

    // --- Google Docs pairing ---

    // Both texts as the service wrote them; the expiry is not read as a date.
    struct GoogleDocsPairing {
        std::string code;
        std::string expiresAt;
        friend bool operator==(const GoogleDocsPairing&, const GoogleDocsPairing&) = default;
    };

    // The three throw the client's APIError unchanged.
    GoogleDocsPairing requestGoogleDocsPairing(std::stop_token stop = {});
    // Every reported document, focused or not, in reply order.
    std::vector<GoogleDocsDocument> googleDocsDocuments(std::stop_token stop = {});
    // Any 2xx reply, an empty one included, is success.
    void disconnectGoogleDocs(std::stop_token stop = {});

  private:
    void setState(AccountState state);
    void setTokenStorageError(std::optional<SecretStoreError> error);
    // GET "/v1/me" with the client's token and the state that follows; true when signed in.
    bool loadUser(const std::stop_token& stop);
    // Removes the stored token (a failure is ignored) and clears it on the client.
    void forgetToken();

    const std::shared_ptr<APIClient> api_;
    const std::shared_ptr<SecretStoring> secrets_;
    InstallationIdentity installation_;
    const PlatformConfiguration configuration_;
    mutable std::mutex lock_;
    AccountState state_ = AccountState::signedOut();     // guarded by lock_
    std::optional<SecretStoreError> tokenStorageError_;  // guarded by lock_
};

}  // namespace lexmoor
