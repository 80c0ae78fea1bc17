#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "community/AuthorLink.h"
#include "community/BookLink.h"
#include "community/CommunityPublicProfile.h"
#include "community/Post.h"
#include "community/PublicIdentity.h"

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {

// What an author page knows and does: one writer's public profile, posts and books, loaded
// through the state and its account service, and on the writer's own page the editors of
// links and books. Main thread only; every field below belongs to it.
//
// Service steps run one after another. Replies reach a model that still exists (calls hold
// it as their context); a newer load() makes the replies of every older one void, so a slow
// first load never overwrites a later one. Nothing shown changes before the service answered.
class AuthorPageModel final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::string_view kDefaultLinkKind = "website";

    AuthorPageModel(AppState& state, std::string username, bool isOwn, QObject* parent = nullptr);

    AppState& state() const { return state_; }
    const std::string& username() const { return username_; }
    bool isOwn() const { return isOwn_; }

    // --- Loaded state ---
    const std::optional<CommunityPublicProfile>& profile() const { return profile_; }
    const std::vector<Post>& posts() const { return posts_; }
    const std::vector<BookLink>& profileBooks() const { return profileBooks_; }
    // Loads started so far, and loads that ran to their end (tests wait for these).
    std::uint64_t loadsStarted() const { return loadGeneration_; }
    std::uint64_t loadsFinished() const { return loadsFinished_; }

    // --- Derived values, read on every render ---
    struct Header {
        std::optional<std::string> avatarURL;
        std::optional<std::string> username;
        std::optional<PublicIdentity> identity;
        std::optional<std::string> bio;
    };
    // On the own page the stored own profile's name (its pen name, else its display name);
    // elsewhere the loaded profile's; without either, the username.
    std::string displayName() const;
    Header header() const;
    std::vector<AuthorLink> displayedLinks() const;
    const std::vector<BookLink>& displayedBooks() const;
    // Follow and cheer are offered only for a loaded profile that names its writer.
    bool offersActions() const;
    // The recent card shows only for some output in the period.
    bool showsRecent() const;
    bool showsInsights() const;

    // Newest first by the bytes of `createdAt` (UTF-8 order is code-point order), equal texts
    // in the order given.
    static void sortPosts(std::vector<Post>& posts);
    // The label of one insights line: "label: 1 click", "label: 2 clicks".
    static std::string topLinkLine(const std::string& label, std::int64_t clicks);
    // "Last N days", no singular form.
    static std::string recentSubtitle(std::int64_t days);
    // The delete dialog's message: the title in straight quotes, then the sentence.
    static std::string deleteMessage(const Post& post);
    // The scheme test of the link editor: trimmed, any letter case, http or https.
    static bool isLinkAddress(const QString& address);

    // --- Page operations ---
    void load();
    void loadPosts();
    void toggleFollow();
    void toggleCheer();
    void deletePost(const Post& post);

    // --- Link editor ---
    const QString& newLinkLabel() const { return newLinkLabel_; }
    const QString& newLinkURL() const { return newLinkURL_; }
    const std::string& newLinkKind() const { return newLinkKind_; }
    const std::optional<AuthorLink>& editingLink() const { return editingLink_; }
    const std::optional<std::string>& linkMessage() const { return linkMessage_; }
    bool linkValid() const { return isLinkAddress(newLinkURL_); }
    void setNewLinkLabel(const QString& text);
    void setNewLinkURL(const QString& text);
    void setNewLinkKind(std::string kind);
    void startEditing(const AuthorLink& link);
    void cancelEditing();
    void submitLink();
    void removeLink(const AuthorLink& link);
    void moveLink(const AuthorLink& link, std::int64_t offset);
    void openLink(const AuthorLink& link);

    // --- Book adder ---
    const QString& newBookSource() const { return newBookSource_; }
    const std::optional<std::string>& bookMessage() const { return bookMessage_; }
    bool bookSourceValid() const;
    void setNewBookSource(const QString& text);
    void addBook();
    void removeBook(const BookLink& book);

  Q_SIGNALS:
    // Any state above changed; the view renders again.
    void changed();

  private:
    // Fetches the profile and records one view, then hands the profile (absent on failure)
    // to `done`.
    void fetchProfile(std::function<void(std::optional<CommunityPublicProfile>)> done);
    // The reload after a follow or cheer: dropped when a load began after the action.
    void reloadProfileAfterAction(std::uint64_t generation);
    void resetLinkEditor();
    // `done` guarded by this model's life: an AppState completion outlives the page.
    template <class... Args>
    std::function<void(Args...)> guarded(std::function<void(Args...)> done);

    AppState& state_;
    const std::string username_;
    const bool isOwn_;

    std::optional<CommunityPublicProfile> profile_;
    std::vector<Post> posts_;
    std::vector<BookLink> profileBooks_;
    std::uint64_t loadGeneration_ = 0;
    std::uint64_t loadsFinished_ = 0;

    QString newLinkLabel_;
    QString newLinkURL_;
    std::string newLinkKind_{kDefaultLinkKind};
    std::optional<AuthorLink> editingLink_;
    std::optional<std::string> linkMessage_;

    QString newBookSource_;
    std::optional<std::string> bookMessage_;
};

}  // namespace lexmoor::app::screens
