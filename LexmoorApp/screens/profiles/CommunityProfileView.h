#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "community/BookLink.h"
#include "community/CommunityBoard.h"
#include "community/CommunityPublicProfile.h"
#include "community/Post.h"

class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {

// Another writer's public profile in a compact window-modal card, opened from a leaderboard:
// names, identity, bio, links, books, posts, recent activity, counts and, with a board, the
// head-to-head figures; Follow, Cheer, "View profile" and "Done". On the viewer's own profile
// it offers "Write" and the profile insights instead of Follow and Cheer. Loads each time it
// comes on screen, one call after another; everything it shows comes from the service.
class CommunityProfileView final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kWidth = 440;
    static constexpr int kInset = 24;

    enum class Phase { loading, error, content };

    CommunityProfileView(AppState& state, std::string username, std::optional<CommunityBoard> board,
                         std::optional<std::int64_t> yourValue, std::int64_t theirValue,
                         bool embedded, QWidget* parent = nullptr);
    ~CommunityProfileView() override;

    const std::string& username() const { return username_; }
    Phase phase() const;
    const std::optional<CommunityPublicProfile>& profile() const { return profile_; }
    const std::vector<BookLink>& books() const { return books_; }
    const std::vector<Post>& posts() const { return posts_; }
    const std::optional<QString>& message() const { return message_; }
    // The signed-in writer's own profile: exact, case-sensitive equality of usernames, asked
    // afresh each time.
    bool isOwnProfile() const;
    // The symbol the identity label draws (empty while it has none).
    const QString& identitySymbol() const { return identitySymbol_; }
    // Times the content was rebuilt.
    int renderCount() const { return renderCount_; }

    void toggleFollow();
    void toggleCheer();
    void viewProfile();
    void readPost(const Post& post);
    void writePost();
    void refreshPosts();

    // Every text the card shows now, in reading order (for tests and pictures).
    QStringList shownTexts() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void load();
    void reloadProfile();
    void fetchProfile(std::function<void(std::optional<CommunityPublicProfile>)> then);
    void render();
    QWidget* buildContent(QWidget* parent);
    QString shownName() const;

    AppState& state_;
    const std::string username_;
    const std::optional<CommunityBoard> board_;
    const std::optional<std::int64_t> yourValue_;
    const std::int64_t theirValue_;
    const bool embedded_;

    std::optional<CommunityPublicProfile> profile_;
    std::vector<BookLink> books_;
    std::vector<Post> posts_;
    std::optional<QString> message_;
    QString identitySymbol_;
    int renderCount_ = 0;

    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
};

}  // namespace lexmoor::app::screens
