#include "screens/profiles/PostReaderView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "community/AvatarView.h"
#include "design/BrandButton.h"
#include "design/Glass.h"
#include "design/PlainText.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/profiles/RichTextBody.h"
#include "shell/AppState.h"
#include "shell/ServiceCall.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

namespace {

QString shownName(const PostAuthor& author) {
    return QString::fromStdString(author.name());
}

void setWeight(QLabel& label, QFont::Weight weight) {
    QFont font = label.font();
    font.setWeight(weight);
    label.setFont(font);
}

}  // namespace

PostReaderView::PostReaderView(AppState& state, Post post, std::function<void()> onChanged,
                               QWidget* parent)
    : QDialog(parent), state_(state), post_(std::move(post)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("postReader"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_WindowPropagation);  // the covered window's scheme
    setFixedSize(720, 700);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    speakAsPage(*scroll, QStringLiteral("Post"));
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    title_ = textLabel({}, design::TextStyle::largeTitle, design::TextTone::primary, page,
                       "postReaderTitle");
    setWeight(*title_, QFont::Bold);
    title_->setWordWrap(true);
    column->addWidget(title_);

    auto* authorRow = new QHBoxLayout();
    authorRow->setSpacing(10);
    avatar_ = new community::AvatarView(std::nullopt, {}, 32, page);
    authorRow->addWidget(avatar_);
    auto* names = new QVBoxLayout();
    names->setSpacing(1);
    name_ = textLabel({}, design::TextStyle::subheadline, design::TextTone::primary, page,
                      "postReaderAuthor");
    setWeight(*name_, QFont::Medium);
    username_ = textLabel({}, design::TextStyle::caption, design::TextTone::secondary, page,
                          "postReaderUsername");
    names->addWidget(name_);
    names->addWidget(username_);
    authorRow->addLayout(names);
    authorRow->addStretch(1);
    counts_ = textLabel({}, design::TextStyle::caption, design::TextTone::secondary, page,
                        "postReaderCounts");
    authorRow->addWidget(counts_);
    column->addLayout(authorRow);

    column->addWidget(divider(page, 0.12));
    body_ = new RichTextBody(state_, page);
    body_->setObjectName(QStringLiteral("postReaderBody"));
    column->addWidget(body_);
    emptyBody_ = textLabel(QStringLiteral("This post has no body yet."), design::TextStyle::body,
                           design::TextTone::secondary, page, "postReaderNoBody");
    column->addWidget(emptyBody_);
    column->addWidget(divider(page, 0.12));

    auto* actions = new QHBoxLayout();
    actions->setSpacing(10);
    like_ = design::brandButton(QStringLiteral("Like"), true, page);
    like_->setObjectName(QStringLiteral("postReaderLike"));
    report_ = design::brandButton(QStringLiteral("Report"), false, page);
    report_->setObjectName(QStringLiteral("postReaderReport"));
    done_ = design::brandButton(QStringLiteral("Done"), false, page);
    done_->setObjectName(QStringLiteral("postReaderDone"));
    actions->addWidget(like_);
    actions->addWidget(report_);
    actions->addStretch(1);
    actions->addWidget(done_);
    column->addLayout(actions);
    // Like stays enabled while a request runs: the service decides what a second one does.
    connect(like_, &QAbstractButton::clicked, this, &PostReaderView::like);
    connect(report_, &QAbstractButton::clicked, this, &PostReaderView::report);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* comments = new QVBoxLayout();
    comments->setSpacing(10);
    comments->addWidget(textLabel(QStringLiteral("Comments"), design::TextStyle::headline,
                                  design::TextTone::primary, page, "postReaderCommentsHeading"));
    commentRows_ = new QVBoxLayout();
    commentRows_->setSpacing(10);
    comments->addLayout(commentRows_);
    auto* input = new QHBoxLayout();
    input->setSpacing(8);
    commentField_ = new QLineEdit(page);
    commentField_->setObjectName(QStringLiteral("postReaderCommentField"));
    commentField_->setPlaceholderText(QStringLiteral("Add a comment"));
    commentField_->setAccessibleName(QStringLiteral("Comment"));
    input->addWidget(design::glassField(commentField_, page), 1);
    postButton_ = design::brandButton(QStringLiteral("Post"), false, page);
    postButton_->setObjectName(QStringLiteral("postReaderPost"));
    input->addWidget(postButton_);
    comments->addLayout(input);
    column->addLayout(comments);
    column->addStretch(1);
    // Return in the field does not post (there is no default button either).
    connect(commentField_, &QLineEdit::textChanged, this, &PostReaderView::syncPostButton);
    connect(postButton_, &QAbstractButton::clicked, this, &PostReaderView::addComment);

    render();
    renderComments();
    syncPostButton();
    load();
}

RichTextBody* PostReaderView::body() const {
    return body_->isHidden() ? nullptr : body_;
}

std::vector<std::pair<QString, QString>> PostReaderView::commentRows() const {
    std::vector<std::pair<QString, QString>> rows;
    for (const PostComment& comment : comments_) {
        rows.emplace_back(shownName(comment.author), QString::fromStdString(comment.body));
    }
    return rows;
}

void PostReaderView::load() {
    callService(
        state_, this,
        [id = post_.id](AccountService& service, std::stop_token stop) {
            return service.post(id, stop);
        },
        [this](ServiceReply<Post> reply) {
            // A failed fetch leaves the host's post on screen.
            if (reply.value) {
                detail_ = std::move(*reply.value);
                render();
            }
            reloadComments({});
        });
}

void PostReaderView::reloadComments(std::function<void()> then) {
    callService(
        state_, this,
        [id = post_.id](AccountService& service, std::stop_token stop) {
            return service.comments(id, stop);
        },
        [this, then = std::move(then)](ServiceReply<std::vector<PostComment>> reply) {
            comments_ = std::move(reply.value).value_or(std::vector<PostComment>());
            renderComments();
            if (then) {
                then();
            }
        });
}

void PostReaderView::render() {
    const Post& shown = displayed();
    design::PlainText::setText(*title_, QString::fromStdString(shown.title));
    // The body takes the focus (its text can be selected and its links followed): a screen
    // reader hears it by the post's title, and reads its text as the body's.
    body_->setAccessibleName(shown.title.empty() ? QStringLiteral("Post")
                                                 : QString::fromStdString(shown.title));
    const QString name = shownName(shown.author);
    avatar_->setUrl(shown.author.avatarURL);
    avatar_->setName(name);
    design::PlainText::setText(*name_, name);
    username_->setVisible(shown.author.username.has_value());
    design::PlainText::setText(
        *username_,
        QStringLiteral("@") + QString::fromStdString(shown.author.username.value_or("")));
    design::PlainText::setText(
        *counts_,
        plainCounted(shown.views, QStringLiteral("view"), QStringLiteral("views")) +
            QStringLiteral(" · ") +
            plainCounted(shown.likes, QStringLiteral("like"), QStringLiteral("likes")) +
            QStringLiteral(" · ") +
            plainCounted(shown.comments, QStringLiteral("comment"), QStringLiteral("comments")));
    const bool hasBody = shown.html && !shown.html->empty();
    body_->setVisible(hasBody);
    emptyBody_->setVisible(!hasBody);
    if (hasBody) {
        body_->setFragment(QString::fromStdString(*shown.html));
    }
    like_->setText(shown.viewerLiked ? QStringLiteral("Liked") : QStringLiteral("Like"));
    like_->setProminent(!shown.viewerLiked);
    report_->setVisible(!shown.viewerCanEdit);
}

void PostReaderView::renderComments() {
    views::clearLayout(*commentRows_);
    for (const PostComment& comment : comments_) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        row->setAlignment(Qt::AlignTop);
        const QString name = shownName(comment.author);
        row->addWidget(new community::AvatarView(comment.author.avatarURL, name, 24), 0,
                       Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel* author = textLabel(name, design::TextStyle::caption, design::TextTone::primary,
                                   nullptr, "postReaderCommentAuthor");
        setWeight(*author, QFont::Medium);
        texts->addWidget(author);
        QLabel* text = textLabel(QString::fromStdString(comment.body), design::TextStyle::callout,
                                 design::TextTone::primary, nullptr, "postReaderCommentBody");
        text->setWordWrap(true);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        commentRows_->addLayout(row);
    }
}

void PostReaderView::syncPostButton() {
    postButton_->setEnabled(!isWorking_ &&
                            !design::PlainText::trimmed(commentField_->text()).isEmpty());
}

void PostReaderView::changed() {
    if (onChanged_) {
        onChanged_();
    }
}

void PostReaderView::like() {
    isWorking_ = true;
    syncPostButton();
    // Answered on the state, not on this reader: closed meanwhile, the list behind it still
    // learns of the like. The host's callback guards its own screen.
    callServiceWrite(
        state_, &state_, AppState::OutgoingWrite::other, "Couldn't update the like.",
        [id = post_.id](AccountService& service, std::stop_token stop) {
            return service.likePost(id, stop);
        },
        [self = QPointer<PostReaderView>(this),
         onChanged = onChanged_](ServiceReply<AccountService::LikeState> reply) {
            if (self.isNull()) {
                if (onChanged) {
                    onChanged();
                }
                return;
            }
            if (reply.value) {
                Post shown = self->displayed();
                shown.viewerLiked = reply.value->liked;
                shown.likes = reply.value->likes;
                self->detail_ = std::move(shown);
                self->render();
            }
            self->isWorking_ = false;
            self->syncPostButton();
            self->changed();
        });
}

void PostReaderView::report() {
    // The state says how it went in the application's alert.
    state_.reportPost(displayed().id);
}

void PostReaderView::addComment() {
    const QString text = design::PlainText::trimmed(commentField_->text());
    if (text.isEmpty() || isWorking_) {
        return;
    }
    isWorking_ = true;
    syncPostButton();
    state_.addComment(post_.id, text.toStdString(),
                      [self = QPointer<PostReaderView>(this),
                       onChanged = onChanged_](std::optional<std::string>) {
                          if (self.isNull()) {
                              // Closed meanwhile: the list behind it still shows the comment.
                              if (onChanged) {
                                  onChanged();
                              }
                              return;
                          }
                          // Whatever the outcome: the field empties, the list reloads.
                          self->commentField_->clear();
                          self->reloadComments([self] {
                              if (self.isNull()) {
                                  return;
                              }
                              self->isWorking_ = false;
                              self->syncPostButton();
                              self->changed();
                          });
                      });
}

}  // namespace lexmoor::app::screens
