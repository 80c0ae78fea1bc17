#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "community/Post.h"
#include "screens/profiles/PostBody.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::community {
class AvatarView;
}

namespace lexmoor::app::screens {

// A post's preview as the card shows it, built once per post, fragment and word limit.
struct PostPreview {
    enum class Kind { none, rich, plain };
    Kind kind = Kind::none;
    // The rich preview: the body's card text cut to the limit, "…" appended when cut.
    PostBody rich;
    // The plain preview of the excerpt.
    QString plain;

    QString text() const;
};

// The summary of one post in a list: on a glass surface, the read area (the author line when
// asked for, the title, the preview, the counts) whose whole rectangle reads the post, and a
// trash button when the host can delete. Service text is shown as plain text; links in the
// preview are drawn but a click anywhere reads the post.
//
// The preview is built when the post or the settings' preview word limit changes, never while
// painting, and kept in a process-wide cache by post id, fragment and limit.
class PostCard final : public QWidget {
    Q_OBJECT

  public:
    PostCard(AppState& state, Post post, bool showsAuthor, std::function<void()> onRead,
             std::function<void()> onDelete = {}, QWidget* parent = nullptr);
    ~PostCard() override;

    void setPost(Post post);
    const Post& post() const { return post_; }
    const PostPreview& preview() const { return *preview_; }
    std::int64_t wordLimit() const { return wordLimit_; }

    QWidget& readArea() const { return *readArea_; }
    QLabel& titleLabel() const { return *title_; }
    QLabel& metaLabel() const { return *meta_; }
    // Null without the author line.
    QLabel* authorNameLabel() const { return authorName_; }
    QLabel* usernameLabel() const { return username_; }
    // Null without a delete action.
    QToolButton* deleteButton() const { return delete_; }
    // The post as a screen reader hears it named: its title, or its first words without one;
    // empty for a post with neither.
    QString spokenTitle() const;

    // The preview for a post at a word limit: built, or taken from the cache.
    static std::shared_ptr<const PostPreview> previewFor(const Post& post, std::int64_t words);
    // Fragments parsed for previews since the start of the process: for tests.
    static std::int64_t fragmentsParsedForTesting();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void build();
    void rebuildPreview();
    // The read area and the trash button say which post they act on.
    void nameControls();

    AppState& state_;
    Post post_;
    bool showsAuthor_;
    std::function<void()> onRead_;
    std::function<void()> onDelete_;
    std::int64_t wordLimit_;
    std::shared_ptr<const PostPreview> preview_;

    QWidget* readArea_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    community::AvatarView* avatar_ = nullptr;
    QLabel* authorName_ = nullptr;
    QLabel* username_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* previewView_ = nullptr;
    QLabel* meta_ = nullptr;
    QToolButton* delete_ = nullptr;
};

}  // namespace lexmoor::app::screens
