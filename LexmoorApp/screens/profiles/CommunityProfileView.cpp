#include "screens/profiles/CommunityProfileView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "community/AvatarView.h"
#include "community/RecentActivityBars.h"
#include "community/RemoteCoverImage.h"
#include "community/WriterName.h"
#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/profiles/AuthorLinkButton.h"
#include "screens/profiles/HeadToHead.h"
#include "shell/AppState.h"
#include "shell/ServiceCall.h"
#include "shell/views/ViewSupport.h"

#include "design/BrandedSheet.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/profiles/PostReaderView.h"

namespace lexmoor::app::screens {

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    QLabel* label =
        textLabel(text, design::TextStyle::caption, design::TextTone::secondary, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QWidget* column(QWidget* parent, int spacing, const char* name, QVBoxLayout*& layout) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// "1 click", "2 clicks": counts in running text are plain digits.
QString counted(std::int64_t value, const char* unit) {
    const QString singular = QString::fromLatin1(unit);
    return plainCounted(value, singular, singular + QLatin1Char('s'));
}

// A post as one clickable row, the empty space beside its texts included.
class PostRow final : public QAbstractButton {
  public:
    PostRow(const Post& post, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("postRow"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        QLabel* title = textLabel(QString::fromStdString(post.title), design::TextStyle::headline,
                                  design::TextTone::primary, this, "postTitle");
        title->setWordWrap(true);
        const QString dot = QStringLiteral(" · ");
        const QString meta = counted(post.wordCount, "word") + dot + counted(post.likes, "like") +
                             dot + counted(post.comments, "comment") + dot +
                             counted(post.views, "view");
        QLabel* line = textLabel(meta, design::TextStyle::caption, design::TextTone::secondary,
                                 this, "postMeta");
        for (QLabel* label : {title, line}) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(label);
        }
        // A button with no text of its own: a screen reader hears the post's title, then its
        // counts.
        setAccessibleName(title->text());
        setAccessibleDescription(meta);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

CommunityProfileView::CommunityProfileView(AppState& state, std::string username,
                                           std::optional<CommunityBoard> board,
                                           std::optional<std::int64_t> yourValue,
                                           std::int64_t theirValue, bool embedded, QWidget* parent)
    : QDialog(parent),
      state_(state),
      username_(std::move(username)),
      board_(board),
      yourValue_(yourValue),
      theirValue_(theirValue),
      embedded_(embedded) {
    setObjectName(QStringLiteral("communityProfileView"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_WindowPropagation);  // the covered window's scheme
    setWindowTitle(QStringLiteral("Profile"));
    layout_ = new QVBoxLayout(this);
    const int inset = embedded_ ? 0 : kInset;
    layout_->setContentsMargins(inset, inset, inset, inset);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    render();
}

CommunityProfileView::~CommunityProfileView() = default;

CommunityProfileView::Phase CommunityProfileView::phase() const {
    if (profile_) {
        return Phase::content;
    }
    return message_ ? Phase::error : Phase::loading;
}

bool CommunityProfileView::isOwnProfile() const {
    const auto& mine = state_.myProfile();
    return mine && mine->username && *mine->username == username_;
}

QString CommunityProfileView::shownName() const {
    if (!profile_) {
        return QString::fromStdString(username_);
    }
    return QString::fromStdString(writerName(profile_->penName, profile_->displayName));
}

void CommunityProfileView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        load();
    }
}

void CommunityProfileView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    design::paintBrandBackground(painter, rect(), palette());
    QDialog::paintEvent(event);
}

void CommunityProfileView::fetchProfile(
    std::function<void(std::optional<CommunityPublicProfile>)> then) {
    // The view is recorded whatever the fetch gave; the fetch's error text is never shown.
    callService(
        state_, this,
        [name = username_](AccountService& service, std::stop_token stop) {
            return service.publicProfile(name, stop);
        },
        [this, then = std::move(then)](ServiceReply<CommunityPublicProfile> fetched) mutable {
            callService(
                state_, this,
                [name = username_](AccountService& service, std::stop_token stop) {
                    service.recordProfileView(name, stop);
                },
                [then = std::move(then), profile = std::move(fetched.value)](
                    ServiceReply<bool>) mutable { then(std::move(profile)); });
        });
}

void CommunityProfileView::load() {
    fetchProfile([this](std::optional<CommunityPublicProfile> fetched) {
        profile_ = std::move(fetched);
        render();
        state_.books(username_, [self = QPointer(this)](std::vector<BookLink> books) {
            if (self.isNull()) {
                return;
            }
            self->books_ = std::move(books);
            self->state_.posts(self->username_, [self](std::vector<Post> posts) {
                if (self.isNull()) {
                    return;
                }
                self->posts_ = std::move(posts);
                const auto finish = [self] {
                    if (self.isNull()) {
                        return;
                    }
                    if (!self->profile_) {
                        self->message_ = QStringLiteral("Couldn't load this profile.");
                    }
                    self->render();
                };
                if (self->isOwnProfile()) {
                    self->state_.loadAnalytics(finish);
                } else {
                    finish();
                }
            });
        });
    });
}

void CommunityProfileView::reloadProfile() {
    // A failed fetch keeps the profile on show, so the card stays usable and can be closed.
    fetchProfile([this](std::optional<CommunityPublicProfile> fetched) {
        if (fetched) {
            profile_ = std::move(fetched);
            render();
        }
    });
}

void CommunityProfileView::toggleFollow() {
    if (!profile_ || !profile_->username) {
        return;
    }
    // No optimistic change: the label follows the service's answer after the reload. The
    // call's failure text is not shown; the reload shows the unchanged state.
    state_.setFollowing(*profile_->username, !profile_->viewerFollowing,
                        [self = QPointer(this)](std::optional<std::string>) {
                            if (!self.isNull()) {
                                self->reloadProfile();
                            }
                        });
}

void CommunityProfileView::toggleCheer() {
    if (!profile_ || !profile_->username) {
        return;
    }
    const bool cheered = !profile_->viewerCheered;
    callServiceWrite(
        state_, this, AppState::OutgoingWrite::other,
        cheered ? "Couldn't send your cheer." : "Couldn't take back your cheer.",
        [name = *profile_->username, cheered](AccountService& service, std::stop_token stop) {
            return service.setCheer(name, cheered, stop);
        },
        [this](ServiceReply<std::optional<std::int64_t>>) { reloadProfile(); });
}

void CommunityProfileView::viewProfile() {
    state_.openProfile(profile_ ? profile_->username : std::nullopt);
    accept();
}

void CommunityProfileView::refreshPosts() {
    state_.posts(username_, [self = QPointer(this)](std::vector<Post> posts) {
        if (!self.isNull()) {
            self->posts_ = std::move(posts);
            self->render();
        }
    });
}

void CommunityProfileView::readPost(const Post& post) {
    auto* reader = new PostReaderView(
        state_, post,
        [self = QPointer(this)] {
            if (!self.isNull()) {
                self->refreshPosts();
            }
        },
        this);
    reader->setAttribute(Qt::WA_DeleteOnClose);
    reader->open();
}

void CommunityProfileView::writePost() {
    design::BrandedSheet* sheet = PostEditorView::present(state_, this);
    connect(sheet, &QDialog::finished, this, [this] { refreshPosts(); });
}

void CommunityProfileView::render() {
    ++renderCount_;
    if (body_ != nullptr) {
        layout_->removeWidget(body_);
        delete body_;
    }
    body_ = buildContent(this);
    layout_->addWidget(body_);
}

QWidget* CommunityProfileView::buildContent(QWidget* parent) {
    QVBoxLayout* stack = nullptr;
    QWidget* body = column(parent, 16, "profileBody", stack);
    body->setFixedWidth(kWidth);
    const auto doneButton = [this](QWidget* owner) {
        design::BrandButton* done = design::brandButton(QStringLiteral("Done"), false, owner);
        done->setObjectName(QStringLiteral("doneButton"));
        connect(done, &QAbstractButton::clicked, this, &QDialog::reject);
        return done;
    };

    if (!profile_ && !message_) {
        auto* progress = new QProgressBar(body);
        progress->setObjectName(QStringLiteral("loadingIndicator"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        // A short, thin bar in the middle of some room, as the launch view's: a full-width
        // striped bar would be the loudest thing on a card that has nothing to show yet.
        views::tintBusyIndicator(*progress);
        progress->setFixedSize(120, 6);
        stack->addSpacing(48);
        stack->addWidget(progress, 0, Qt::AlignHCenter);
        stack->addSpacing(48);
        return body;
    }
    if (!profile_) {
        QLabel* text = textLabel(*message_, design::TextStyle::body, design::TextTone::secondary,
                                 body, "loadMessage");
        text->setWordWrap(true);
        stack->addWidget(text);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(doneButton(body));
        stack->addLayout(row);
        return body;
    }

    const CommunityPublicProfile& profile = *profile_;
    const bool own = isOwnProfile();
    const QString name = shownName();

    // 1. Header.
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        auto* avatar = new community::AvatarView(profile.avatarURL, name, 44, body);
        avatar->setObjectName(QStringLiteral("profileAvatar"));
        row->addWidget(avatar);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        QLabel* shown = textLabel(name, design::TextStyle::title2, design::TextTone::primary, body,
                                  "profileName");
        QFont semibold = shown->font();
        semibold.setWeight(QFont::DemiBold);
        shown->setFont(semibold);
        shown->setWordWrap(true);
        names->addWidget(shown);
        if (profile.username) {
            names->addWidget(textLabel(
                QStringLiteral("@") + QString::fromStdString(*profile.username),
                design::TextStyle::callout, design::TextTone::secondary, body, "profileUsername"));
        }
        row->addLayout(names, 1);
        stack->addLayout(row);
    }

    // 2, 3. Identity and DNA line.
    identitySymbol_.clear();
    if (profile.identity && profile.identity->title) {
        const std::string symbol = profile.identity->symbol.value_or(std::string());
        identitySymbol_ = design::SymbolCatalogue::contains(symbol) ? QString::fromStdString(symbol)
                                                                    : QStringLiteral("flame.fill");
        auto* label = new QWidget(body);
        label->setObjectName(QStringLiteral("identityLabel"));
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        QLabel* title =
            textLabel(QString::fromStdString(*profile.identity->title), design::TextStyle::headline,
                      design::Theme::gold(), label, "identityTitle");
        const int side = title->fontMetrics().height();
        auto* icon = new QLabel(label);
        icon->setObjectName(QStringLiteral("identitySymbol"));
        icon->setPixmap(design::SymbolCatalogue::icon(identitySymbol_.toStdString(),
                                                      design::Theme::gold(), side)
                            .pixmap(side, side));
        row->addWidget(icon);
        row->addWidget(title);
        row->addStretch(1);
        stack->addWidget(label);
        if (profile.identity->dnaName) {
            stack->addWidget(textLabel(
                QStringLiteral("DNA · ") + QString::fromStdString(*profile.identity->dnaName),
                design::TextStyle::caption, design::TextTone::secondary, body, "dnaLine"));
        }
    }

    // 4. Bio: absent or empty hides it; spaces are shown as they are.
    if (profile.bio && !profile.bio->empty()) {
        QLabel* bio = textLabel(QString::fromStdString(*profile.bio), design::TextStyle::callout,
                                design::TextTone::primary, body, "bioLabel");
        bio->setWordWrap(true);
        stack->addWidget(bio);
    }

    // 5. Links.
    if (!profile.links.empty()) {
        QVBoxLayout* links = nullptr;
        stack->addWidget(column(body, 5, "linksSection", links));
        for (const AuthorLink& link : profile.links) {
            auto* button = new AuthorLinkButton(link, links->parentWidget());
            button->setObjectName(QStringLiteral("profileLink"));
            connect(button, &QAbstractButton::clicked, this,
                    [this, link] { state_.openAuthorLink(username_, link); });
            links->addWidget(button, 0, Qt::AlignLeft);
        }
    }

    // 6. Books.
    if (!books_.empty()) {
        QVBoxLayout* section = nullptr;
        QWidget* books = column(body, 8, "booksSection", section);
        section->addWidget(sectionTitle(QStringLiteral("Books"), books));
        auto* scroll = new QScrollArea(books);
        scroll->setObjectName(QStringLiteral("booksScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(false);
        scroll->viewport()->setAutoFillBackground(false);
        auto* strip = new QWidget;
        strip->setAutoFillBackground(false);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (const BookLink& book : books_) {
            QVBoxLayout* cellLayout = nullptr;
            QWidget* cell = column(strip, 4, "bookCell", cellLayout);
            cell->setFixedWidth(84);
            cellLayout->addWidget(
                new community::RemoteCoverImage(state_, book.coverPath, 84, 126, cell));
            QLabel* title =
                textLabel(QString::fromStdString(book.title), design::TextStyle::caption,
                          design::TextTone::primary, cell, "bookTitle");
            title->setWordWrap(true);
            title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2);
            title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            cellLayout->addWidget(title);
            if (book.author) {
                QLabel* author = textLabel(
                    title->fontMetrics().elidedText(QString::fromStdString(*book.author),
                                                    Qt::ElideRight, 84),
                    design::TextStyle::caption2, design::TextTone::secondary, cell, "bookAuthor");
                cellLayout->addWidget(author);
            }
            cellLayout->addStretch(1);
            row->addWidget(cell, 0, Qt::AlignTop);
        }
        strip->adjustSize();
        scroll->setWidget(strip);
        scroll->setFixedHeight(strip->sizeHint().height());
        section->addWidget(scroll);
        stack->addWidget(books);
    }

    // 7. Posts.
    {
        QVBoxLayout* section = nullptr;
        QWidget* posts = column(body, 8, "postsSection", section);
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(sectionTitle(QStringLiteral("Posts"), posts));
        titleRow->addStretch(1);
        if (own) {
            design::BrandButton* write = design::brandButton(QStringLiteral("Write"), false, posts);
            write->setObjectName(QStringLiteral("writeButton"));
            connect(write, &QAbstractButton::clicked, this, [this] { writePost(); });
            titleRow->addWidget(write);
        }
        section->addLayout(titleRow);
        for (const Post& post : posts_) {
            auto* row = new PostRow(post, posts);
            connect(row, &QAbstractButton::clicked, this, [this, post] { readPost(post); });
            section->addWidget(row);
            section->addWidget(divider(posts, 0.12));
        }
        if (posts_.empty()) {
            section->addWidget(textLabel(
                own ? QStringLiteral("You haven't posted yet.") : QStringLiteral("No posts yet."),
                design::TextStyle::caption, design::TextTone::secondary, posts, "postsEmpty"));
        }
        stack->addWidget(posts);
    }

    // 8. Insights, on the own profile while they are collected.
    if (own && state_.analytics() && state_.analytics()->enabled) {
        const ProfileAnalytics& analytics = *state_.analytics();
        QVBoxLayout* section = nullptr;
        QWidget* insights = column(body, 6, "insightsSection", section);
        section->addWidget(sectionTitle(QStringLiteral("Insights"), insights));
        section->addWidget(textLabel(
            counted(analytics.totalViews, "view") + QStringLiteral(" · ") +
                plainInteger(analytics.viewsLast30) + QStringLiteral(" in the last 30 days"),
            design::TextStyle::callout, design::TextTone::primary, insights, "insightsViews"));
        for (const ProfileAnalytics::TopLink& link : analytics.topLinks) {
            section->addWidget(textLabel(QString::fromStdString(link.label) + QStringLiteral(": ") +
                                             counted(link.clicks, "click"),
                                         design::TextStyle::caption, design::TextTone::secondary,
                                         insights, "insightsLink"));
        }
        stack->addWidget(insights);
    }

    // 9. Recent activity.
    if (profile.recent && (profile.recent->activeDays > 0 || profile.recent->monthNetWords > 0)) {
        const RecentActivity& recent = *profile.recent;
        QVBoxLayout* section = nullptr;
        QWidget* activity = column(body, 6, "recentSection", section);
        section->addWidget(sectionTitle(QStringLiteral("Recent activity"), activity));
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        const QLocale locale;
        row->addWidget(textLabel(locale.toString(static_cast<qlonglong>(recent.weekNetWords)) +
                                     QStringLiteral(" this week"),
                                 design::TextStyle::caption, design::TextTone::secondary, activity,
                                 "recentWeek"));
        row->addWidget(textLabel(locale.toString(static_cast<qlonglong>(recent.monthNetWords)) +
                                     QStringLiteral(" this month"),
                                 design::TextStyle::caption, design::TextTone::secondary, activity,
                                 "recentMonth"));
        row->addWidget(textLabel(counted(recent.activeDays, "active day"),
                                 design::TextStyle::caption, design::TextTone::secondary, activity,
                                 "recentDays"));
        row->addStretch(1);
        section->addLayout(row);
        section->addWidget(new community::RecentActivityBars(recent.series, activity), 0,
                           Qt::AlignLeft);
        stack->addWidget(activity);
    }

    // 10. Counts.
    {
        auto* counts = new QWidget(body);
        counts->setObjectName(QStringLiteral("countsRow"));
        auto* row = new QHBoxLayout(counts);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        row->addWidget(textLabel(counted(profile.followers, "follower"), design::TextStyle::caption,
                                 design::TextTone::secondary, counts, "followersCount"));
        row->addWidget(textLabel(plainInteger(profile.following) + QStringLiteral(" following"),
                                 design::TextStyle::caption, design::TextTone::secondary, counts,
                                 "followingCount"));
        row->addWidget(textLabel(counted(profile.cheers, "cheer"), design::TextStyle::caption,
                                 design::TextTone::secondary, counts, "cheersCount"));
        row->addStretch(1);
        stack->addWidget(counts);
    }

    // 11. Head-to-head, under the board's name: the display name, never the pen name.
    if (board_) {
        QFrame* line = divider(body, 0.12);
        line->setObjectName(QStringLiteral("headToHeadDivider"));
        stack->addWidget(line);
        auto* block = new HeadToHead(*board_, yourValue_, theirValue_,
                                     QString::fromStdString(profile.displayName), body);
        block->setObjectName(QStringLiteral("headToHead"));
        stack->addWidget(block);
    }

    // 12. Actions.
    {
        auto* row = new QHBoxLayout;
        const bool named = profile.username.has_value();
        if (!own) {
            design::BrandButton* follow = design::brandButton(
                profile.viewerFollowing ? QStringLiteral("Unfollow") : QStringLiteral("Follow"),
                true, body);
            follow->setObjectName(QStringLiteral("followButton"));
            follow->setEnabled(named);
            connect(follow, &QAbstractButton::clicked, this, [this] { toggleFollow(); });
            design::BrandButton* cheer = design::brandButton(
                profile.viewerCheered ? QStringLiteral("Cheered") : QStringLiteral("Cheer"), false,
                body);
            cheer->setObjectName(QStringLiteral("cheerButton"));
            cheer->setEnabled(named);
            connect(cheer, &QAbstractButton::clicked, this, [this] { toggleCheer(); });
            row->addWidget(follow);
            row->addWidget(cheer);
        }
        row->addStretch(1);
        design::BrandButton* view =
            design::brandButton(QStringLiteral("View profile"), false, body);
        view->setObjectName(QStringLiteral("viewProfileButton"));
        view->setEnabled(named);
        connect(view, &QAbstractButton::clicked, this, [this] { viewProfile(); });
        row->addWidget(view);
        row->addWidget(doneButton(body));
        stack->addLayout(row);
    }
    return body;
}

QStringList CommunityProfileView::shownTexts() const {
    QStringList texts;
    if (body_ == nullptr) {
        return texts;
    }
    for (const QLabel* label : body_->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && !label->isHidden()) {
            texts << label->text();
        }
    }
    for (const QAbstractButton* button : body_->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            texts << button->text();
        }
    }
    return texts;
}

}  // namespace lexmoor::app::screens
