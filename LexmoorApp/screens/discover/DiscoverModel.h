#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "community/AuthorSummary.h"
#include "community/Post.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// The discover page's own state: the search text and the post being read. Its lists live in
// AppState (suggested writers, search results, the feed) and outlive the page.
class DiscoverModel final : public QObject {
    Q_OBJECT

  public:
    explicit DiscoverModel(AppState& state, QObject* parent = nullptr);

    AppState& state() const { return state_; }

    // The page came on screen: the suggestions, then the feed once they have answered.
    void appeared();

    const QString& query() const { return query_; }
    // Every edit searches at once with the field's text (clearing too); the state keeps only the
    // answer to the latest search.
    void setQuery(const QString& query);
    // Return in the field: the same search once more.
    void submit();
    // The search card shows for a field that is not empty (spaces count) while results exist.
    bool showsSearchResults() const;

    // Writes the switch and reloads the feed.
    void setFollowingOnly(bool followingOnly);

    // An author row: opens the writer's page; nothing without a username.
    void openAuthor(const AuthorSummary& author);

    const std::optional<Post>& readingPost() const { return readingPost_; }
    void setReadingPost(std::optional<Post> post);
    // A like or a comment in the reader: the feed reloads.
    void readerChanged();

  Q_SIGNALS:
    void queryChanged();
    void readingPostChanged();

  private:
    AppState& state_;
    QString query_;
    std::optional<Post> readingPost_;
};

}  // namespace lexmoor::app::screens
