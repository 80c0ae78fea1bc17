#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "community/AuthorSummary.h"
#include "community/BookLink.h"
#include "community/CommunityPublicProfile.h"
#include "community/MyCommunityProfile.h"
#include "community/Post.h"
#include "community/PostComment.h"
#include "community/ProfileAnalytics.h"
#include "community/PublicIdentity.h"
#include "service-client/APIClient.h"
#include "service-client/HTTPTransport.h"
#include "service-client/InstallationIdentity.h"
#include "service-client/PlatformConfiguration.h"
#include "service-client/SecretStoreError.h"
#include "service-client/SecretStoring.h"
#include "service-client/StatisticAggregate.h"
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
    // Called with true before a sign-in hands its token to the secret store, which may wait on
    // the desktop's keyring (a prompt to create or unlock it), and with false once the store
    // has answered; on the calling thread. Set once before the first call.
    std::function<void(bool waiting)> onKeyringWait;

    static constexpr const char* kKeyringLockedMessage =
        "Your saved sign-in could not be read because the keyring stayed locked. Unlock the "
        "keyring and restart Quorvane, or sign in again.";

    APIClient& api() { return *api_; }
    const PlatformConfiguration& configuration() const { return configuration_; }

    // --- Account and sign-in ---

    // This installation's identifier, made and stored on first use; absent when the secret
    // store cannot read or keep it.
    std::optional<std::string> installationID();

    // Verifies the stored token with GET "/v1/me"; true when signed in. No token (also an empty
    // one, or no Secret Service to hold one): false, no request, no state change. Reading the
    // token may wait on the keyring's unlock prompt; when the keyring stays locked the token
    // is kept for a later start and this run is `signedOut`, with storedSignInProblem() saying
    // why. A read that fails otherwise: `error`, false, no request. Only a 401 forgets the
    // token (`signedOut`); any other failure keeps it and gives `error`, so an offline start
    // keeps the account. Stopped before a reply came (or while the keyring waited), it changes
    // nothing. Never throws.
    bool restoreSession(std::stop_token stop = {});

    // Why a sign-in that may be stored was not restored (the keyring stayed locked); absent
    // otherwise. A completed sign-in or a sign-out clears it.
    std::optional<std::string> storedSignInProblem() const;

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

    // Revokes a token the service issued but this installation never took up (an approval
    // that came after Cancel), so no live token is left behind; the client's own sign-in and
    // the stored token stay as they are. Outcome ignored; never throws.
    void revokeUnusedToken(const std::string& token, std::stop_token stop = {});

    // Why the token of the current sign-in could not be stored: it then lasts only until the
    // process ends. Absent when it is stored or there is none.
    std::optional<SecretStoreError> tokenStorageError() const;

    // --- Identity and statistics upload ---
    //
    // Sent only while signed in; never throw and keep nothing. Each returns whether a 2xx
    // reply came back, so a caller that skips unchanged uploads never takes a failed or unsent
    // one for sent. An identity with no field present is still sent, as {"identity": {}}; an
    // empty list of aggregates sends nothing and counts as sent.

    bool publishIdentity(const PublicIdentity& identity, std::stop_token stop = {});
    bool submitStatistics(const std::vector<StatisticAggregate>& aggregates,
                          std::stop_token stop = {});

    // --- Profiles, username, analytics and the link-preview image ---
    //
    // Every username and identifier below goes into its path segment percent-encoded, so no
    // value can add a segment, a query or climb. The throwing calls pass the client's APIError
    // on unchanged.

    // The members to change; an absent one is left as it is. An empty text or list is sent
    // (an empty list removes every link).
    struct ProfileChanges {
        std::optional<std::string> displayName = std::nullopt;
        std::optional<std::string> penName = std::nullopt;
        std::optional<std::string> bio = std::nullopt;
        std::optional<std::string> avatarURL = std::nullopt;
        // Sent as label, url and kind; the service gives the links their identifiers.
        std::optional<std::vector<AuthorLink>> links = std::nullopt;
        std::optional<std::string> profileVisibility = std::nullopt;
        std::optional<std::string> statsVisibility = std::nullopt;
        std::optional<std::string> leaderboardVisibility = std::nullopt;
        std::optional<bool> allowFollowing = std::nullopt;
        std::optional<bool> analyticsEnabled = std::nullopt;
    };

    MyCommunityProfile myCommunityProfile(std::stop_token stop = {});
    // The whole profile as the service holds it after the change; {} when nothing is given.
    MyCommunityProfile updateCommunityProfile(const ProfileChanges& changes,
                                              std::stop_token stop = {});
    // Sent as given; the service judges whether it is valid and free.
    MyCommunityProfile changeUsername(const std::string& username, std::stop_token stop = {});
    CommunityPublicProfile publicProfile(const std::string& username, std::stop_token stop = {});
    ProfileAnalytics myAnalytics(std::stop_token stop = {});
    // Standard padded Base64 of the PNG; reload the own profile for the new address.
    void uploadOGImage(const std::string& base64, std::stop_token stop = {});
    // Any 2xx reply, an empty one included, succeeds.
    void clearOGImage(std::stop_token stop = {});
    // Fire and forget, signed in or not: every failure is swallowed.
    void recordProfileView(const std::string& username, std::stop_token stop = {});
    void recordLinkClick(const std::string& username, const std::string& linkID,
                         std::stop_token stop = {});

    // --- Posts, comments, likes and reports ---

    // A post's like state after a like call.
    struct LikeState {
        bool liked = false;
        std::int64_t likes = 0;
        friend bool operator==(const LikeState&, const LikeState&) = default;
    };

    // Lists keep the service's order.
    std::vector<Post> userPosts(const std::string& username, std::stop_token stop = {});
    std::vector<Post> myPosts(std::stop_token stop = {});
    std::vector<Post> discoverPosts(bool followingOnly, std::stop_token stop = {});
    Post post(const std::string& id, std::stop_token stop = {});
    // Texts are sent exactly as given; the body is an HTML fragment, never looked into.
    Post createPost(const std::string& title, const std::string& body,
                    const std::string& visibility, std::stop_token stop = {});
    // Only the present members are sent ({} when none is).
    Post updatePost(const std::string& id, const std::optional<std::string>& title,
                    const std::optional<std::string>& body,
                    const std::optional<std::string>& visibility, std::stop_token stop = {});
    // Any 2xx reply, an empty one included, succeeds.
    void deletePost(const std::string& id, std::stop_token stop = {});
    // The same request likes and takes a like back.
    LikeState likePost(const std::string& id, std::stop_token stop = {});
    std::vector<PostComment> comments(const std::string& postID, std::stop_token stop = {});
    PostComment addComment(const std::string& postID, const std::string& body,
                           std::stop_token stop = {});
    // Succeeds on any reply with a boolean "reported", whatever its value: a repeated report
    // is not a failure.
    void reportPost(const std::string& id, const std::string& reason, std::stop_token stop = {});

    // --- Books and authors ---

    std::vector<BookLink> myBooks(std::stop_token stop = {});
    std::vector<BookLink> publicBooks(const std::string& username, std::stop_token stop = {});
    // `source` (an ISBN or a book's address) is sent as typed.
    BookLink addBook(const std::string& source, std::stop_token stop = {});
    // Any 2xx reply, an empty one included, succeeds.
    void deleteBook(const std::string& id, std::stop_token stop = {});
    // A server path (a cover) resolved against the service's address; a full address stays
    // as it is. Absent when no address forms. Sends nothing.
    std::optional<std::string> absoluteURL(const std::string& pathOrAddress) const;
    // Blanks and tabs trimmed from both ends; the rest is searched as written (every byte but
    // A-Z a-z 0-9 - . _ ~ percent-encoded). Nothing left lists every author.
    std::vector<AuthorSummary> authors(const std::string& query, std::stop_token stop = {});
    std::vector<AuthorSummary> suggestedAuthors(std::stop_token stop = {});
    // The usernames the signed-in writer follows; empty when signed out or without a
    // username, absent when a request fails, so a caller can keep what it knew. Never throws.
    std::optional<std::set<std::string>> followingUsernames(std::stop_token stop = {});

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
    void setStoredSignInProblem(std::optional<std::string> problem);
    // GET "/v1/me" with the client's token and the state that follows; true when signed in.
    bool loadUser(const std::stop_token& stop);
    // Removes the stored token (a failure is ignored) and clears it on the client.
    void forgetToken(const std::stop_token& stop = {});

    const std::shared_ptr<APIClient> api_;
    const std::shared_ptr<SecretStoring> secrets_;
    InstallationIdentity installation_;
    const PlatformConfiguration configuration_;
    mutable std::mutex lock_;
    AccountState state_ = AccountState::signedOut();     // guarded by lock_
    std::optional<SecretStoreError> tokenStorageError_;  // guarded by lock_
    std::optional<std::string> storedSignInProblem_;     // guarded by lock_
};

}  // namespace lexmoor
