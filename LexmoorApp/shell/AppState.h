#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/WriterDNA.h"
#include "analytics/WriterTitle.h"
#include "analytics/WritingSigil.h"
#include "community/AppNotification.h"
#include "community/BuddySprint.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/GlobalGoal.h"
#include "community/GoogleDocsDocument.h"
#include "community/PublicStats.h"
#include "model/CalendarContext.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Project.h"
#include "model/UserSettings.h"
#include "service-client/AccountService.h"
#include "service-client/HTTPTransport.h"
#include "service-client/PlatformConfiguration.h"
#include "service-client/SecretStoring.h"
#include "services/AppContainer.h"
#include "services/UpdateChecker.h"
#include "shell/DashboardHost.h"
#include "shell/FlameModel.h"
#include "shell/HudPanel.h"
#include "shell/RequestThreads.h"
#include "shell/Scheduler.h"
#include "shell/SidebarSection.h"
#include "shell/SprintModel.h"
#include "shell/TrackingModel.h"
#include "shell/UrlOpener.h"
#include "shell/WindowIconFlame.h"
#include "shell/WriterCardData.h"
#include "shell/WritingIsland.h"
#include "store/AppPaths.h"
#include "store/Database.h"
#include "store/PreferencesStore.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/FrontmostApplicationMonitoring.h"
#include "tracking/GlobalHotkeyRegistering.h"
#include "tracking/MainThreadExecutor.h"
#include "tracking/PermissionProviding.h"
#include "tracking/PermissionStatus.h"
#include "tracking/SystemIdleProviding.h"

namespace lexmoor::app {

// The interface's central state and its one door to the engine and the service. One per
// process, on the main thread only: every field below belongs to that thread. It owns the
// three live models, the account and update objects, the global hotkey and the container of
// the active data scope, and it publishes what the screens observe: each published field has
// a getter and a change signal, emitted on every assignment, equal values too.
//
// Work from other threads (engine callbacks, service replies, permission changes) reaches it
// only through the main-thread executor, holding it by QPointer, so a callback that arrives
// after it is gone does nothing.
class AppState final : public QObject {
    Q_OBJECT

  public:
    // Everything that reaches the system, given at construction so that tests run the whole
    // state headless over fakes and temporary folders.
    struct Environment {
        std::shared_ptr<MainThreadExecutor> mainExecutor;
        // The containers' queues, monitors and notification sender; its executor, when absent,
        // is mainExecutor.
        AppContainer::Environment container;
        std::shared_ptr<AppPaths> paths;
        std::shared_ptr<PreferencesStore> preferences;
        PlatformConfiguration configuration;
        // One transport for the account, one for the update check.
        std::shared_ptr<HTTPTransport> accountTransport;
        std::shared_ptr<HTTPTransport> updateTransport;
        std::shared_ptr<SecretStoring> secrets;
        std::shared_ptr<PermissionProviding> permissionProvider;
        std::shared_ptr<DateProviding> dateProvider;
        CalendarContext calendarContext = CalendarContext::current(WeekStart::sunday);
        std::shared_ptr<AdapterRegistry> registry;
        std::function<std::shared_ptr<SystemIdleProviding>()> makeIdleProvider;
        std::shared_ptr<GlobalHotkeyRegistering> globalHotkey;
        // Other applications coming to the front; the state's own, apart from the engine's.
        std::shared_ptr<FrontmostApplicationMonitoring> frontmostMonitor;
        // The window layer; each may be left out, and then does nothing.
        std::shared_ptr<DashboardHost> dashboardHost;
        std::shared_ptr<WindowIconFlame> windowIconFlame;
        std::shared_ptr<HudPanel> hud;
        std::shared_ptr<WritingIsland> writingIsland;
        std::shared_ptr<UrlOpener> urlOpener;
        std::shared_ptr<Scheduler> scheduler;
        // Test seam: applied to every scope's database, opened and migrated, before its
        // container is built.
        std::function<std::shared_ptr<Database>(std::shared_ptr<Database>)> wrapDatabase;
    };

    static constexpr std::string_view kLastScopeKey = "com.quorvane.app.account.lastScope";
    static constexpr std::string_view kUpdateLastCheckKey = "com.quorvane.app.update.lastCheck";
    static constexpr std::string_view kUpdateDismissedKey =
        "com.quorvane.app.update.dismissedVersion";
    // The identity seed of the signed-out scope.
    static constexpr std::string_view localIdentityKey = "quorvane-local";
    static constexpr double kUpdateCheckInterval = 86'400;

    // Builds the start-up container over a migrated in-memory database; starts nothing. A
    // missing required member throws LexmoorError::invalidData. When not even an in-memory
    // database opens, the process cannot run: it logs and exits with status 1.
    explicit AppState(Environment environment, QObject* parent = nullptr);
    ~AppState() override;

    // --- Lifecycle ---

    // Once per process; later calls return at once. Linux has no process-activity token, so
    // none is begun.
    void start();
    // Ends the session and stops the engine, hides the panels, then stops the service calls
    // in flight and waits for their threads. A second call does nothing.
    void shutdown();

    // --- Data scopes ---

    // Makes the scope of `accountKey` current (none: the signed-out scope, kept in
    // Accounts/local). The same key as the active scope does nothing. Called by the account
    // flow.
    void activateDataScope(const std::optional<std::string>& accountKey);
    // Reloads everything derived from the data; screens call it after changing data through
    // a service of the container.
    void refresh();
    void updateFlame();
    void refreshPermissions();
    // While the hotkey recorder listens, the stored combination is released (X sends a grabbed
    // combination to the grabber only), so it can be recorded again; settings saved meanwhile
    // grab nothing. Ending the suspension registers the stored hotkey again.
    void setGlobalHotkeySuspended(bool suspended);
    bool isGlobalHotkeySuspended() const { return globalHotkeySuspended_; }

    // --- Dashboard window ---

    // True when the dashboard was opened; false, remembering the wish, while the window layer
    // cannot open it yet.
    bool showDashboard();
    // The window layer can open the dashboard from now on; a wish made before is honoured.
    void installOpenDashboardAction();
    // The dashboard window exists; a null window is ignored.
    void registerDashboardWindow(QObject* window);
    // The "Close Dashboard" command.
    void closeDashboard();
    // Starts a manual session, or stops the open one: the hotkey's and the tray's command.
    void toggleSession();

    // --- Service calls ---

    // Runs `work` on a worker thread with a stop token and hands its result to `reply` on the
    // main thread, unless the state is gone or shut down by then. After shutdown() nothing
    // starts. A scoped call's reply is
    // dropped when another data scope became active after the call began, so it never writes
    // into the wrong scope.
    enum class ReplyScope { anyScope, startingScope };
    template <class Result>
    void runRequest(std::function<Result(std::stop_token)> work, std::function<void(Result)> reply,
                    ReplyScope scope);

    // Waits until every service call has ended by itself (their replies are then posted), so
    // tests need no sleeps.
    void waitForRequestsForTesting() { requests_.joinAll(); }
    std::size_t requestsInFlightForTesting() const { return requests_.count(); }

    // --- Account flow ---

    // A short name for the signed-in account: the e-mail's first non-empty piece between
    // "@" signs, else the whole address. Absent unless signed in.
    std::optional<std::string> accountDisplayName() const;
    static std::string displayName(std::string_view email);

    // Starts a sign-in by device authorization: clears the last error, asks the service for a
    // code, then shows it, opens the verification page and polls. A second call before the
    // answer sends another start request; every answer replaces the shown code and its poll.
    void beginDeviceSignIn();
    // The sign-in view's Cancel: ends the poll, voids start requests still in flight, lowers
    // the code and forgets the authorization. The last error stays.
    void cancelDeviceSignIn();
    // Opens the authorization's verification address (the complete one when given) in the
    // browser; only web addresses are opened. False when nothing was opened. When the browser
    // cannot be started, now or once its opener has run, the code view says so
    // (verificationPageOpenFailed) and shows the address to copy instead.
    bool openVerificationPage();
    // The address openVerificationPage() opens; absent without an authorization or when its
    // address is not a web address.
    std::optional<std::string> verificationAddress() const;
    bool verificationPageOpenFailed() const { return verificationPageOpenFailed_; }
    // Opens an address from other writers' text (a link in a post) in the browser when
    // webURL() accepts it; false when nothing was opened.
    bool openWebAddress(std::string_view address);
    // Ends any sign-in in progress, then revokes and forgets the token; the signed-out scope
    // follows.
    void signOutAccount();

    const std::optional<DeviceAuthorization>& deviceAuthorization() const {
        return deviceAuthorization_;
    }
    bool isDeviceSignInPresented() const { return isDeviceSignInPresented_; }
    const std::optional<std::string>& deviceSignInError() const { return deviceSignInError_; }
    // Published: a sign-in's token is on its way to the keyring, which has been waiting (to be
    // created or unlocked through its prompt) for longer than a moment.
    bool isWaitingForKeyring() const { return isWaitingForKeyring_; }
    // Published: why the account is signed out although a sign-in may be stored (the keyring
    // stayed locked at launch); absent otherwise.
    const std::optional<std::string>& accountNotice() const { return accountNotice_; }
    // Published: why the active data scope runs on temporary storage (its database did not
    // open), in the writer's words; absent when its file opened.
    const std::optional<std::string>& storageWarning() const { return storageWarning_; }
    // How long the keyring may take before the sign-in says it is waiting for it.
    static constexpr double kKeyringWaitGrace = 0.4;

    // What the account page shows beside the user, read off the main thread after each
    // sign-in: the installation's identifier (absent when the secret store cannot give one)
    // and why the token lasts only for this run (absent when it is stored).
    struct AccountDetails {
        std::optional<std::string> installationID;
        std::optional<std::string> tokenStorageError;
        friend bool operator==(const AccountDetails&, const AccountDetails&) = default;
    };
    const AccountDetails& accountDetails() const { return accountDetails_; }

    // While the account is in `error` (the service unreachable, the keyring locked), it is
    // checked again this often, and whenever the application becomes active.
    static constexpr double kAccountRetryInterval = 60;

    // --- Community operations ---

    // Every operation below runs on the main thread and never throws. An asynchronous one
    // ends by calling its completion, on the main thread; when its reply comes after a switch
    // of data scope, or after shutdown, it writes nothing and the completion is not called.
    using Completion = std::function<void()>;
    // None on success, else the text the calling screen shows beside its control.
    using FailureCompletion = std::function<void(std::optional<std::string>)>;

    // At most one publication per interval: the first at once, later ones at its end.
    static constexpr double kPublicationInterval = 60;

    // Publishes the writer's figures to the local community file and, signed in, to the
    // service, while sharing is on. Cheap to call after every change: calls within an interval
    // of the last publication are folded into one at its end, with the figures of that moment,
    // and unchanged figures are neither written nor sent.
    void publishCommunityStats();

    // The own profile, the followed writers, the own books and posts.
    void refreshCommunityProfile(Completion done = {});
    void loadMyBooks(Completion done = {});
    // Link edits run one after the other, each on the profile the previous one left, so two
    // quick edits both reach the service.
    void addAuthorLink(std::string label, std::string url, std::string kind,
                       FailureCompletion done = {});
    void updateAuthorLink(const AuthorLink& link, std::string label, std::string url,
                          std::string kind, FailureCompletion done = {});
    void removeAuthorLink(const AuthorLink& link, FailureCompletion done = {});
    void moveAuthorLink(const AuthorLink& link, std::int64_t offset, FailureCompletion done = {});
    void changeUsername(std::string username, FailureCompletion done = {});
    // The local set changes only when the service took the change.
    void setFollowing(std::string username, bool following, FailureCompletion done = {});
    void loadAnalytics(Completion done = {});
    // Records the click when the link has a service identifier; opens only web addresses.
    void openAuthorLink(const std::string& username, const AuthorLink& link);
    // A writer's books, cached per writer; a failed fetch gives the empty list, not cached.
    void books(std::optional<std::string> username,
               std::function<void(std::vector<BookLink>)> done);
    void addBook(std::string source, FailureCompletion done = {});
    WriterCardData writerCardData() const;
    void removeCardOGImage(FailureCompletion done = {});
    // The profile editor's Save: a username typed but not yet claimed, then the whole form.
    struct ProfileSave {
        std::optional<std::string> username;
        AccountService::ProfileChanges changes;
    };
    struct ProfileSaveResult {
        // The claim's refusal ("This username is taken.").
        std::optional<std::string> usernameRefusal;
        // Why the profile was not stored; "Couldn't save your profile." when the error has no
        // text. None when it was stored, or when the save stopped at the refusal.
        std::optional<std::string> failure;
        // False when the save stopped at the refusal and sent nothing more.
        bool profileSent = true;
    };
    // Asked when the claim is refused: whether the profile is still to be sent.
    using RefusalDecision = std::function<bool(const std::string& refusal)>;
    // Saves run one after the other in the order made, each claim then its profile, so a later
    // Save is what the service keeps; the editor closing meanwhile does not stop one. A claim
    // is skipped when the profile already has that username by then. The service's whole
    // profile replaces `myProfile` as soon as each call returns it. Without `sendAfterRefusal`
    // a refused username stops the save. After a switch of data scope the queue is void.
    void saveCommunityProfile(ProfileSave save, RefusalDecision sendAfterRefusal = {},
                              std::function<void(ProfileSaveResult)> done = {});
    // The values of the latest Save not yet answered, which a reopened editor starts from; its
    // username is the latest claim still on its way, when that Save itself claims none.
    const std::optional<ProfileSave>& pendingProfileSave() const { return pendingProfileSave_; }
    bool profileSaveUnderWay() const { return pendingProfileSave_.has_value(); }

    // A write the writer asked of the service, from the moment it is asked (queued behind
    // another too) until its answer came back: a quit waits for these. Only its kind is kept,
    // for the quit's words and the log, which never hold what was written.
    enum class OutgoingWrite {
        profileSave,
        post,
        linkEdit,
        usernameChange,
        invitation,
        comment,
        deletion,
        imageUpload,
        other
    };
    Q_ENUM(OutgoingWrite)
    // The writes on their way now, oldest first.
    std::vector<OutgoingWrite> writesOnTheirWay() const;
    bool hasWritesOnTheirWay() const { return !outgoingWrites_.empty(); }
    // Counts a write as on its way until endWrite() with the number it gave; `failure` when it
    // did not reach the service or the service refused it. After shutdown() nothing is counted
    // (the number is 0), since no answer is taken in any more.
    std::uint64_t beginWrite(OutgoingWrite kind);
    void endWrite(std::uint64_t write, const std::optional<std::string>& failure = std::nullopt);

    // Posts, discover and notifications.
    void loadMyPosts(Completion done = {});
    void posts(std::optional<std::string> username, std::function<void(std::vector<Post>)> done);
    // One writer's cached posts, or every writer's with none.
    void invalidateAuthorPosts(const std::optional<std::string>& username);
    void createPost(std::string title, std::string body, std::string visibility,
                    FailureCompletion done = {});
    // Thanks in the alert once the report was taken, else the failure there.
    void reportPost(std::string postID, Completion done = {});
    void searchAuthors(std::string query, Completion done = {});
    void loadSuggestedAuthors(Completion done = {});
    void loadDiscoverPosts(Completion done = {});
    void loadNotifications(Completion done = {});
    // Marks everything read locally only once the service did.
    void markNotificationsRead(Completion done = {});
    void addComment(std::string postID, std::string body, FailureCompletion done = {});

    // Buddy sprints, challenges, duos and the global goal. An invitation to a writer while
    // another to the same writer is on its way is not sent: false.
    void refreshBuddySprints(Completion done = {});
    void inviteBuddySprint(std::string username, Date startsAt, std::int64_t durationSeconds,
                           std::function<void(bool)> done = {});
    void respondBuddySprint(const BuddySprint& sprint, bool accept, Completion done = {});
    void completeBuddySprint(const BuddySprint& sprint, Completion done = {});
    void refreshChallenges(Completion done = {});
    void setChallengeJoined(const CommunityChallenge& challenge, bool joined, Completion done = {});
    void refreshDuos(Completion done = {});
    void inviteDuo(std::string username, std::function<void(bool)> done = {});
    void loadGlobalGoal(Completion done = {});

    // Published.
    const std::optional<MyCommunityProfile>& myProfile() const { return myProfile_; }
    const std::set<std::string>& followingUsernames() const { return followingUsernames_; }
    const std::vector<BookLink>& myBooks() const { return myBooks_; }
    const std::optional<ProfileAnalytics>& analytics() const { return analytics_; }
    const std::vector<Post>& myPosts() const { return myPosts_; }
    const std::vector<AuthorSummary>& discoverAuthors() const { return discoverAuthors_; }
    const std::vector<AuthorSummary>& suggestedAuthors() const { return suggestedAuthors_; }
    const std::vector<Post>& discoverPosts() const { return discoverPosts_; }
    const std::vector<AppNotification>& notifications() const { return notifications_; }
    std::int64_t unreadNotifications() const { return unreadNotifications_; }
    bool discoverFollowingOnly() const { return discoverFollowingOnly_; }
    void setDiscoverFollowingOnly(bool followingOnly);
    // The online boards' "Friends only" switch; kept while the application runs, never stored.
    bool friendsOnlyLeaderboard() const { return friendsOnlyLeaderboard_; }
    void setFriendsOnlyLeaderboard(bool friendsOnly);
    const std::vector<BuddySprint>& buddySprints() const { return buddySprints_; }
    const std::vector<CommunityChallenge>& challenges() const { return challenges_; }
    const std::vector<CommunityDuo>& duos() const { return duos_; }
    const std::optional<GlobalGoal>& globalGoal() const { return globalGoal_; }

    // --- Google Docs, navigation and update prompts ---

    // One poll of the reports the Google Docs add-on sent to the service; reports new since
    // the last poll go to the engine, oldest first. Signed out it only forgets what it knew.
    void loadGoogleDocsDocuments();
    // Asks the service for a code to enter in the add-on; none when signed out or refused.
    void requestGoogleDocsPairing();
    // Removes the pairing at the service; once it lets go, forgets the documents and marks the
    // Google Docs application disconnected (off, with the writer's switch kept for when
    // documents return). A refusal is shown as an alert and changes nothing.
    void disconnectGoogleDocs();
    // Opens the add-on's set-up page, "/google-docs" on the service's site, in the browser;
    // false when no web address forms or nothing opened it. When the browser cannot be
    // started, now or once its opener has run, the set-up buttons say so
    // (googleDocsSetupOpenFailed) and show the address to copy instead, until a later press
    // opens it.
    bool openGoogleDocsSetup();
    // The address openGoogleDocsSetup() opens; absent when the service's address forms none.
    std::optional<std::string> googleDocsSetupAddress() const;
    // Published.
    bool googleDocsSetupOpenFailed() const { return googleDocsSetupOpenFailed_; }
    // Published: the documents of the last successful poll, in the service's order.
    const std::vector<GoogleDocsDocument>& googleDocsDocuments() const {
        return googleDocsDocuments_;
    }
    // Published.
    const std::optional<std::string>& googleDocsPairingCode() const {
        return googleDocsPairingCode_;
    }
    // The last successful poll listed a document; the 2-second loop polls only then.
    bool googleDocsConnected() const { return googleDocsConnected_; }

    // Shows the author page of `username`; none or "" does nothing. Used exactly as given.
    void openProfile(const std::optional<std::string>& username);
    // quorvane://u/NAME or quorvane://user/NAME (scheme and host in any case) opens NAME's
    // page; the first path piece, percent-decoded, so "a%2Fb" names "a/b". Anything else is
    // dropped.
    void handleDeepLink(const QUrl& url);
    // The engine's current project and the stored setting; a failed save shows in the alert.
    void setCurrentProject(const std::optional<std::string>& projectID);
    // The engine's current project, else the stored one; none when it cannot be read.
    std::optional<Project> currentProject() const;
    // Stores the finished onboarding, asks for notifications where undecided, closes it.
    void completeOnboarding();
    // Shows the onboarding again (after a factory reset).
    void presentOnboarding();
    // Published: whose author page the dashboard shows.
    const std::optional<std::string>& viewedAuthorUsername() const { return viewedAuthorUsername_; }
    // The author page's Back: the window shows its hub again.
    void closeAuthorPage();
    // Published: the section whose screen the dashboard shows; the hub follows from it. Every
    // write publishes, the same section too.
    SidebarSection selectedSection() const { return selectedSection_; }
    void setSelectedSection(SidebarSection section);
    // Published: the project whose page the projects screen shows in place of its grid; it
    // stays while the window shows other sections.
    const std::optional<std::string>& selectedProjectID() const { return selectedProjectID_; }
    void setSelectedProjectID(const std::optional<std::string>& projectID);

    // Stops offering this version until another is dismissed.
    void dismissUpdate();
    // Opens the offered download (web addresses only) and hides the offer.
    void openUpdate();

    // The settings path of every control that changes a setting: copy, change, save, read the
    // stored record back, then permissions, hotkey, publication and refresh, also for an equal
    // value. A failed save goes to the alert, the stored record is read back, the rest skipped.
    void changeSettings(const std::function<void(UserSettings&)>& change);

    // --- Fields ---

    AppContainer& container() const { return *container_; }
    // The window layer's open action and the main thread's timers, for the live surfaces.
    DashboardHost& dashboardHost() const { return *environment_.dashboardHost; }
    const std::shared_ptr<Scheduler>& scheduler() const { return environment_.scheduler; }
    TrackingModel& tracking() const { return *tracking_; }
    // The user's preference keys (one file for every key; the screens write their own keys).
    PreferencesStore& preferences() const { return *environment_.preferences; }
    SprintModel& sprint() const { return *sprint_; }
    FlameModel& flame() const { return *flame_; }
    AccountService& accountService() const { return *accountService_; }
    const std::shared_ptr<PermissionProviding>& permissionProvider() const {
        return environment_.permissionProvider;
    }
    const std::optional<std::string>& dataAccountKey() const { return dataAccountKey_; }
    bool hasActivatedDataScope() const { return hasActivatedDataScope_; }
    // Bumped by every activation that switches scopes; asynchronous work notes it at its
    // start and writes nothing when it has changed.
    std::uint64_t scopeEpoch() const { return scopeEpoch_; }
    // Why the active scope runs on temporary storage; absent when its file opened.
    const std::optional<LexmoorError>& bootstrapError() const { return bootstrapError_; }
    std::optional<std::int64_t> cachedDailyGoalWords() const { return cachedDailyGoalWords_; }
    std::int64_t cachedStreak() const { return cachedStreak_; }
    bool wantsDashboard() const { return wantsDashboard_; }
    // Stands for the regular activation policy: the dashboard and its taskbar entry are shown.
    bool dashboardOpen() const { return dashboardOpen_; }
    bool isStarted() const { return isStarted_; }

    // Published.
    const UserSettings& settings() const { return settings_; }
    std::int64_t dataVersion() const { return dataVersion_; }
    const std::optional<std::string>& alertMessage() const { return alertMessage_; }
    bool automationPermissionWarning() const { return automationPermissionWarning_; }
    bool isOnboardingPresented() const { return isOnboardingPresented_; }
    const std::vector<PermissionStatus>& permissionStatuses() const { return permissionStatuses_; }
    const std::optional<WriterTitle>& writerTitle() const { return writerTitle_; }
    const std::optional<WriterDNA>& writerDNA() const { return writerDNA_; }
    const std::optional<WritingSigil>& writerSigil() const { return writerSigil_; }
    const AccountState& accountState() const { return accountState_; }
    bool accountLoaded() const { return accountLoaded_; }
    const std::optional<UpdateInfo>& availableUpdate() const { return availableUpdate_; }

    void setAlertMessage(std::optional<std::string> message);
    // The window's automation alert closes by setting it false.
    void setAutomationPermissionWarning(bool warning);

  public Q_SLOTS:
    // The application became active (the window layer's signal).
    void applicationDidBecomeActive();
    // `window` is about to close; only the registered dashboard counts.
    void dashboardDidClose(QObject* window);

  Q_SIGNALS:
    void settingsChanged();
    void dataVersionChanged();
    void alertMessageChanged();
    void automationPermissionWarningChanged();
    void isOnboardingPresentedChanged();
    void permissionStatusesChanged();
    void writerTitleChanged();
    void writerDNAChanged();
    void writerSigilChanged();
    void accountStateChanged();
    void accountLoadedChanged();
    void availableUpdateChanged();

    // --- Account flow (signals) ---

    void deviceAuthorizationChanged();
    void isDeviceSignInPresentedChanged();
    void deviceSignInErrorChanged();
    void verificationPageOpenFailedChanged();
    void isWaitingForKeyringChanged();
    void accountNoticeChanged();
    void storageWarningChanged();
    void accountDetailsChanged();

    // --- Community operations (signals) ---

    void myProfileChanged();
    void followingUsernamesChanged();
    void myBooksChanged();
    void analyticsChanged();
    void myPostsChanged();
    void discoverAuthorsChanged();
    void suggestedAuthorsChanged();
    void discoverPostsChanged();
    void notificationsChanged();
    void unreadNotificationsChanged();
    void discoverFollowingOnlyChanged();
    void friendsOnlyLeaderboardChanged();
    void buddySprintsChanged();
    void challengesChanged();
    void duosChanged();
    void globalGoalChanged();
    // A profile Save was queued, or the last one queued ended (pendingProfileSave).
    void pendingProfileSaveChanged();
    // A write began or ended (writesOnTheirWay).
    void writesOnTheirWayChanged();
    // A write ended without reaching the service, or refused by it: the service's words, else
    // the operation's. Emitted before writesOnTheirWayChanged.
    void writeFailed(lexmoor::app::AppState::OutgoingWrite kind, const QString& failure);
    // The publication wrote the own profile to the local community file, which no published
    // field reports: the community screen reads that file again.
    void localCommunityWritten();

    // --- Google Docs, navigation and update prompts (signals) ---

    void googleDocsDocumentsChanged();
    void googleDocsPairingCodeChanged();
    void googleDocsSetupOpenFailedChanged();
    void viewedAuthorUsernameChanged();
    // The dashboard's "Quick View": the live surfaces open the popover.
    void quickViewRequested();
    void selectedSectionChanged();
    void selectedProjectIDChanged();

  private:
    struct ScopeContainer {
        std::unique_ptr<AppContainer> container;
        std::optional<LexmoorError> error;
    };

    ScopeContainer makeContainer(const std::optional<std::string>& accountKey) const;
    std::unique_ptr<AppContainer> buildContainer(std::shared_ptr<Database> database,
                                                 std::filesystem::path dataDirectory) const;
    std::shared_ptr<Database> openInMemoryDatabase() const;
    void windDownScope();
    void wireContainerCallbacks();
    void configureGlobalHotkey();
    void configureAccount();
    void handleAccountState(const AccountState& state);
    void checkForUpdates(bool force);
    void otherApplicationActivated();

    // Writer identity inputs.
    void refreshFlameInputs();
    std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> weekdayHourHistograms();
    std::vector<WritingSigil::Bead> recentDayBeads(int limit);

    // --- Account flow (helpers) ---

    // The scope a state leads to: the user's, the signed-out one, or for `error` the scope
    // last used when none is active yet.
    void activateScopeForAccount(const AccountState& state);
    std::optional<std::string> rememberedScope() const;
    void armAccountRetry();
    void cancelAccountRetry();
    void retryAccountIfOffline();
    void loadAccountDetails();
    // The account service's report of a keyring wait, on the main thread.
    void keyringWaitChanged(bool waiting);
    void startPollingDeviceAuthorization(const DeviceAuthorization& authorization);
    void scheduleDevicePoll(DeviceAuthorization authorization, std::int64_t wait,
                            std::stop_token loop);
    void completeDeviceSignIn(std::string token, std::stop_token loop);
    // Signs the service out of a token that arrived after the sign-in was given up.
    void revokeUnusedToken(std::string token);
    void stopDevicePoll();
    void voidSignInStarts();
    // Shutdown: the poll, the start requests and the retry end.
    void stopAccountFlow();

    // --- Community operations (helpers) ---

    // What the last publication wrote locally and what the service last confirmed.
    struct LocalPublication {
        std::string displayName;
        std::optional<PublicIdentity> identity;
        PublicStats stats;  // without its time stamp
        friend bool operator==(const LocalPublication&, const LocalPublication&) = default;
    };
    struct Upload {
        std::optional<PublicIdentity> identity;
        std::vector<StatisticAggregate> aggregates;
        friend bool operator==(const Upload&, const Upload&) = default;
    };
    struct PendingUpload {
        Upload upload;
        // The scope it was taken in; only that scope's signed-in account sends it.
        std::uint64_t epoch = 0;
        std::optional<std::string> accountKey;
    };
    // A link edit: the new list from the current one, or none when nothing is to be sent.
    using LinkEdit =
        std::function<std::optional<std::vector<AuthorLink>>(const std::vector<AuthorLink>&)>;
    struct QueuedLinkEdit {
        LinkEdit edit;
        FailureCompletion done;
        std::uint64_t epoch = 0;
        std::uint64_t write = 0;
    };
    struct QueuedProfileSave {
        ProfileSave save;
        RefusalDecision sendAfterRefusal;
        std::function<void(ProfileSaveResult)> done;
        std::uint64_t epoch = 0;
        std::uint64_t write = 0;
    };

    std::optional<PublicIdentity> currentPublicIdentity() const;
    bool communitySignedIn() const { return accountState_.isSignedIn(); }
    // Forgets the publication records when the data scope changed since they were made.
    void syncPublicationScope();
    void publishCommunityStatsNow();
    // Writes the own profile to the local community file unless it is unchanged; true when
    // it tried.
    bool writeLocalProfile(const std::string& displayName,
                           const std::optional<PublicIdentity>& identity);
    void openPublicationInterval();
    void publicationIntervalEnded();
    void queueUpload(PendingUpload pending);
    void startUpload(PendingUpload pending);
    void uploadEnded(const PendingUpload& pending, bool confirmed);
    void communityAccountStateChanged();
    void finishPublicationAtShutdown();
    void enqueueLinkEdit(LinkEdit edit, FailureCompletion done);
    void runNextLinkEdit();
    void runNextProfileSave();
    void sendQueuedProfile(QueuedProfileSave queued, std::optional<std::string> usernameRefusal);
    void profileSaveEnded(const QueuedProfileSave& queued, ProfileSaveResult result);
    std::string currentLinkId(const std::string& named) const;
    void recordLinkRenames(const std::vector<AuthorLink>& sent,
                           const std::vector<AuthorLink>& saved);
    // Runs `work` on a worker and `reply` on the main thread with whether the scope it began
    // in is still the active one, so that bookkeeping ends even when the result is dropped.
    template <class Result>
    void runCommunityRequest(std::function<Result(std::stop_token)> work,
                             std::function<void(Result, bool sameScope)> reply);
    // As runCommunityRequest, for a write of `kind` whose result is an Outcome: on its way until
    // its reply has run, also when the reply comes in another scope. `failed` stands for a
    // failure that came without the service's words.
    template <class Result>
    void runWrite(OutgoingWrite kind, std::string_view failed,
                  std::function<Result(std::stop_token)> work,
                  std::function<void(Result, bool sameScope)> reply);
    void storeCompletedBuddySprints(std::int64_t completed);
    void invite(std::string key, std::function<void(std::stop_token)> send,
                void (AppState::*refreshList)(Completion), std::function<void(bool)> done);

    // --- Google Docs, navigation and update prompts (helpers) ---

    // The triggers of a poll: once at start() and every 2 s after, a browser coming to the
    // front or a forced sample, and a pause in typing.
    void startGoogleDocsPolling();
    void updateGoogleDocsLoop();
    void scheduleGoogleDocsTick();
    void pollIfBrowserFrontmost();
    void pollIntegrationsAfterPause();
    bool isBrowserFrontmost() const;
    // The engine's pause and forced-sample callbacks of the current container.
    void wireGoogleDocsTriggers(TrackingEngine& engine);
    // Back to the state before any poll: the next successful poll only records what it sees.
    void resetGoogleDocs();
    void applyGoogleDocsDocuments(std::vector<GoogleDocsDocument> documents);
    void syncGoogleDocsApplication(bool connected);
    void ingestGoogleDocsReports(const std::vector<GoogleDocsDocument>& documents);
    // The settings-change path: copy, change, save through the container, publish what the
    // container holds; a failed save goes to the alert.
    void applySettingsChange(const std::function<void(UserSettings&)>& change);

    // Runs `action` on the main thread later, if the state still exists and is not shut down.
    void postToSelf(std::function<void(AppState&)> action);

    template <class T>
    void publish(T& field, T value, void (AppState::*changed)()) {
        field = std::move(value);
        Q_EMIT(this->*changed)();
    }

    Environment environment_;
    std::unique_ptr<TrackingModel> tracking_;
    std::unique_ptr<SprintModel> sprint_;
    std::unique_ptr<FlameModel> flame_;
    std::unique_ptr<AccountService> accountService_;
    std::unique_ptr<UpdateChecker> updateChecker_;
    std::unique_ptr<AppContainer> container_;
    // Declared after the container, so its threads are joined before anything they use goes.
    RequestThreads requests_;

    // Published.
    UserSettings settings_;
    std::int64_t dataVersion_ = 0;
    std::optional<std::string> alertMessage_;
    bool automationPermissionWarning_ = false;
    bool isOnboardingPresented_ = false;
    std::vector<PermissionStatus> permissionStatuses_;
    std::optional<WriterTitle> writerTitle_;
    std::optional<WriterDNA> writerDNA_;
    std::optional<WritingSigil> writerSigil_;
    AccountState accountState_ = AccountState::signedOut();
    bool accountLoaded_ = false;
    std::optional<UpdateInfo> availableUpdate_;

    // Lifecycle.
    bool isStarted_ = false;
    bool isShutDown_ = false;
    bool didReportAutomationDenial_ = false;
    bool loggedHotkeyRefusal_ = false;
    bool globalHotkeySuspended_ = false;
    std::optional<std::string> dataAccountKey_;
    bool hasActivatedDataScope_ = false;
    std::uint64_t scopeEpoch_ = 0;
    std::optional<LexmoorError> bootstrapError_;
    std::optional<std::int64_t> cachedDailyGoalWords_;
    std::int64_t cachedStreak_ = 0;
    bool hasOpenDashboardAction_ = false;
    bool wantsDashboard_ = false;
    bool dashboardOpen_ = false;
    QPointer<QObject> dashboardWindow_;

    // --- Account flow (state) ---

    std::optional<DeviceAuthorization> deviceAuthorization_;
    bool isDeviceSignInPresented_ = false;
    std::optional<std::string> deviceSignInError_;
    // The browser did not start for the code now presented; a new code clears it.
    bool verificationPageOpenFailed_ = false;
    bool isWaitingForKeyring_ = false;
    Scheduler::Handle keyringWaitGrace_ = 0;
    std::optional<std::string> accountNotice_;
    std::optional<std::string> storageWarning_;
    AccountDetails accountDetails_;
    bool accountDetailsLoading_ = false;
    // Stopped by Cancel, sign-out and shutdown: start requests begun under it are void.
    std::stop_source signInStarts_;
    // The running poll loop's; a new loop, Cancel, sign-out and shutdown stop it, and its
    // requests, replies and completion with it.
    std::stop_source devicePoll_;
    Scheduler::Handle devicePollWait_ = 0;
    Scheduler::Handle accountRetry_ = 0;
    bool accountRefreshInFlight_ = false;

    // --- Community operations (state) ---

    // All main thread only.
    std::optional<MyCommunityProfile> myProfile_;
    std::set<std::string> followingUsernames_;
    std::vector<BookLink> myBooks_;
    std::optional<ProfileAnalytics> analytics_;
    std::map<std::string, std::vector<BookLink>> authorBooksCache_;
    std::vector<Post> myPosts_;
    std::map<std::string, std::vector<Post>> authorPostsCache_;
    std::vector<AuthorSummary> discoverAuthors_;
    std::vector<AuthorSummary> suggestedAuthors_;
    std::vector<Post> discoverPosts_;
    std::vector<AppNotification> notifications_;
    std::int64_t unreadNotifications_ = 0;
    bool discoverFollowingOnly_ = false;
    bool friendsOnlyLeaderboard_ = false;
    // The latest search and feed request; a reply to an older one writes nothing, so quick
    // edits never leave an earlier query's answer on screen. Main thread only.
    std::uint64_t authorSearchSequence_ = 0;
    std::uint64_t discoverPostsSequence_ = 0;
    std::vector<BuddySprint> buddySprints_;
    std::vector<CommunityChallenge> challenges_;
    std::vector<CommunityDuo> duos_;
    std::optional<GlobalGoal> globalGoal_;
    // Link edits waiting for the one in flight.
    std::deque<QueuedLinkEdit> linkEdits_;
    bool linkEditInFlight_ = false;
    // Profile saves waiting for the one in flight, and the values of the latest not answered.
    std::deque<QueuedProfileSave> profileSaves_;
    bool profileSaveInFlight_ = false;
    std::optional<ProfileSave> pendingProfileSave_;
    // Counts the own profiles the service returned from a change; a refresh begun before one
    // brings an older profile and does not replace it.
    std::uint64_t profileStores_ = 0;
    // Identifiers the saves of the current run of edits replaced, old to new.
    std::map<std::string, std::string> linkIdRenames_;
    // The writes on their way, by the number beginWrite() gave them (which only grows).
    std::map<std::uint64_t, OutgoingWrite> outgoingWrites_;
    std::uint64_t lastWrite_ = 0;
    // "buddy:" or "duo:" and the username of each invitation on its way.
    std::set<std::string> invitationsInFlight_;
    // Publication: the scope its records belong to, the records, the interval and the upload.
    std::uint64_t publicationEpoch_ = 0;
    std::optional<LocalPublication> lastWritten_;
    std::optional<Upload> lastConfirmed_;
    Scheduler::Handle publicationTimer_ = 0;
    bool publicationIntervalOpen_ = false;
    bool publicationWanted_ = false;
    std::optional<PendingUpload> uploadInFlight_;
    std::optional<PendingUpload> waitingUpload_;
    bool wasSignedIn_ = false;

    // --- Google Docs, navigation and update prompts (state) ---

    // Published.
    std::vector<GoogleDocsDocument> googleDocsDocuments_;
    std::optional<std::string> googleDocsPairingCode_;
    std::optional<std::string> viewedAuthorUsername_;
    SidebarSection selectedSection_ = SidebarSection::dashboard;
    std::optional<std::string> selectedProjectID_;
    // By Google Docs document id, the report time text last taken from it.
    std::map<std::string, std::string> googleDocsLastSeen_;
    bool googleDocsSeeded_ = false;
    bool googleDocsConnected_ = false;
    // The browser did not start for the latest press of "How to install".
    bool googleDocsSetupOpenFailed_ = false;
    // Counts the presses: a late answer about an earlier one does not count.
    std::uint64_t googleDocsSetupOpens_ = 0;
    // Focus periods begun before this give no baseline.
    std::optional<Date> googleDocsBaselineFloor_;
    // The pending tick of the 2-second loop; 0 when none.
    Scheduler::Handle googleDocsTick_ = 0;
};

template <class Result>
void AppState::runRequest(std::function<Result(std::stop_token)> work,
                          std::function<void(Result)> reply, ReplyScope scope) {
    if (isShutDown_) {
        return;
    }
    const std::uint64_t epoch = scopeEpoch_;
    requests_.start([work = std::move(work), reply = std::move(reply), scope, epoch,
                     executor = environment_.mainExecutor,
                     self = QPointer<AppState>(this)](std::stop_token stop) mutable {
        Result result = work(stop);
        executor->post(
            [self, reply = std::move(reply), result = std::move(result), scope, epoch]() mutable {
                if (self.isNull() || self->isShutDown_) {
                    return;
                }
                if (scope == ReplyScope::startingScope && self->scopeEpoch_ != epoch) {
                    return;
                }
                reply(std::move(result));
            });
    });
}

}  // namespace lexmoor::app
