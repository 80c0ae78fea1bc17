#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "community/Post.h"
#include "community/PostComment.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::community {
class AvatarView;
}

namespace lexmoor::app::design {
class BrandButton;
}

namespace lexmoor::app::screens {

class RichTextBody;

// One post in full, in a 720 × 700 window-modal sheet that scrolls: title, author, counts,
// the body, Like / Report / Done, then the comments with a field to add one. It fetches the
// post again and its comments when made; the host's post stays on screen until (and unless)
// the fetch answers. `onChanged` runs after every like and comment attempt, whatever the
// outcome, so the host reloads its list. Every service text is shown as plain text.
class PostReaderView final : public QDialog {
    Q_OBJECT

  public:
    PostReaderView(AppState& state, Post post, std::function<void()> onChanged = {},
                   QWidget* parent = nullptr);

    // The post on screen: the fetched or liked one, else the host's.
    const Post& displayed() const { return detail_ ? *detail_ : post_; }
    const std::vector<PostComment>& comments() const { return comments_; }
    bool isWorking() const { return isWorking_; }

    QLabel& titleLabel() const { return *title_; }
    QLabel& countsLabel() const { return *counts_; }
    // Null while the post has no body.
    RichTextBody* body() const;
    QLabel& emptyBodyLabel() const { return *emptyBody_; }
    design::BrandButton& likeButton() const { return *like_; }
    // Hidden on the viewer's own post.
    design::BrandButton& reportButton() const { return *report_; }
    design::BrandButton& doneButton() const { return *done_; }
    QLineEdit& commentField() const { return *commentField_; }
    design::BrandButton& postButton() const { return *postButton_; }
    // The shown name and body of each comment row, in order.
    std::vector<std::pair<QString, QString>> commentRows() const;

    void like();
    void report();
    void addComment();

  private:
    void load();
    void render();
    void renderComments();
    void syncPostButton();
    void reloadComments(std::function<void()> then);
    void changed();

    AppState& state_;
    Post post_;
    std::function<void()> onChanged_;
    std::optional<Post> detail_;
    std::vector<PostComment> comments_;
    bool isWorking_ = false;

    QLabel* title_;
    community::AvatarView* avatar_;
    QLabel* name_;
    QLabel* username_;
    QLabel* counts_;
    RichTextBody* body_;
    QLabel* emptyBody_;
    design::BrandButton* like_;
    design::BrandButton* report_;
    design::BrandButton* done_;
    QVBoxLayout* commentRows_;
    QLineEdit* commentField_;
    design::BrandButton* postButton_;
};

}  // namespace lexmoor::app::screens
