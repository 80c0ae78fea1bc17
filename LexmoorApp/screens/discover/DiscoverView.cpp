#include "screens/discover/DiscoverView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "community/AvatarView.h"
#include "community/WebURL.h"
#include "design/BrandHeader.h"
#include "design/Glass.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ReadingOrder.h"
#include "screens/ScreenPieces.h"
#include "screens/community/PlainRowButton.h"
#include "screens/profiles/PostCard.h"
#include "screens/profiles/PostReaderView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

namespace {

// The card chrome: 20 px inside a glass surface of radius 14.
design::GlassSurface* cardSurface(QWidget* parent, QVBoxLayout*& inner) {
    auto* card = new design::GlassSurface(14, std::nullopt, parent);
    inner = new QVBoxLayout(card);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(12);
    return card;
}

}  // namespace

DiscoverView::DiscoverView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Discover"), parent),
      state_(state),
      model_(new DiscoverModel(state, this)) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("discoverColumn"));
    page->setMaximumWidth(kColumnWidth);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    // Up to 820 px wide at the leading edge: an aligned widget would keep only its size hint.
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* leading = new QHBoxLayout;
    leading->setContentsMargins(0, 0, 0, 0);
    leading->addWidget(page, 1);
    leading->addStretch(0);
    column().addLayout(leading);

    stack->addWidget(new design::BrandHeader(QStringLiteral("Discover"),
                                             QStringLiteral("Find writers and posts you may like"),
                                             "sparkles", page));
    field_ = new QLineEdit(page);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setPlaceholderText(QStringLiteral("Search writers"));
    // No label beside it: a screen reader hears what it does.
    field_->setAccessibleName(field_->placeholderText());
    field_->setFrame(false);
    connect(field_, &QLineEdit::textChanged, model_, &DiscoverModel::setQuery);
    connect(field_, &QLineEdit::returnPressed, model_, &DiscoverModel::submit);
    stack->addWidget(design::glassField(field_, page));

    auto* authorsBox = new QWidget(page);
    authors_ = new QVBoxLayout(authorsBox);
    authors_->setContentsMargins(0, 0, 0, 0);
    authors_->setSpacing(20);
    stack->addWidget(authorsBox);

    postsSection_ = new QWidget(page);
    postsSection_->setObjectName(QStringLiteral("postsSection"));
    auto* section = new QVBoxLayout(postsSection_);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(textLabel(QStringLiteral("Posts you may like"), design::TextStyle::headline,
                                design::TextTone::primary, postsSection_, "postsHeader"));
    header->addStretch();
    followingOnly_ = new design::GlassToggle(QStringLiteral("Following only"), postsSection_);
    followingOnly_->setObjectName(QStringLiteral("followingOnly"));
    followingOnly_->setChecked(state_.discoverFollowingOnly());
    connect(followingOnly_, &design::GlassToggle::toggled, model_,
            &DiscoverModel::setFollowingOnly);
    header->addWidget(followingOnly_);
    section->addLayout(header);
    auto* postsBox = new QWidget(postsSection_);
    posts_ = new QVBoxLayout(postsBox);
    posts_->setContentsMargins(0, 0, 0, 0);
    posts_->setSpacing(12);
    section->addWidget(postsBox);
    stack->addWidget(postsSection_);
    stack->addStretch();

    connect(model_, &DiscoverModel::queryChanged, this, &DiscoverView::renderAuthors);
    connect(&state_, &AppState::discoverAuthorsChanged, this, &DiscoverView::renderAuthors);
    connect(&state_, &AppState::suggestedAuthorsChanged, this, &DiscoverView::renderAuthors);
    connect(&state_, &AppState::discoverPostsChanged, this, &DiscoverView::renderPosts);
    connect(&state_, &AppState::discoverFollowingOnlyChanged, this, [this] {
        followingOnly_->setChecked(state_.discoverFollowingOnly());
        renderPosts();
    });
    connect(model_, &DiscoverModel::readingPostChanged, this, &DiscoverView::openReader);
    render();
}

void DiscoverView::showEvent(QShowEvent* event) {
    ScreenView::showEvent(event);
    if (!event->spontaneous()) {
        model_->appeared();
    }
}

void DiscoverView::render() {
    renderAuthors();
    renderPosts();
}

void DiscoverView::renderAuthors() {
    views::clearLayout(*authors_);
    const bool searching = model_->showsSearchResults();
    if (searching) {
        authors_->addWidget(
            accountsCard(QStringLiteral("Search results"), state_.discoverAuthors()));
    } else if (!state_.suggestedAuthors().empty()) {
        authors_->addWidget(
            accountsCard(QStringLiteral("Accounts you may like"), state_.suggestedAuthors()));
    }
    authors_->parentWidget()->setVisible(authors_->count() > 0);
    // Search results stand alone: no suggestions and no posts under them.
    postsSection_->setVisible(!searching);
    // The rows built now would join the window's chain at its end, after the feed below them.
    ReadingOrder::apply(*this);
}

QWidget* DiscoverView::accountsCard(const QString& title,
                                    const std::vector<AuthorSummary>& authors) {
    QVBoxLayout* inner = nullptr;
    QWidget* card = cardSurface(authors_->parentWidget(), inner);
    card->setObjectName(QStringLiteral("accountsCard"));
    inner->addWidget(textLabel(title, design::TextStyle::headline, design::TextTone::primary, card,
                               "accountsTitle"));
    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    const std::string lastID = authors.back().id();
    for (const AuthorSummary& author : authors) {
        auto* row = new PlainRowButton(card);
        row->setObjectName(QStringLiteral("authorRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        const QString name = QString::fromStdString(author.name());
        // Only a web address is an avatar; anything else shows the initials.
        const std::optional<std::string> avatar =
            author.avatarURL ? webURL(*author.avatarURL) : std::nullopt;
        line->addWidget(new community::AvatarView(avatar, name, 34, row));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        QLabel* shown =
            textLabel(name, design::TextStyle::subheadline, design::TextTone::primary, row, "name");
        QFont font = shown->font();
        font.setWeight(QFont::Medium);
        shown->setFont(font);
        names->addWidget(shown);
        if (author.username) {
            names->addWidget(textLabel(
                QStringLiteral("@") + QString::fromStdString(*author.username),
                design::TextStyle::caption, design::TextTone::secondary, row, "username"));
        }
        line->addLayout(names);
        line->addStretch();
        if (author.title) {
            line->addWidget(textLabel(QString::fromStdString(*author.title),
                                      design::TextStyle::caption2, design::Theme::gold(), row,
                                      "title"));
        }
        for (QWidget* child : row->findChildren<QWidget*>()) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        connect(row, &QAbstractButton::clicked, model_,
                [this, author] { model_->openAuthor(author); });
        list->addWidget(row);
        if (author.id() != lastID) {
            list->addWidget(divider(card));
        }
    }
    inner->addLayout(list);
    return card;
}

void DiscoverView::renderPosts() {
    views::clearLayout(*posts_);
    QWidget* box = posts_->parentWidget();
    const auto& posts = state_.discoverPosts();
    if (posts.empty()) {
        QVBoxLayout* inner = nullptr;
        QWidget* card = cardSurface(box, inner);
        card->setObjectName(QStringLiteral("emptyFeed"));
        inner->addWidget(textLabel(
            state_.discoverFollowingOnly() ? QStringLiteral("No posts from writers you follow yet.")
                                           : QStringLiteral("No posts to discover yet."),
            design::TextStyle::callout, design::TextTone::secondary, card, "emptyFeedText"));
        posts_->addWidget(card);
        return;
    }
    for (const Post& post : posts) {
        posts_->addWidget(new PostCard(
            state_, post, true, [this, post] { model_->setReadingPost(post); }, {}, box));
    }
    ReadingOrder::apply(*this);
}

void DiscoverView::openReader() {
    if (!model_->readingPost() || reader_) {
        return;
    }
    reader_ = new PostReaderView(
        state_, *model_->readingPost(),
        [model = QPointer<DiscoverModel>(model_)] {
            if (model) {
                model->readerChanged();
            }
        },
        this);
    reader_->setAttribute(Qt::WA_DeleteOnClose);
    connect(reader_, &QDialog::finished, model_, [this] { model_->setReadingPost(std::nullopt); });
    reader_->open();
}

QString DiscoverView::authorsCardTitle() const {
    const auto titles =
        authors_->parentWidget()->findChildren<QLabel*>(QStringLiteral("accountsTitle"));
    for (QLabel* title : titles) {
        if (title->isVisibleTo(authors_->parentWidget())) {
            return title->text();
        }
    }
    return {};
}

std::vector<QAbstractButton*> DiscoverView::authorRows() const {
    std::vector<QAbstractButton*> rows;
    for (auto* row :
         authors_->parentWidget()->findChildren<PlainRowButton*>(QStringLiteral("authorRow"))) {
        if (row->isVisibleTo(authors_->parentWidget())) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<QWidget*> DiscoverView::postCards() const {
    std::vector<QWidget*> cards;
    for (auto* card : posts_->parentWidget()->findChildren<PostCard*>()) {
        if (card->isVisibleTo(posts_->parentWidget())) {
            cards.push_back(card);
        }
    }
    return cards;
}

QLabel* DiscoverView::emptyFeedLabel() const {
    for (auto* label :
         posts_->parentWidget()->findChildren<QLabel*>(QStringLiteral("emptyFeedText"))) {
        if (label->isVisibleTo(posts_->parentWidget())) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace lexmoor::app::screens
