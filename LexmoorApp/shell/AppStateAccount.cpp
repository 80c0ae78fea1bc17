// The account flow: the restore at start-up, the retry while offline, the sign-in by device
// authorization and the sign-out. Service calls run through runRequest; the poll's waits are
// the scheduler's, so tests drive them on virtual time.

#include <algorithm>
#include <exception>

#include "community/WebURL.h"
#include "model/Log.h"
#include "shell/AppState.h"

namespace lexmoor::app {

namespace {

// A stop token that fires when either of two does: the call's own thread (shutdown) or the
// loop or start it belongs to (Cancel, sign-out, a new sign-in).
class LinkedStop {
  public:
    LinkedStop(const std::stop_token& first, const std::stop_token& second)
        : first_(first, Request{&source_}), second_(second, Request{&source_}) {}
    std::stop_token token() const { return source_.get_token(); }

  private:
    struct Request {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };
    std::stop_source source_;
    std::stop_callback<Request> first_;
    std::stop_callback<Request> second_;
};

// The text a failed call shows: the service's message, or the error's own description.
std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.message;
    } catch (const LexmoorError& error) {
        return error.errorDescription();
    } catch (const SecretStoreError& error) {
        return error.errorDescription();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "The sign-in failed.";
    }
}

template <class T>
struct Outcome {
    std::optional<T> value;
    std::string failure;
};

// The waits of the poll never run faster than once a second; a slow-down adds five seconds
// and keeps them at most thirty.
std::int64_t firstPollWait(std::int64_t interval) {
    return std::max<std::int64_t>(interval, 1);
}
std::int64_t slowedPollWait(std::int64_t wait) {
    return std::min<std::int64_t>(wait, 25) + 5;
}

}  // namespace

// --- Restore and account state ---

void AppState::configureAccount() {
    accountService_->onStateChange = [self = QPointer<AppState>(this),
                                      executor =
                                          environment_.mainExecutor](const AccountState& state) {
        executor->post([self, state] {
            if (!self.isNull() && !self->isShutDown_) {
                self->handleAccountState(state);
            }
        });
    };
    accountService_->onKeyringWait = [self = QPointer<AppState>(this),
                                      executor = environment_.mainExecutor](bool waiting) {
        executor->post([self, waiting] {
            if (!self.isNull() && !self->isShutDown_) {
                self->keyringWaitChanged(waiting);
            }
        });
    };
    publish(accountState_, accountService_->state(), &AppState::accountStateChanged);
    runRequest<bool>([service = accountService_.get()](
                         std::stop_token stop) { return service->restoreSession(stop); },
                     [this](bool) {
                         // Without a stored token nothing changed and no hook ran, so this is what
                         // activates the first scope of a signed-out user; with one, the hook came
                         // first and this finds the scope already active.
                         handleAccountState(accountService_->state());
                     },
                     ReplyScope::anyScope);
}

void AppState::handleAccountState(const AccountState& state) {
    publish(accountState_, state, &AppState::accountStateChanged);
    publish(accountLoaded_, true, &AppState::accountLoadedChanged);
    std::optional<std::string> notice =
        state.isSignedOut() ? accountService_->storedSignInProblem() : std::nullopt;
    if (notice != accountNotice_) {
        publish(accountNotice_, std::move(notice), &AppState::accountNoticeChanged);
    }
    activateScopeForAccount(state);
    updateGoogleDocsLoop();
    if (state.isError()) {
        armAccountRetry();
        return;
    }
    cancelAccountRetry();
    if (state.isSignedIn()) {
        loadAccountDetails();
    } else {
        publish(accountDetails_, AccountDetails{}, &AppState::accountDetailsChanged);
    }
}

void AppState::activateScopeForAccount(const AccountState& state) {
    if (const AccountUser* user = state.user()) {
        activateDataScope(user->id);
    } else if (state.isSignedOut()) {
        activateDataScope(std::nullopt);
    } else if (!hasActivatedDataScope_) {
        // Offline or a locked keyring at launch: the account is still there, so its data is
        // too. The scope last used runs until the account answers again.
        activateDataScope(rememberedScope());
    }
}

void AppState::keyringWaitChanged(bool waiting) {
    if (keyringWaitGrace_ != 0) {
        environment_.scheduler->cancel(keyringWaitGrace_);
        keyringWaitGrace_ = 0;
    }
    if (!waiting) {
        if (isWaitingForKeyring_) {
            publish(isWaitingForKeyring_, false, &AppState::isWaitingForKeyringChanged);
        }
        return;
    }
    // A keyring that answers at once is not mentioned.
    keyringWaitGrace_ =
        environment_.scheduler->schedule(kKeyringWaitGrace, [self = QPointer<AppState>(this)] {
            if (!self.isNull() && !self->isShutDown_) {
                self->keyringWaitGrace_ = 0;
                self->publish(self->isWaitingForKeyring_, true,
                              &AppState::isWaitingForKeyringChanged);
            }
        });
}

std::optional<std::string> AppState::rememberedScope() const {
    return environment_.preferences->string(kLastScopeKey);
}

void AppState::armAccountRetry() {
    if (isShutDown_ || accountRetry_ != 0 || accountRefreshInFlight_) {
        return;
    }
    accountRetry_ =
        environment_.scheduler->schedule(kAccountRetryInterval, [self = QPointer<AppState>(this)] {
            if (!self.isNull() && !self->isShutDown_) {
                self->accountRetry_ = 0;
                self->retryAccountIfOffline();
            }
        });
}

void AppState::cancelAccountRetry() {
    if (accountRetry_ != 0) {
        environment_.scheduler->cancel(accountRetry_);
        accountRetry_ = 0;
    }
}

void AppState::retryAccountIfOffline() {
    if (isShutDown_ || !accountState_.isError() || accountRefreshInFlight_) {
        return;
    }
    cancelAccountRetry();
    accountRefreshInFlight_ = true;
    runRequest<bool>(
        [service = accountService_.get()](std::stop_token stop) {
            service->refreshAccount(stop);
            return true;
        },
        [this](bool) {
            accountRefreshInFlight_ = false;
            handleAccountState(accountService_->state());
        },
        ReplyScope::anyScope);
}

void AppState::loadAccountDetails() {
    if (accountDetailsLoading_) {
        return;
    }
    accountDetailsLoading_ = true;
    // The secret store may ask the keyring over the bus: never on the main thread.
    runRequest<AccountDetails>(
        [service = accountService_.get()](std::stop_token) {
            AccountDetails details;
            details.installationID = service->installationID();
            if (const auto error = service->tokenStorageError()) {
                details.tokenStorageError = error->errorDescription();
            }
            return details;
        },
        [this](AccountDetails details) {
            accountDetailsLoading_ = false;
            if (accountState_.isSignedIn()) {
                publish(accountDetails_, std::move(details), &AppState::accountDetailsChanged);
            }
        },
        ReplyScope::anyScope);
}

std::optional<std::string> AppState::accountDisplayName() const {
    const AccountUser* user = accountState_.user();
    if (user == nullptr) {
        return std::nullopt;
    }
    return displayName(user->email);
}

std::string AppState::displayName(std::string_view email) {
    std::size_t start = 0;
    while (start < email.size()) {
        const std::size_t end = std::min(email.find('@', start), email.size());
        if (end > start) {
            return std::string(email.substr(start, end - start));
        }
        start = end + 1;
    }
    return std::string(email);
}

// --- Device sign-in ---

void AppState::beginDeviceSignIn() {
    if (isShutDown_) {
        return;
    }
    publish(deviceSignInError_, std::optional<std::string>(), &AppState::deviceSignInErrorChanged);
    // A locked keyring's message is about the sign-in this one replaces.
    if (accountNotice_) {
        publish(accountNotice_, std::optional<std::string>(), &AppState::accountNoticeChanged);
    }
    const std::stop_token voided = signInStarts_.get_token();
    runRequest<Outcome<DeviceAuthorization>>(
        [service = accountService_.get(), voided](std::stop_token stop) {
            const LinkedStop linked(stop, voided);
            Outcome<DeviceAuthorization> outcome;
            try {
                outcome.value = service->beginSignIn(linked.token());
            } catch (...) {
                outcome.failure = describe(std::current_exception());
            }
            return outcome;
        },
        [this, voided](Outcome<DeviceAuthorization> outcome) {
            if (voided.stop_requested()) {
                // Cancelled or signed out since: no code, no page, no error.
                return;
            }
            if (!outcome.value) {
                publish(deviceSignInError_, std::optional(std::move(outcome.failure)),
                        &AppState::deviceSignInErrorChanged);
                return;
            }
            publish(verificationPageOpenFailed_, false,
                    &AppState::verificationPageOpenFailedChanged);
            publish(deviceAuthorization_, std::move(outcome.value),
                    &AppState::deviceAuthorizationChanged);
            publish(isDeviceSignInPresented_, true, &AppState::isDeviceSignInPresentedChanged);
            openVerificationPage();
            startPollingDeviceAuthorization(*deviceAuthorization_);
        },
        ReplyScope::anyScope);
}

void AppState::cancelDeviceSignIn() {
    voidSignInStarts();
    stopDevicePoll();
    publish(isDeviceSignInPresented_, false, &AppState::isDeviceSignInPresentedChanged);
    publish(deviceAuthorization_, std::optional<DeviceAuthorization>(),
            &AppState::deviceAuthorizationChanged);
}

std::optional<std::string> AppState::verificationAddress() const {
    if (!deviceAuthorization_) {
        return std::nullopt;
    }
    const std::string& address = deviceAuthorization_->verificationUriComplete
                                     ? *deviceAuthorization_->verificationUriComplete
                                     : deviceAuthorization_->verificationUri;
    // The address comes from the service: only a web address goes to the browser.
    return webURL(address);
}

bool AppState::openVerificationPage() {
    const std::optional<std::string> url = verificationAddress();
    if (!url) {
        return false;
    }
    // Whether the browser started may be known only later (the opener runs a helper): the
    // answer counts only while the same code is still presented.
    auto startedNow = std::make_shared<std::optional<bool>>();
    environment_.urlOpener->openReporting(
        *url, [self = QPointer<AppState>(this), deviceCode = deviceAuthorization_->deviceCode,
               startedNow](bool started) {
            *startedNow = started;
            if (self.isNull() || !self->isDeviceSignInPresented_ || !self->deviceAuthorization_ ||
                self->deviceAuthorization_->deviceCode != deviceCode) {
                return;
            }
            if (!started) {
                Log::account().notice("The browser could not be started for the sign-in page");
            }
            self->publish(self->verificationPageOpenFailed_, !started,
                          &AppState::verificationPageOpenFailedChanged);
        });
    return startedNow->value_or(true);
}

bool AppState::openWebAddress(std::string_view address) {
    const std::optional<std::string> url = webURL(address);
    return url && environment_.urlOpener->open(*url);
}

void AppState::signOutAccount() {
    if (isShutDown_) {
        return;
    }
    cancelDeviceSignIn();
    runRequest<bool>(
        [service = accountService_.get()](std::stop_token stop) {
            service->signOut(stop);
            return true;
        },
        [this](bool) { handleAccountState(AccountState::signedOut()); }, ReplyScope::anyScope);
}

void AppState::startPollingDeviceAuthorization(const DeviceAuthorization& authorization) {
    stopDevicePoll();
    scheduleDevicePoll(authorization, firstPollWait(authorization.interval),
                       devicePoll_.get_token());
}

void AppState::scheduleDevicePoll(DeviceAuthorization authorization, std::int64_t wait,
                                  std::stop_token loop) {
    devicePollWait_ = environment_.scheduler->schedule(
        static_cast<double>(wait),
        [self = QPointer<AppState>(this), authorization = std::move(authorization), wait, loop] {
            if (self.isNull() || self->isShutDown_ || loop.stop_requested()) {
                return;
            }
            self->devicePollWait_ = 0;
            self->runRequest<Outcome<TokenPollResult>>(
                [service = self->accountService_.get(), authorization, loop](std::stop_token stop) {
                    const LinkedStop linked(stop, loop);
                    Outcome<TokenPollResult> outcome;
                    try {
                        outcome.value = service->pollForToken(authorization, linked.token());
                    } catch (...) {
                        outcome.failure = describe(std::current_exception());
                    }
                    return outcome;
                },
                [state = self.data(), authorization, wait, loop](Outcome<TokenPollResult> outcome) {
                    // A reply that arrives after the loop ended is dropped whatever it says:
                    // no token is completed or kept, no error shown. An approval among them
                    // is signed out of, or the service would keep a live token nobody uses.
                    if (loop.stop_requested()) {
                        if (outcome.value) {
                            if (const TokenResponse* token = outcome.value->token()) {
                                state->revokeUnusedToken(token->token);
                            }
                        }
                        return;
                    }
                    if (!outcome.value) {
                        state->publish(state->deviceSignInError_,
                                       std::optional(std::move(outcome.failure)),
                                       &AppState::deviceSignInErrorChanged);
                        state->publish(state->isDeviceSignInPresented_, false,
                                       &AppState::isDeviceSignInPresentedChanged);
                        return;
                    }
                    if (const TokenResponse* token = outcome.value->token()) {
                        state->completeDeviceSignIn(token->token, loop);
                    } else if (outcome.value->isSlowDown()) {
                        state->scheduleDevicePoll(authorization, slowedPollWait(wait), loop);
                    } else {
                        state->scheduleDevicePoll(authorization, wait, loop);
                    }
                },
                ReplyScope::anyScope);
        });
}

void AppState::completeDeviceSignIn(std::string token, std::stop_token loop) {
    runRequest<Outcome<bool>>(
        [service = accountService_.get(), token = std::move(token), loop](std::stop_token stop) {
            Outcome<bool> outcome;
            const LinkedStop linked(stop, loop);
            if (linked.token().stop_requested()) {
                if (loop.stop_requested() && !stop.stop_requested()) {
                    // Cancelled between the approval and its use: nobody will use the token.
                    service->revokeUnusedToken(token, stop);
                }
                return outcome;
            }
            try {
                service->completeSignIn(token, linked.token());
                outcome.value = true;
            } catch (...) {
                outcome.failure = describe(std::current_exception());
            }
            return outcome;
        },
        [this, loop](Outcome<bool> outcome) {
            if (loop.stop_requested()) {
                return;
            }
            publish(isDeviceSignInPresented_, false, &AppState::isDeviceSignInPresentedChanged);
            if (!outcome.value) {
                publish(deviceSignInError_, std::optional(std::move(outcome.failure)),
                        &AppState::deviceSignInErrorChanged);
                return;
            }
            publish(deviceAuthorization_, std::optional<DeviceAuthorization>(),
                    &AppState::deviceAuthorizationChanged);
            handleAccountState(accountService_->state());
        },
        ReplyScope::anyScope);
}

void AppState::revokeUnusedToken(std::string token) {
    runRequest<bool>(
        [service = accountService_.get(), token = std::move(token)](std::stop_token stop) {
            service->revokeUnusedToken(token, stop);
            return true;
        },
        [](bool) {}, ReplyScope::anyScope);
}

void AppState::stopDevicePoll() {
    devicePoll_.request_stop();
    devicePoll_ = std::stop_source();
    if (devicePollWait_ != 0) {
        environment_.scheduler->cancel(devicePollWait_);
        devicePollWait_ = 0;
    }
}

void AppState::voidSignInStarts() {
    signInStarts_.request_stop();
    signInStarts_ = std::stop_source();
}

void AppState::stopAccountFlow() {
    voidSignInStarts();
    stopDevicePoll();
    cancelAccountRetry();
    if (keyringWaitGrace_ != 0) {
        environment_.scheduler->cancel(keyringWaitGrace_);
        keyringWaitGrace_ = 0;
    }
}

}  // namespace lexmoor::app
