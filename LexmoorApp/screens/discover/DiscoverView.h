#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "design/GlassSwitch.h"
#include "screens/ScreenView.h"
#include "screens/discover/DiscoverModel.h"
#include "screens/profiles/PostReaderView.h"

class QLabel;
class QVBoxLayout;

namespace lexmoor::app::screens {

// The discover page: a search of writers, the writers the service suggests and a feed of posts
// that can be narrowed to the writers followed. The lists are AppState's; each part redraws
// when its list changes. A writer opens the author page, a post the reader in a sheet.
class DiscoverView final : public ScreenView {
    Q_OBJECT

  public:
    static constexpr int kColumnWidth = 820;

    explicit DiscoverView(AppState& state, QWidget* parent = nullptr);

    DiscoverModel& model() const { return *model_; }
    QLineEdit& searchField() const { return *field_; }
    design::GlassToggle& followingOnly() const { return *followingOnly_; }
    // The title of the authors card on screen ("Search results", "Accounts you may like"), or
    // an empty text when none is.
    QString authorsCardTitle() const;
    // The author rows on screen, in order.
    std::vector<QAbstractButton*> authorRows() const;
    // The post cards on screen, in order.
    std::vector<QWidget*> postCards() const;
    // The empty feed's text, or null while posts show.
    QLabel* emptyFeedLabel() const;
    // The open reader, or null.
    PostReaderView* reader() const { return reader_; }

  protected:
    void render() override;
    void showEvent(QShowEvent* event) override;

  private:
    void renderAuthors();
    void renderPosts();
    void openReader();
    QWidget* accountsCard(const QString& title, const std::vector<AuthorSummary>& authors);

    AppState& state_;
    DiscoverModel* model_;
    QLineEdit* field_;
    QVBoxLayout* authors_;
    QWidget* postsSection_;
    design::GlassToggle* followingOnly_;
    QVBoxLayout* posts_;
    QPointer<PostReaderView> reader_;
};

}  // namespace lexmoor::app::screens
