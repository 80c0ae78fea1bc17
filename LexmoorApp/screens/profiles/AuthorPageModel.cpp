#include "screens/profiles/AuthorPageModel.h"

#include <QPointer>
#include <algorithm>
#include <charconv>
#include <utility>

#include "community/WriterName.h"
#include "model/NumberText.h"
#include "shell/AppState.h"
#include "shell/ServiceCall.h"

namespace lexmoor::app::screens {

namespace {

// Spaces (every Unicode space separator) and tabs at both ends; line breaks stay, as typed.
QString trimmedSpaces(const QString& text) {
    const auto isSpace = [](QChar c) {
        return c == u'\t' || c.category() == QChar::Separator_Space;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

std::string integerText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// An AppState completion runs even after the page is gone; this one then does nothing.
template <class Function>
auto guardedBy(QObject* owner, Function function) {
    return [owner = QPointer<QObject>(owner), function = std::move(function)](auto&&... arguments) {
        if (!owner.isNull()) {
            function(std::forward<decltype(arguments)>(arguments)...);
        }
    };
}

AuthorPageModel::AuthorPageModel(AppState& state, std::string username, bool isOwn, QObject* parent)
    : QObject(parent), state_(state), username_(std::move(username)), isOwn_(isOwn) {
    // The own page draws from the state's own profile, books and analytics.
    connect(&state_, &AppState::myProfileChanged, this, &AuthorPageModel::changed);
    connect(&state_, &AppState::myBooksChanged, this, &AuthorPageModel::changed);
    connect(&state_, &AppState::analyticsChanged, this, &AuthorPageModel::changed);
}

// --- Derived values ---

std::string AuthorPageModel::displayName() const {
    const auto& mine = state_.myProfile();
    if (isOwn_ && mine) {
        // The stored own profile, which a save replaces at once; the public profile loaded
        // with the page keeps the names it had then.
        return writerName(mine->penName, mine->displayName);
    }
    if (profile_) {
        return writerName(profile_->penName, profile_->displayName);
    }
    return username_;
}

AuthorPageModel::Header AuthorPageModel::header() const {
    Header header;
    const auto& mine = state_.myProfile();
    const bool fallBack = isOwn_ && mine.has_value();
    const auto pick = [&](const auto& fromProfile, const auto& fromMine) {
        using Field = std::decay_t<decltype(fromProfile)>;
        if (profile_ && fromProfile) {
            return fromProfile;
        }
        return fallBack ? fromMine : Field();
    };
    // What the writer edits comes from the stored own profile on the own page: a save stores
    // it there at once, and a cleared bio or avatar is cleared, not filled from the public
    // profile loaded before the save.
    const auto edited = [&](const auto& fromProfile, const auto& fromMine) {
        return fallBack ? fromMine : pick(fromProfile, fromMine);
    };
    static const CommunityPublicProfile noProfile;
    static const MyCommunityProfile noMine;
    const CommunityPublicProfile& loaded = profile_ ? *profile_ : noProfile;
    const MyCommunityProfile& own = mine ? *mine : noMine;
    header.avatarURL = edited(loaded.avatarURL, own.avatarURL);
    header.username = edited(loaded.username, own.username);
    header.identity = pick(loaded.identity, own.identity);
    header.bio = edited(loaded.bio, own.bio);
    return header;
}

std::vector<AuthorLink> AuthorPageModel::displayedLinks() const {
    if (isOwn_) {
        const auto& mine = state_.myProfile();
        return mine ? mine->links : std::vector<AuthorLink>();
    }
    return profile_ ? profile_->links : std::vector<AuthorLink>();
}

const std::vector<BookLink>& AuthorPageModel::displayedBooks() const {
    return isOwn_ ? state_.myBooks() : profileBooks_;
}

bool AuthorPageModel::offersActions() const {
    return !isOwn_ && profile_ && profile_->username;
}

bool AuthorPageModel::showsRecent() const {
    return profile_ && profile_->recent &&
           (profile_->recent->activeDays > 0 || profile_->recent->monthNetWords > 0);
}

bool AuthorPageModel::showsInsights() const {
    const auto& analytics = state_.analytics();
    return isOwn_ && analytics && analytics->enabled;
}

void AuthorPageModel::sortPosts(std::vector<Post>& posts) {
    std::stable_sort(posts.begin(), posts.end(), [](const Post& left, const Post& right) {
        return left.createdAt > right.createdAt;
    });
}

std::string AuthorPageModel::topLinkLine(const std::string& label, std::int64_t clicks) {
    return label + ": " + integerText(clicks) + " " +
           std::string(text::noun(clicks, "click", "clicks"));
}

std::string AuthorPageModel::recentSubtitle(std::int64_t days) {
    return "Last " + integerText(days) + " " + std::string(text::noun(days, "day", "days"));
}

std::string AuthorPageModel::deleteMessage(const Post& post) {
    return "\"" + post.title + "\" will be permanently deleted.";
}

bool AuthorPageModel::isLinkAddress(const QString& address) {
    const QString lowered = trimmedSpaces(address).toLower();
    return lowered.startsWith(QLatin1String("http://")) ||
           lowered.startsWith(QLatin1String("https://"));
}

// --- Loading ---

void AuthorPageModel::fetchProfile(
    std::function<void(std::optional<CommunityPublicProfile>)> done) {
    // Both on one request thread, one after the other: the view is recorded also when the
    // profile could not be read.
    callService(
        state_, this,
        [name = username_](AccountService& service,
                           std::stop_token stop) -> std::optional<CommunityPublicProfile> {
            std::optional<CommunityPublicProfile> fetched;
            try {
                fetched = service.publicProfile(name, stop);
            } catch (...) {
                // No profile: the page shows what it knows without it.
            }
            service.recordProfileView(name, stop);
            return fetched;
        },
        [done = std::move(done)](ServiceReply<std::optional<CommunityPublicProfile>> reply) {
            done(reply.value ? std::move(*reply.value) : std::nullopt);
        });
}

void AuthorPageModel::load() {
    const std::uint64_t generation = ++loadGeneration_;
    const auto current = [this, generation] { return generation == loadGeneration_; };

    const auto books = [this, current] {
        if (isOwn_) {
            ++loadsFinished_;
            Q_EMIT changed();
            return;
        }
        state_.books(username_, guardedBy(this, [this, current](std::vector<BookLink> list) {
                         if (!current()) {
                             return;
                         }
                         profileBooks_ = std::move(list);
                         ++loadsFinished_;
                         Q_EMIT changed();
                     }));
    };
    const auto posts = [this, current, books] {
        state_.posts(username_, guardedBy(this, [this, current, books](std::vector<Post> list) {
                         if (!current()) {
                             return;
                         }
                         sortPosts(list);
                         posts_ = std::move(list);
                         Q_EMIT changed();
                         books();
                     }));
    };
    const auto fetch = [this, current, posts] {
        fetchProfile([this, current, posts](std::optional<CommunityPublicProfile> fetched) {
            if (!current()) {
                return;
            }
            profile_ = std::move(fetched);
            Q_EMIT changed();
            posts();
        });
    };

    if (!isOwn_) {
        fetch();
        return;
    }
    state_.refreshCommunityProfile(guardedBy(this, [this, current, fetch] {
        if (!current()) {
            return;
        }
        state_.loadMyBooks(guardedBy(this, [this, current, fetch] {
            if (!current()) {
                return;
            }
            state_.loadAnalytics(guardedBy(this, [current, fetch] {
                if (current()) {
                    fetch();
                }
            }));
        }));
    }));
}

void AuthorPageModel::loadPosts() {
    state_.posts(username_, guardedBy(this, [this](std::vector<Post> list) {
                     sortPosts(list);
                     posts_ = std::move(list);
                     Q_EMIT changed();
                 }));
}

// --- Follow, cheer, delete ---

void AuthorPageModel::reloadProfileAfterAction(std::uint64_t generation) {
    fetchProfile([this, generation](std::optional<CommunityPublicProfile> fetched) {
        // A load begun meanwhile brings a newer profile of its own.
        if (generation != loadGeneration_) {
            return;
        }
        profile_ = std::move(fetched);
        Q_EMIT changed();
    });
}

void AuthorPageModel::toggleFollow() {
    if (!offersActions()) {
        return;
    }
    const bool following = !profile_->viewerFollowing;
    // The state tells a refusal, but the page stays silent: the reloaded profile shows what
    // the service holds.
    state_.setFollowing(
        *profile_->username, following,
        guardedBy(this, [this, generation = loadGeneration_](const std::optional<std::string>&) {
            reloadProfileAfterAction(generation);
        }));
}

void AuthorPageModel::toggleCheer() {
    if (!offersActions()) {
        return;
    }
    const bool cheered = !profile_->viewerCheered;
    callServiceWrite(
        state_, this, AppState::OutgoingWrite::other,
        cheered ? "Couldn't send your cheer." : "Couldn't take back your cheer.",
        [name = *profile_->username, cheered](AccountService& service, std::stop_token stop) {
            return service.setCheer(name, cheered, stop);
        },
        [this, generation = loadGeneration_](ServiceReply<std::optional<std::int64_t>>) {
            reloadProfileAfterAction(generation);
        });
}

void AuthorPageModel::deletePost(const Post& post) {
    callServiceWrite(
        state_, this, AppState::OutgoingWrite::deletion, "Couldn't delete the post.",
        [id = post.id](AccountService& service, std::stop_token stop) {
            service.deletePost(id, stop);
        },
        [this](ServiceReply<bool>) {
            // Another writer's posts come from the state's cache, which still holds the
            // deleted one.
            if (!isOwn_) {
                state_.invalidateAuthorPosts(username_);
            }
            state_.loadMyPosts(guardedBy(this, [this] { loadPosts(); }));
        });
}

// --- Link editor ---

void AuthorPageModel::setNewLinkLabel(const QString& text) {
    newLinkLabel_ = text;
    Q_EMIT changed();
}

void AuthorPageModel::setNewLinkURL(const QString& text) {
    newLinkURL_ = text;
    Q_EMIT changed();
}

void AuthorPageModel::setNewLinkKind(std::string kind) {
    newLinkKind_ = std::move(kind);
    Q_EMIT changed();
}

void AuthorPageModel::resetLinkEditor() {
    editingLink_.reset();
    newLinkLabel_.clear();
    newLinkURL_.clear();
    newLinkKind_ = std::string(kDefaultLinkKind);
}

void AuthorPageModel::startEditing(const AuthorLink& link) {
    editingLink_ = link;
    newLinkLabel_ = QString::fromStdString(link.label);
    newLinkURL_ = QString::fromStdString(link.url);
    newLinkKind_ = link.kind;
    linkMessage_.reset();
    Q_EMIT changed();
}

void AuthorPageModel::cancelEditing() {
    resetLinkEditor();
    Q_EMIT changed();
}

void AuthorPageModel::submitLink() {
    if (!linkValid()) {
        return;
    }
    const QString address = trimmedSpaces(newLinkURL_);
    QString label = trimmedSpaces(newLinkLabel_);
    if (label.isEmpty()) {
        label = address;
    }
    auto done = guardedBy(this, [this](const std::optional<std::string>& failure) {
        linkMessage_ = failure;
        if (!failure) {
            resetLinkEditor();
        }
        Q_EMIT changed();
    });
    if (editingLink_) {
        state_.updateAuthorLink(*editingLink_, label.toStdString(), address.toStdString(),
                                newLinkKind_, std::move(done));
    } else {
        state_.addAuthorLink(label.toStdString(), address.toStdString(), newLinkKind_,
                             std::move(done));
    }
}

void AuthorPageModel::removeLink(const AuthorLink& link) {
    if (editingLink_ && editingLink_->id() == link.id()) {
        resetLinkEditor();
        Q_EMIT changed();
    }
    state_.removeAuthorLink(link,
                            guardedBy(this, [this](const std::optional<std::string>& failure) {
                                linkMessage_ = failure;
                                Q_EMIT changed();
                            }));
}

void AuthorPageModel::moveLink(const AuthorLink& link, std::int64_t offset) {
    state_.moveAuthorLink(link, offset,
                          guardedBy(this, [this](const std::optional<std::string>& failure) {
                              linkMessage_ = failure;
                              Q_EMIT changed();
                          }));
}

void AuthorPageModel::openLink(const AuthorLink& link) {
    state_.openAuthorLink(username_, link);
}

// --- Book adder ---

bool AuthorPageModel::bookSourceValid() const {
    return !trimmedSpaces(newBookSource_).isEmpty();
}

void AuthorPageModel::setNewBookSource(const QString& text) {
    newBookSource_ = text;
    Q_EMIT changed();
}

void AuthorPageModel::addBook() {
    if (!bookSourceValid()) {
        return;
    }
    state_.addBook(trimmedSpaces(newBookSource_).toStdString(),
                   guardedBy(this, [this](const std::optional<std::string>& failure) {
                       bookMessage_ = failure;
                       if (!failure) {
                           newBookSource_.clear();
                       }
                       Q_EMIT changed();
                   }));
}

void AuthorPageModel::removeBook(const BookLink& book) {
    // A refusal shows nothing: the reloaded list tells whether the book is still there.
    callServiceWrite(
        state_, this, AppState::OutgoingWrite::deletion, "Couldn't remove the book.",
        [id = book.id](AccountService& service, std::stop_token stop) {
            service.deleteBook(id, stop);
        },
        [this](ServiceReply<bool>) {
            state_.loadMyBooks(guardedBy(this, [this] { Q_EMIT changed(); }));
        });
}

}  // namespace lexmoor::app::screens
