#include "screens/discover/DiscoverModel.h"

#include <QPointer>
#include <utility>

namespace lexmoor::app::screens {

DiscoverModel::DiscoverModel(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void DiscoverModel::appeared() {
    // The feed waits for the suggestions; a page gone meanwhile starts nothing more.
    state_.loadSuggestedAuthors([self = QPointer<DiscoverModel>(this)] {
        if (self) {
            self->state_.loadDiscoverPosts();
        }
    });
}

void DiscoverModel::setQuery(const QString& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    Q_EMIT queryChanged();
    state_.searchAuthors(query_.toStdString());
}

void DiscoverModel::submit() {
    state_.searchAuthors(query_.toStdString());
}

bool DiscoverModel::showsSearchResults() const {
    return !query_.isEmpty() && !state_.discoverAuthors().empty();
}

void DiscoverModel::setFollowingOnly(bool followingOnly) {
    state_.setDiscoverFollowingOnly(followingOnly);
    state_.loadDiscoverPosts();
}

void DiscoverModel::openAuthor(const AuthorSummary& author) {
    if (!author.username || author.username->empty()) {
        return;
    }
    state_.openProfile(author.username);
}

void DiscoverModel::setReadingPost(std::optional<Post> post) {
    readingPost_ = std::move(post);
    Q_EMIT readingPostChanged();
}

void DiscoverModel::readerChanged() {
    state_.loadDiscoverPosts();
}

}  // namespace lexmoor::app::screens
