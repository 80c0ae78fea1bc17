#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "community/AuthorLink.h"
#include "community/BookLink.h"
#include "community/Post.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}
namespace lexmoor::app::community {
class AvatarView;
class RecentActivityBars;
}  // namespace lexmoor::app::community
namespace lexmoor::app::design {
class BrandButton;
class GlassSurface;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class AuthorPageModel;

// One writer's public page in the dashboard window: on the own page the writer card with its
// footer on top, then the header with avatar, names, identity, biography, counts, actions and
// links, the recent activity, the books, the posts and (own page) the insights. Built once;
// each change of the model fills the parts again, and lists are made anew only when their
// items changed, so typing in an editor keeps its field and pictures keep their images.
// Loads when first shown; nothing is read while painting.
class AuthorPageView final : public QWidget {
    Q_OBJECT

  public:
    AuthorPageView(AppState& state, std::string username, bool isOwn, QWidget* parent = nullptr);
    ~AuthorPageView() override;

    AuthorPageModel& model() const { return *model_; }

    // Parts, for tests.
    QLabel& nameLabel() const { return *name_; }
    QLabel& bioLabel() const { return *bio_; }
    community::AvatarView& avatar() const { return *avatar_; }
    QWidget& countsRow() const { return *counts_; }
    // Null on another writer's page.
    design::BrandButton* newPostButton() const { return newPost_; }
    design::BrandButton* followButton() const { return follow_; }
    design::BrandButton* cheerButton() const { return cheer_; }
    QWidget& linksSection() const { return *linksSection_; }
    QLineEdit* linkLabelField() const { return linkLabel_; }
    QLineEdit* linkURLField() const { return linkURL_; }
    QComboBox* linkKindPicker() const { return linkKind_; }
    design::BrandButton* linkSubmitButton() const { return linkSubmit_; }
    design::BrandButton* linkCancelButton() const { return linkCancel_; }
    QLabel& linkMessageLabel() const { return *linkMessage_; }
    QWidget& recentCard() const { return *recentCard_; }
    community::RecentActivityBars& recentBars() const { return *recentBars_; }
    QWidget& booksCard() const { return *booksCard_; }
    QLineEdit* bookField() const { return bookField_; }
    design::BrandButton* bookAddButton() const { return bookAdd_; }
    QLabel& bookMessageLabel() const { return *bookMessage_; }
    QWidget& insightsCard() const { return *insightsCard_; }
    QWidget& postsList() const { return *postsList_; }
    // The open delete confirmation, if any.
    QMessageBox* deleteDialog() const { return deleteDialog_; }

    // What the controls do; the buttons call these.
    void requestDelete(const Post& post);
    void openReader(const Post& post);
    void openEditor();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildCardSlot(QVBoxLayout& column);
    void buildHeader(QVBoxLayout& column);
    void buildLinksSection(QVBoxLayout& header);
    void buildRecentCard(QVBoxLayout& column);
    void buildBooksCard(QVBoxLayout& column);
    void buildPostsSection(QVBoxLayout& column);
    void buildInsightsCard(QVBoxLayout& column);

    void render();
    void renderHeader();
    void renderLinks();
    void renderRecent();
    void renderBooks();
    void renderPosts();
    void renderInsights();
    void refreshCardData();

    QWidget* makeBookTile(const BookLink& book);
    QWidget* makePostCard(const Post& post, bool deletable);

    AppState& state_;
    AuthorPageModel* model_;
    bool loaded_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* cardSlot_ = nullptr;
    community::AvatarView* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* handle_ = nullptr;
    QWidget* identity_ = nullptr;
    QLabel* identitySymbol_ = nullptr;
    QLabel* identityTitle_ = nullptr;
    QLabel* dna_ = nullptr;
    design::BrandButton* newPost_ = nullptr;
    design::BrandButton* follow_ = nullptr;
    design::BrandButton* cheer_ = nullptr;
    QLabel* bio_ = nullptr;
    QWidget* counts_ = nullptr;
    QLabel* followers_ = nullptr;
    QLabel* following_ = nullptr;
    QLabel* cheers_ = nullptr;

    QWidget* linksSection_ = nullptr;
    QVBoxLayout* linkRows_ = nullptr;
    std::optional<std::vector<AuthorLink>> shownLinks_;
    QLineEdit* linkLabel_ = nullptr;
    QLineEdit* linkURL_ = nullptr;
    QComboBox* linkKind_ = nullptr;
    design::BrandButton* linkSubmit_ = nullptr;
    design::BrandButton* linkCancel_ = nullptr;
    QLabel* linkMessage_ = nullptr;

    QWidget* recentCard_ = nullptr;
    QLabel* recentSubtitle_ = nullptr;
    QLabel* week_ = nullptr;
    QLabel* month_ = nullptr;
    QLabel* activeDays_ = nullptr;
    community::RecentActivityBars* recentBars_ = nullptr;

    QWidget* booksCard_ = nullptr;
    QScrollArea* bookStrip_ = nullptr;
    QBoxLayout* bookTiles_ = nullptr;
    std::optional<std::vector<BookLink>> shownBooks_;
    QLabel* noBooks_ = nullptr;
    QLineEdit* bookField_ = nullptr;
    design::BrandButton* bookAdd_ = nullptr;
    QLabel* bookMessage_ = nullptr;

    QVBoxLayout* postsLayout_ = nullptr;
    QWidget* postsList_ = nullptr;
    std::optional<std::vector<Post>> shownPosts_;
    QWidget* noPosts_ = nullptr;

    QWidget* insightsCard_ = nullptr;
    QLabel* totalViews_ = nullptr;
    QLabel* viewsLast30_ = nullptr;
    QVBoxLayout* topLinks_ = nullptr;

    QPointer<QMessageBox> deleteDialog_;
};

}  // namespace lexmoor::app::screens
