// The community operations behind the profile, discover, notification and sprint screens.
// Each sends its call on a worker and takes the reply on the main thread; a reply that comes
// after a switch of data scope belongs to the other account and writes nothing.

#include <QString>
#include <algorithm>
#include <utility>

#include "community/WebURL.h"
#include "community/WriterName.h"
#include "model/Log.h"
#include "shell/AppState.h"
#include "shell/AppStateCommunitySupport.h"

namespace lexmoor::app {

using community::attempt;
using community::Outcome;

namespace {

constexpr std::string_view kThanksForReport = "Thanks — your report was sent for review.";

void finish(const AppState::Completion& done) {
    if (done) {
        done();
    }
}

void finish(const AppState::FailureCompletion& done, std::optional<std::string> failure) {
    if (done) {
        done(std::move(failure));
    }
}

// The index `offset` places away from `index`, or none outside [0, count).
std::optional<std::size_t> offsetIndex(std::size_t index, std::int64_t offset, std::size_t count) {
    if (offset < 0) {
        const auto back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        if (back > index) {
            return std::nullopt;
        }
        return index - static_cast<std::size_t>(back);
    }
    if (static_cast<std::uint64_t>(offset) >= count - index) {
        return std::nullopt;
    }
    return index + static_cast<std::size_t>(offset);
}

}  // namespace

// --- Profile, links, books and username ---

void AppState::refreshCommunityProfile(Completion done) {
    if (!communitySignedIn()) {
        publish(myProfile_, std::optional<MyCommunityProfile>(), &AppState::myProfileChanged);
        publish(followingUsernames_, std::set<std::string>(), &AppState::followingUsernamesChanged);
        finish(done);
        return;
    }
    using Reply = std::pair<Outcome<MyCommunityProfile>, std::optional<std::set<std::string>>>;
    runRequest<Reply>(
        [service = accountService_.get()](std::stop_token stop) {
            Reply reply;
            reply.first = attempt([&] { return service->myCommunityProfile(stop); });
            reply.second = service->followingUsernames(stop);
            return reply;
        },
        [this, done = std::move(done), stores = profileStores_](Reply reply) {
            // A change stored meanwhile, or a save still on its way, is newer than this read.
            if (reply.first.value && stores == profileStores_ && !profileSaveUnderWay()) {
                publish(myProfile_, std::move(reply.first.value), &AppState::myProfileChanged);
            }
            // An unread set keeps what was known rather than showing nobody followed.
            if (reply.second) {
                publish(followingUsernames_, std::move(*reply.second),
                        &AppState::followingUsernamesChanged);
            }
            loadMyBooks([this, done] { loadMyPosts(done); });
        },
        ReplyScope::startingScope);
}

void AppState::loadMyBooks(Completion done) {
    if (!communitySignedIn()) {
        publish(myBooks_, std::vector<BookLink>(), &AppState::myBooksChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<BookLink>>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->myBooks(stop); });
        },
        [this, done = std::move(done)](Outcome<std::vector<BookLink>> outcome) {
            if (outcome.value) {
                publish(myBooks_, std::move(*outcome.value), &AppState::myBooksChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::addAuthorLink(std::string label, std::string url, std::string kind,
                             FailureCompletion done) {
    enqueueLinkEdit(
        [link = AuthorLink{std::nullopt, std::move(label), std::move(url), std::move(kind)}](
            const std::vector<AuthorLink>& links) -> std::optional<std::vector<AuthorLink>> {
            std::vector<AuthorLink> changed = links;
            changed.push_back(link);
            return changed;
        },
        std::move(done));
}

void AppState::updateAuthorLink(const AuthorLink& link, std::string label, std::string url,
                                std::string kind, FailureCompletion done) {
    enqueueLinkEdit(
        [this, named = link.id(),
         replacement = AuthorLink{std::nullopt, std::move(label), std::move(url), std::move(kind)}](
            const std::vector<AuthorLink>& links) -> std::optional<std::vector<AuthorLink>> {
            const std::string id = currentLinkId(named);
            std::vector<AuthorLink> changed = links;
            const auto found =
                std::find_if(changed.begin(), changed.end(),
                             [&](const AuthorLink& each) { return each.id() == id; });
            if (found == changed.end()) {
                return std::nullopt;
            }
            *found = replacement;
            return changed;
        },
        std::move(done));
}

void AppState::removeAuthorLink(const AuthorLink& link, FailureCompletion done) {
    enqueueLinkEdit(
        [this, named = link.id()](
            const std::vector<AuthorLink>& links) -> std::optional<std::vector<AuthorLink>> {
            const std::string id = currentLinkId(named);
            std::vector<AuthorLink> changed = links;
            std::erase_if(changed, [&](const AuthorLink& each) { return each.id() == id; });
            return changed;
        },
        std::move(done));
}

void AppState::moveAuthorLink(const AuthorLink& link, std::int64_t offset, FailureCompletion done) {
    enqueueLinkEdit(
        [this, named = link.id(),
         offset](const std::vector<AuthorLink>& links) -> std::optional<std::vector<AuthorLink>> {
            const std::string id = currentLinkId(named);
            const auto found =
                std::find_if(links.begin(), links.end(),
                             [&](const AuthorLink& each) { return each.id() == id; });
            if (found == links.end()) {
                return std::nullopt;
            }
            const auto from = static_cast<std::size_t>(found - links.begin());
            const std::optional<std::size_t> to = offsetIndex(from, offset, links.size());
            if (!to) {
                return std::nullopt;
            }
            std::vector<AuthorLink> changed = links;
            std::swap(changed[from], changed[*to]);
            return changed;
        },
        std::move(done));
}

// The service gives every link a new identifier on each save, so an edit queued behind another
// names an identifier the saved list no longer has: it is followed through the renames the
// saves since made. A cycle (a service reusing identifiers) ends after as many steps as there
// are renames.
std::string AppState::currentLinkId(const std::string& named) const {
    std::string id = named;
    for (std::size_t step = 0; step < linkIdRenames_.size(); ++step) {
        const auto renamed = linkIdRenames_.find(id);
        if (renamed == linkIdRenames_.end()) {
            break;
        }
        id = renamed->second;
    }
    return id;
}

// A saved list comes back in the order it was sent, so position tells which link each new
// identifier belongs to; a reply of another length renames nothing.
void AppState::recordLinkRenames(const std::vector<AuthorLink>& sent,
                                 const std::vector<AuthorLink>& saved) {
    if (sent.size() != saved.size()) {
        return;
    }
    for (std::size_t index = 0; index < sent.size(); ++index) {
        if (sent[index].id() != saved[index].id()) {
            linkIdRenames_[sent[index].id()] = saved[index].id();
        }
    }
}

void AppState::enqueueLinkEdit(LinkEdit edit, FailureCompletion done) {
    const std::uint64_t write = beginWrite(OutgoingWrite::linkEdit);
    linkEdits_.push_back(QueuedLinkEdit{std::move(edit), std::move(done), scopeEpoch_, write});
    runNextLinkEdit();
}

// The whole list replaces the profile's links at the service, so each edit starts from the
// profile the previous one returned; otherwise the later reply would drop the earlier edit.
void AppState::runNextLinkEdit() {
    if (!linkEditInFlight_ && linkEdits_.empty()) {
        linkIdRenames_.clear();  // no edit is left that could name an older identifier
    }
    while (!linkEditInFlight_ && !linkEdits_.empty()) {
        QueuedLinkEdit next = std::move(linkEdits_.front());
        linkEdits_.pop_front();
        if (next.epoch != scopeEpoch_) {
            endWrite(next.write);
            continue;  // meant for the other account's profile
        }
        const std::vector<AuthorLink> current =
            myProfile_ ? myProfile_->links : std::vector<AuthorLink>();
        std::optional<std::vector<AuthorLink>> links = next.edit(current);
        if (!links) {
            finish(next.done, std::nullopt);
            endWrite(next.write);
            continue;
        }
        linkEditInFlight_ = true;
        // A copy for the reply, made before either lambda takes the list: their captures
        // are evaluated in no fixed order.
        std::vector<AuthorLink> sentLinks = *links;
        runCommunityRequest<Outcome<MyCommunityProfile>>(
            [service = accountService_.get(), links = std::move(*links)](std::stop_token stop) {
                AccountService::ProfileChanges changes;
                changes.links = links;
                return attempt([&] { return service->updateCommunityProfile(changes, stop); });
            },
            [this, sent = std::move(sentLinks), done = std::move(next.done), write = next.write](
                Outcome<MyCommunityProfile> outcome, bool sameScope) {
                linkEditInFlight_ = false;
                std::optional<std::string> failure;
                if (!outcome.value) {
                    failure = outcome.failureText("Couldn't save links.");
                }
                if (sameScope) {
                    if (outcome.value) {
                        recordLinkRenames(sent, outcome.value->links);
                        ++profileStores_;
                        publish(myProfile_, std::move(outcome.value), &AppState::myProfileChanged);
                    }
                    finish(done, failure);
                }
                endWrite(write, failure);
                runNextLinkEdit();
            });
    }
}

void AppState::changeUsername(std::string username, FailureCompletion done) {
    runWrite<Outcome<MyCommunityProfile>>(
        OutgoingWrite::usernameChange, "Couldn't change your username.",
        [service = accountService_.get(), username = std::move(username)](std::stop_token stop) {
            return attempt([&] { return service->changeUsername(username, stop); });
        },
        [this, done = std::move(done)](Outcome<MyCommunityProfile> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                finish(done, outcome.failureText("Couldn't change your username."));
                return;
            }
            ++profileStores_;
            publish(myProfile_, std::move(outcome.value), &AppState::myProfileChanged);
            finish(done, std::nullopt);
        });
}

void AppState::setFollowing(std::string username, bool following, FailureCompletion done) {
    runWrite<Outcome<bool>>(
        OutgoingWrite::other, "Couldn't update following.",
        [service = accountService_.get(), username, following](std::stop_token stop) {
            return attempt([&] { service->setFollowing(username, following, stop); });
        },
        [this, username, following, done = std::move(done)](Outcome<bool> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                finish(done, outcome.failureText("Couldn't update following."));
                return;
            }
            std::set<std::string> changed = followingUsernames_;
            if (following) {
                changed.insert(username);
            } else {
                changed.erase(username);
            }
            publish(followingUsernames_, std::move(changed), &AppState::followingUsernamesChanged);
            finish(done, std::nullopt);
        });
}

void AppState::loadAnalytics(Completion done) {
    if (!communitySignedIn()) {
        publish(analytics_, std::optional<ProfileAnalytics>(), &AppState::analyticsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<ProfileAnalytics>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->myAnalytics(stop); });
        },
        [this, done = std::move(done)](Outcome<ProfileAnalytics> outcome) {
            publish(analytics_, std::move(outcome.value), &AppState::analyticsChanged);
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::openAuthorLink(const std::string& username, const AuthorLink& link) {
    if (link.remoteID) {
        runRequest<bool>(
            [service = accountService_.get(), username,
             linkID = *link.remoteID](std::stop_token stop) {
                service->recordLinkClick(username, linkID, stop);
                return true;
            },
            [](bool) {}, ReplyScope::anyScope);
    }
    // A link's address comes from the service: only web addresses open.
    if (const std::optional<std::string> url = webURL(link.url)) {
        environment_.urlOpener->open(*url);
    }
}

void AppState::books(std::optional<std::string> username,
                     std::function<void(std::vector<BookLink>)> done) {
    if (!username || (myProfile_ && myProfile_->username == username)) {
        done(myBooks_);
        return;
    }
    if (const auto cached = authorBooksCache_.find(*username); cached != authorBooksCache_.end()) {
        done(cached->second);
        return;
    }
    runRequest<Outcome<std::vector<BookLink>>>(
        [service = accountService_.get(), name = *username](std::stop_token stop) {
            return attempt([&] { return service->publicBooks(name, stop); });
        },
        [this, name = *username, done = std::move(done)](Outcome<std::vector<BookLink>> outcome) {
            // A failure is not remembered, so the writer's books are asked for again next time.
            if (!outcome.value) {
                done({});
                return;
            }
            authorBooksCache_[name] = *outcome.value;
            done(std::move(*outcome.value));
        },
        ReplyScope::startingScope);
}

void AppState::addBook(std::string source, FailureCompletion done) {
    runWrite<Outcome<BookLink>>(
        OutgoingWrite::other, "Couldn't add that book.",
        [service = accountService_.get(), source = std::move(source)](std::stop_token stop) {
            return attempt([&] { return service->addBook(source, stop); });
        },
        [this, done = std::move(done)](Outcome<BookLink> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                finish(done, outcome.failureText("Couldn't add that book."));
                return;
            }
            loadMyBooks([done] { finish(done, std::nullopt); });
        });
}

WriterCardData AppState::writerCardData() const {
    WriterCardData card;
    const QString storedName =
        QString::fromStdString(settings_.communityDisplayName.value_or("")).trimmed();
    if (myProfile_) {
        card.displayName = writerName(myProfile_->penName, myProfile_->displayName);
    } else if (!storedName.isEmpty()) {
        card.displayName = storedName.toStdString();
    } else if (const AccountUser* user = accountState_.user(); user != nullptr) {
        card.displayName = displayName(user->email);
    } else {
        card.displayName = "You";
    }
    card.title = writerTitle_;
    card.dna = writerDNA_;
    card.sigil = writerSigil_;
    StatisticsService& statistics = *container_->statistics();
    const LifetimeStatistics lifetime = statistics.lifetimeStatistics();
    const StreakStatistics streaks = statistics.streakStatistics();
    card.allTimeWords = lifetime.lifetimeNetWords;
    card.writingDays = lifetime.writingDays;
    card.currentStreak = streaks.currentStreak;
    card.longestStreak = streaks.longestStreak;
    card.palette = settings_.effectiveCardPalette();
    card.animation = settings_.effectiveCardAnimation();
    return card;
}

void AppState::removeCardOGImage(FailureCompletion done) {
    runWrite<Outcome<bool>>(
        OutgoingWrite::other, "Couldn't remove the image.",
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { service->clearOGImage(stop); });
        },
        [this, done = std::move(done)](Outcome<bool> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                finish(done, outcome.failureText("Couldn't remove the image."));
                return;
            }
            refreshCommunityProfile([done] { finish(done, std::nullopt); });
        });
}

void AppState::saveCommunityProfile(ProfileSave save, RefusalDecision sendAfterRefusal,
                                    std::function<void(ProfileSaveResult)> done) {
    // A Save that claims no name leaves the claim before it on its way: that name is the one
    // the service will hold, which a reopened editor shows and a later Save compares with.
    std::optional<std::string> claim = save.username;
    if (!claim && pendingProfileSave_) {
        claim = pendingProfileSave_->username;
    }
    pendingProfileSave_ = ProfileSave{std::move(claim), save.changes};
    const std::uint64_t write = beginWrite(OutgoingWrite::profileSave);
    profileSaves_.push_back(QueuedProfileSave{std::move(save), std::move(sendAfterRefusal),
                                              std::move(done), scopeEpoch_, write});
    Q_EMIT pendingProfileSaveChanged();
    runNextProfileSave();
}

// Each save replaces the whole form at the service, so two on their way at once would leave
// whichever answered last, not the writer's latest: a later Save waits for the one before.
void AppState::runNextProfileSave() {
    while (!profileSaveInFlight_ && !profileSaves_.empty()) {
        QueuedProfileSave next = std::move(profileSaves_.front());
        profileSaves_.pop_front();
        if (next.epoch != scopeEpoch_) {
            endWrite(next.write);
            continue;  // meant for the other account's profile
        }
        profileSaveInFlight_ = true;
        // An earlier save of this queue may have claimed the same name by now.
        if (!next.save.username || (myProfile_ && myProfile_->username == next.save.username)) {
            sendQueuedProfile(std::move(next), std::nullopt);
            return;
        }
        std::string username = *next.save.username;
        runCommunityRequest<Outcome<MyCommunityProfile>>(
            [service = accountService_.get(),
             username = std::move(username)](std::stop_token stop) {
                return attempt([&] { return service->changeUsername(username, stop); });
            },
            [this, queued = std::move(next)](Outcome<MyCommunityProfile> outcome,
                                             bool sameScope) mutable {
                if (!sameScope) {
                    profileSaveInFlight_ = false;
                    endWrite(queued.write);
                    runNextProfileSave();
                    return;
                }
                if (outcome.value) {
                    ++profileStores_;
                    publish(myProfile_, std::move(outcome.value), &AppState::myProfileChanged);
                    sendQueuedProfile(std::move(queued), std::nullopt);
                    return;
                }
                std::string refusal = outcome.failureText("Couldn't change your username.");
                // The refused name is no longer the one the service will hold: a later Save
                // with it typed claims it anew, unless a save still queued claims it itself.
                const bool claimedLater =
                    std::any_of(profileSaves_.begin(), profileSaves_.end(),
                                [&](const QueuedProfileSave& later) {
                                    return later.save.username == queued.save.username;
                                });
                if (pendingProfileSave_ && pendingProfileSave_->username == queued.save.username &&
                    !claimedLater) {
                    pendingProfileSave_->username.reset();
                    Q_EMIT pendingProfileSaveChanged();
                }
                if (!queued.sendAfterRefusal || !queued.sendAfterRefusal(refusal)) {
                    profileSaveEnded(queued, {std::move(refusal), std::nullopt, false});
                    return;
                }
                sendQueuedProfile(std::move(queued), std::move(refusal));
            });
        return;
    }
    if (!profileSaveInFlight_ && profileSaves_.empty() && pendingProfileSave_) {
        pendingProfileSave_.reset();
        Q_EMIT pendingProfileSaveChanged();
    }
}

void AppState::sendQueuedProfile(QueuedProfileSave queued,
                                 std::optional<std::string> usernameRefusal) {
    AccountService::ProfileChanges changes = queued.save.changes;
    runCommunityRequest<Outcome<MyCommunityProfile>>(
        [service = accountService_.get(), changes = std::move(changes)](std::stop_token stop) {
            return attempt([&] { return service->updateCommunityProfile(changes, stop); });
        },
        [this, queued = std::move(queued), usernameRefusal = std::move(usernameRefusal)](
            Outcome<MyCommunityProfile> outcome, bool sameScope) mutable {
            if (!sameScope) {
                profileSaveInFlight_ = false;
                endWrite(queued.write);
                runNextProfileSave();
                return;
            }
            ProfileSaveResult result{std::move(usernameRefusal), std::nullopt, true};
            if (outcome.value) {
                ++profileStores_;
                publish(myProfile_, std::move(outcome.value), &AppState::myProfileChanged);
            } else {
                result.failure = outcome.failureText("Couldn't save your profile.");
            }
            profileSaveEnded(queued, std::move(result));
        });
}

void AppState::profileSaveEnded(const QueuedProfileSave& queued, ProfileSaveResult result) {
    profileSaveInFlight_ = false;
    // What a quit says of it: the profile not stored, or a refused name that stopped the save.
    // A refusal with the profile stored is said in the window's alert with what was saved.
    std::optional<std::string> failure = result.failure;
    if (!failure && !result.profileSent) {
        failure = result.usernameRefusal;
    }
    // Told before the next save starts, and before the pending values go, so that a screen
    // asking at the end finds the queue as it now stands; the write ends after, with whatever
    // the screen said of it already said.
    if (queued.done) {
        queued.done(std::move(result));
    }
    endWrite(queued.write, failure);
    runNextProfileSave();
}

// --- Writes on their way ---

std::vector<AppState::OutgoingWrite> AppState::writesOnTheirWay() const {
    std::vector<OutgoingWrite> kinds;
    kinds.reserve(outgoingWrites_.size());
    for (const auto& [write, kind] : outgoingWrites_) {
        kinds.push_back(kind);
    }
    return kinds;
}

std::uint64_t AppState::beginWrite(OutgoingWrite kind) {
    if (isShutDown_) {
        return 0;
    }
    const std::uint64_t write = ++lastWrite_;
    outgoingWrites_.emplace(write, kind);
    Q_EMIT writesOnTheirWayChanged();
    return write;
}

void AppState::endWrite(std::uint64_t write, const std::optional<std::string>& failure) {
    const auto found = outgoingWrites_.find(write);
    if (found == outgoingWrites_.end()) {
        return;
    }
    const OutgoingWrite kind = found->second;
    outgoingWrites_.erase(found);
    if (failure) {
        Q_EMIT writeFailed(kind, QString::fromStdString(*failure));
    }
    Q_EMIT writesOnTheirWayChanged();
}

// --- Posts, discover, comments and notifications ---

void AppState::loadMyPosts(Completion done) {
    if (!communitySignedIn()) {
        publish(myPosts_, std::vector<Post>(), &AppState::myPostsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<Post>>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->myPosts(stop); });
        },
        [this, done = std::move(done)](Outcome<std::vector<Post>> outcome) {
            if (outcome.value) {
                publish(myPosts_, std::move(*outcome.value), &AppState::myPostsChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::posts(std::optional<std::string> username,
                     std::function<void(std::vector<Post>)> done) {
    if (!username) {
        done(myPosts_);
        return;
    }
    if (myProfile_ && myProfile_->username == username) {
        // The own posts are reloaded every time and never cached.
        loadMyPosts([this, done = std::move(done)] { done(myPosts_); });
        return;
    }
    if (const auto cached = authorPostsCache_.find(*username); cached != authorPostsCache_.end()) {
        done(cached->second);
        return;
    }
    runRequest<Outcome<std::vector<Post>>>(
        [service = accountService_.get(), name = *username](std::stop_token stop) {
            return attempt([&] { return service->userPosts(name, stop); });
        },
        [this, name = *username, done = std::move(done)](Outcome<std::vector<Post>> outcome) {
            if (!outcome.value) {
                done({});
                return;
            }
            authorPostsCache_[name] = *outcome.value;
            done(std::move(*outcome.value));
        },
        ReplyScope::startingScope);
}

void AppState::invalidateAuthorPosts(const std::optional<std::string>& username) {
    if (username) {
        authorPostsCache_.erase(*username);
    } else {
        authorPostsCache_.clear();
    }
}

void AppState::createPost(std::string title, std::string body, std::string visibility,
                          FailureCompletion done) {
    runWrite<Outcome<Post>>(
        OutgoingWrite::post, "Couldn't publish that post.",
        [service = accountService_.get(), title = std::move(title), body = std::move(body),
         visibility = std::move(visibility)](std::stop_token stop) {
            return attempt([&] { return service->createPost(title, body, visibility, stop); });
        },
        [this, done = std::move(done)](Outcome<Post> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                finish(done, outcome.failureText("Couldn't publish that post."));
                return;
            }
            loadMyPosts([done] { finish(done, std::nullopt); });
        });
}

void AppState::reportPost(std::string postID, Completion done) {
    runWrite<Outcome<bool>>(
        OutgoingWrite::other, "Couldn't send the report.",
        [service = accountService_.get(), postID = std::move(postID)](std::stop_token stop) {
            return attempt([&] { service->reportPost(postID, "", stop); });
        },
        [this, done = std::move(done)](Outcome<bool> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            setAlertMessage(outcome.value ? std::string(kThanksForReport)
                                          : outcome.failureText("Couldn't send the report."));
            finish(done);
        });
}

void AppState::searchAuthors(std::string query, Completion done) {
    const std::uint64_t sequence = ++authorSearchSequence_;
    if (!communitySignedIn()) {
        publish(discoverAuthors_, std::vector<AuthorSummary>(), &AppState::discoverAuthorsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<AuthorSummary>>>(
        [service = accountService_.get(), query = std::move(query)](std::stop_token stop) {
            return attempt([&] { return service->authors(query, stop); });
        },
        [this, sequence, done = std::move(done)](Outcome<std::vector<AuthorSummary>> outcome) {
            if (sequence == authorSearchSequence_) {
                publish(discoverAuthors_,
                        std::move(outcome.value).value_or(std::vector<AuthorSummary>()),
                        &AppState::discoverAuthorsChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::loadSuggestedAuthors(Completion done) {
    if (!communitySignedIn()) {
        publish(suggestedAuthors_, std::vector<AuthorSummary>(),
                &AppState::suggestedAuthorsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<AuthorSummary>>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->suggestedAuthors(stop); });
        },
        [this, done = std::move(done)](Outcome<std::vector<AuthorSummary>> outcome) {
            publish(suggestedAuthors_,
                    std::move(outcome.value).value_or(std::vector<AuthorSummary>()),
                    &AppState::suggestedAuthorsChanged);
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::loadDiscoverPosts(Completion done) {
    const std::uint64_t sequence = ++discoverPostsSequence_;
    if (!communitySignedIn()) {
        publish(discoverPosts_, std::vector<Post>(), &AppState::discoverPostsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<Post>>>(
        [service = accountService_.get(),
         followingOnly = discoverFollowingOnly_](std::stop_token stop) {
            return attempt([&] { return service->discoverPosts(followingOnly, stop); });
        },
        [this, sequence, done = std::move(done)](Outcome<std::vector<Post>> outcome) {
            if (sequence == discoverPostsSequence_) {
                publish(discoverPosts_, std::move(outcome.value).value_or(std::vector<Post>()),
                        &AppState::discoverPostsChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::setDiscoverFollowingOnly(bool followingOnly) {
    publish(discoverFollowingOnly_, followingOnly, &AppState::discoverFollowingOnlyChanged);
}

void AppState::setFriendsOnlyLeaderboard(bool friendsOnly) {
    publish(friendsOnlyLeaderboard_, friendsOnly, &AppState::friendsOnlyLeaderboardChanged);
}

void AppState::loadNotifications(Completion done) {
    if (!communitySignedIn()) {
        publish(notifications_, std::vector<AppNotification>(), &AppState::notificationsChanged);
        publish(unreadNotifications_, std::int64_t{0}, &AppState::unreadNotificationsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<AccountService::NotificationInbox>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->notifications(stop); });
        },
        [this, done = std::move(done)](Outcome<AccountService::NotificationInbox> outcome) {
            if (outcome.value) {
                publish(notifications_, std::move(outcome.value->items),
                        &AppState::notificationsChanged);
                publish(unreadNotifications_, outcome.value->unread,
                        &AppState::unreadNotificationsChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::markNotificationsRead(Completion done) {
    if (!communitySignedIn()) {
        finish(done);
        return;
    }
    runRequest<Outcome<bool>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { service->markNotificationsRead(stop); });
        },
        [this, done = std::move(done)](Outcome<bool> outcome) {
            // Shown as read only once the service marked them.
            if (outcome.value) {
                std::vector<AppNotification> read = notifications_;
                for (AppNotification& notification : read) {
                    notification.read = true;
                }
                publish(unreadNotifications_, std::int64_t{0},
                        &AppState::unreadNotificationsChanged);
                publish(notifications_, std::move(read), &AppState::notificationsChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::addComment(std::string postID, std::string body, FailureCompletion done) {
    runWrite<Outcome<PostComment>>(
        OutgoingWrite::comment, "Couldn't post that comment.",
        [service = accountService_.get(), postID = std::move(postID),
         body = std::move(body)](std::stop_token stop) {
            return attempt([&] { return service->addComment(postID, body, stop); });
        },
        [done = std::move(done)](Outcome<PostComment> outcome, bool sameScope) {
            if (!sameScope) {
                return;
            }
            finish(done, outcome.value
                             ? std::nullopt
                             : std::optional(outcome.failureText("Couldn't post that comment.")));
        });
}

// --- Buddy sprints, challenges, duos and the global goal ---

void AppState::refreshBuddySprints(Completion done) {
    if (!communitySignedIn()) {
        publish(buddySprints_, std::vector<BuddySprint>(), &AppState::buddySprintsChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<AccountService::BuddySprintList>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->buddySprints(stop); });
        },
        [this, done = std::move(done)](Outcome<AccountService::BuddySprintList> outcome) {
            if (outcome.value) {
                publish(buddySprints_, std::move(outcome.value->sprints),
                        &AppState::buddySprintsChanged);
                storeCompletedBuddySprints(outcome.value->completedCount);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

// Through the container, so that its own copy and every service follow; a direct store would
// be overwritten by the next settings save and undone by the next refresh.
void AppState::storeCompletedBuddySprints(std::int64_t completed) {
    completed = std::max<std::int64_t>(completed, 0);
    const std::int64_t known =
        std::max<std::int64_t>(settings_.completedBuddySprints.value_or(0), 0);
    if (completed == known) {
        return;
    }
    UserSettings changed = container_->settings();
    changed.completedBuddySprints = completed;
    if (const std::optional<LexmoorError> error = container_->saveSettings(changed)) {
        // The old count stays published; the next refresh tries again.
        Log::app().error("the count of completed buddy sprints could not be saved: " +
                         error->errorDescription());
        return;
    }
    publish(settings_, container_->settings(), &AppState::settingsChanged);
}

void AppState::invite(std::string key, std::function<void(std::stop_token)> send,
                      void (AppState::*refreshList)(Completion), std::function<void(bool)> done) {
    if (!invitationsInFlight_.insert(key).second) {
        if (done) {
            done(false);
        }
        return;
    }
    runWrite<Outcome<bool>>(
        OutgoingWrite::invitation, "Couldn't send the invitation.",
        [send = std::move(send)](std::stop_token stop) { return attempt([&] { send(stop); }); },
        [this, key, refreshList, done = std::move(done)](Outcome<bool> outcome, bool sameScope) {
            invitationsInFlight_.erase(key);
            if (!sameScope) {
                return;
            }
            if (!outcome.value) {
                setAlertMessage(outcome.failureText("Couldn't send the invitation."));
                if (done) {
                    done(false);
                }
                return;
            }
            (this->*refreshList)([done] {
                if (done) {
                    done(true);
                }
            });
        });
}

void AppState::inviteBuddySprint(std::string username, Date startsAt, std::int64_t durationSeconds,
                                 std::function<void(bool)> done) {
    std::string key = "buddy:" + username;
    invite(
        std::move(key),
        [service = accountService_.get(), username = std::move(username), startsAt,
         durationSeconds](std::stop_token stop) {
            service->inviteBuddySprint(username, startsAt, durationSeconds, stop);
        },
        &AppState::refreshBuddySprints, std::move(done));
}

void AppState::respondBuddySprint(const BuddySprint& sprint, bool accept, Completion done) {
    runWrite<Outcome<BuddySprint>>(
        OutgoingWrite::other, "Couldn't answer the invitation.",
        [service = accountService_.get(), id = sprint.id, accept](std::stop_token stop) {
            return attempt([&] { return service->respondBuddySprint(id, accept, stop); });
        },
        // Whatever the answer did, the refreshed list is what the screen shows.
        [this, done = std::move(done)](Outcome<BuddySprint>, bool sameScope) {
            if (sameScope) {
                refreshBuddySprints(done);
            }
        });
}

void AppState::completeBuddySprint(const BuddySprint& sprint, Completion done) {
    runWrite<Outcome<BuddySprint>>(
        OutgoingWrite::other, "Couldn't complete the sprint.",
        [service = accountService_.get(), id = sprint.id](std::stop_token stop) {
            return attempt([&] { return service->completeBuddySprint(id, stop); });
        },
        [this, done = std::move(done)](Outcome<BuddySprint>, bool sameScope) {
            if (sameScope) {
                refreshBuddySprints(done);
            }
        });
}

void AppState::refreshChallenges(Completion done) {
    if (!communitySignedIn()) {
        publish(challenges_, std::vector<CommunityChallenge>(), &AppState::challengesChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<CommunityChallenge>>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->challenges(stop); });
        },
        [this, done = std::move(done)](Outcome<std::vector<CommunityChallenge>> outcome) {
            if (outcome.value) {
                publish(challenges_, std::move(*outcome.value), &AppState::challengesChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::setChallengeJoined(const CommunityChallenge& challenge, bool joined,
                                  Completion done) {
    runWrite<Outcome<CommunityChallenge>>(
        OutgoingWrite::other, "Couldn't update the challenge.",
        [service = accountService_.get(), id = challenge.id, joined](std::stop_token stop) {
            return attempt([&] {
                return joined ? service->joinChallenge(id, stop)
                              : service->leaveChallenge(id, stop);
            });
        },
        [this, done = std::move(done)](Outcome<CommunityChallenge>, bool sameScope) {
            if (sameScope) {
                refreshChallenges(done);
            }
        });
}

void AppState::refreshDuos(Completion done) {
    if (!communitySignedIn()) {
        publish(duos_, std::vector<CommunityDuo>(), &AppState::duosChanged);
        finish(done);
        return;
    }
    runRequest<Outcome<std::vector<CommunityDuo>>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->duos(stop); });
        },
        [this, done = std::move(done)](Outcome<std::vector<CommunityDuo>> outcome) {
            if (outcome.value) {
                publish(duos_, std::move(*outcome.value), &AppState::duosChanged);
            }
            finish(done);
        },
        ReplyScope::startingScope);
}

void AppState::inviteDuo(std::string username, std::function<void(bool)> done) {
    std::string key = "duo:" + username;
    invite(
        std::move(key),
        [service = accountService_.get(), username = std::move(username)](std::stop_token stop) {
            service->inviteDuo(username, stop);
        },
        &AppState::refreshDuos, std::move(done));
}

void AppState::loadGlobalGoal(Completion done) {
    runRequest<Outcome<GlobalGoal>>(
        [service = accountService_.get()](std::stop_token stop) {
            return attempt([&] { return service->globalGoal(stop); });
        },
        [this, done = std::move(done)](Outcome<GlobalGoal> outcome) {
            publish(globalGoal_, std::move(outcome.value), &AppState::globalGoalChanged);
            finish(done);
        },
        ReplyScope::startingScope);
}

}  // namespace lexmoor::app
