#include "screens/profiles/PostCard.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

#include "community/AvatarView.h"
#include "design/FocusRing.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/PressableAccessible.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostWords.h"
#include "screens/profiles/RichTextBody.h"
#include "screens/profiles/RichTextHTML.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

namespace {

std::atomic<std::int64_t> fragmentsParsed{0};

// Previews by post id, fragment hash and word limit. Main thread only; emptied when it grows
// past a long feed's worth, as the cards rebuild what they need.
struct PreviewKey {
    std::string id;
    std::size_t htmlHash;
    std::int64_t words;
    bool operator<(const PreviewKey& other) const {
        return std::tie(id, htmlHash, words) < std::tie(other.id, other.htmlHash, other.words);
    }
};
std::map<PreviewKey, std::shared_ptr<const PostPreview>>& previewCache() {
    static std::map<PreviewKey, std::shared_ptr<const PostPreview>> cache;
    return cache;
}
constexpr std::size_t kCacheLimit = 2000;
constexpr qreal kCardRadius = 14;
// The words that name an untitled post: enough to tell two apart, short enough to hear.
constexpr qsizetype kSpokenWords = 6;

std::shared_ptr<const PostPreview> buildPreview(const Post& post, std::int64_t words) {
    auto preview = std::make_shared<PostPreview>();
    if (post.html && !post.html->empty()) {
        preview->kind = PostPreview::Kind::rich;
        ++fragmentsParsed;
        RichTextHTML::Cut cut =
            RichTextHTML::truncate(RichTextHTML::cardText(QString::fromStdString(*post.html)),
                                   static_cast<qsizetype>(words));
        if (cut.cut && !cut.text.paragraphs.empty()) {
            PostBodyRun ellipsis;
            ellipsis.text = QStringLiteral("\u2026");
            cut.text.paragraphs.back().append(std::move(ellipsis));
        }
        preview->rich = std::move(cut.text);
    } else if (post.excerpt && !post.excerpt->empty()) {
        preview->kind = PostPreview::Kind::plain;
        // An excerpt is the service's text too: cut to what a body may lay out.
        preview->plain = PostBodyBounds::bounded(RichTextHTML::preview(
            QString::fromStdString(*post.excerpt), static_cast<qsizetype>(words)));
    }
    return preview;
}

// The preview, painted from a document laid out once per width; links are drawn as links but
// take no click, so the read area gets it.
class PreviewView final : public QWidget {
  public:
    PreviewView(const PostPreview& preview, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        document_.setDocumentMargin(0);
        document_.setUndoRedoEnabled(false);
        if (preview.kind == PostPreview::Kind::rich) {
            document_.setDefaultFont(design::font(design::TextStyle::body));
            RichTextHTML::fill(document_, preview.rich);
            RichTextBody::styleLinks(document_, design::Theme::accent());
        } else {
            document_.setDefaultFont(design::font(design::TextStyle::callout));
            document_.setPlainText(preview.plain);
            secondary_ = true;
        }
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (width != laidOutWidth_) {
            document_.setTextWidth(width);
            laidOutWidth_ = width;
        }
        return static_cast<int>(std::ceil(document_.size().height()));
    }
    QSize sizeHint() const override {
        const int width = this->width() > 0 ? this->width() : 400;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  protected:
    void resizeEvent(QResizeEvent*) override {
        const int before = laidOutWidth_ > 0 ? heightForWidth(laidOutWidth_) : -1;
        if (heightForWidth(width()) != before) {
            updateGeometry();
        }
    }
    void paintEvent(QPaintEvent*) override {
        heightForWidth(width());
        QPainter painter(this);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, secondary_
                                                     ? design::Theme::secondaryText(palette())
                                                     : palette().color(QPalette::WindowText));
        document_.documentLayout()->draw(&painter, context);
    }

  private:
    mutable QTextDocument document_;
    mutable int laidOutWidth_ = -1;
    bool secondary_ = false;
};

// The card's read button: its whole rectangle, empty space included, reads the post. Tab
// reaches it too, and Return, Enter or Space read the post as a click does.
class ReadArea final : public QWidget {
  public:
    ReadArea(std::function<void()> onRead, QWidget* parent)
        : QWidget(parent), onRead_(std::move(onRead)) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("postCardReadArea"));
        setFocusPolicy(Qt::TabFocus);
        // A button named by its post, to a screen reader.
        describeAsPressable<ReadArea>();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool read = pressed_ && event->button() == Qt::LeftButton &&
                          rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (read && onRead_) {
            onRead_();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // The keypad's Enter comes with the keypad modifier, and opens as the main one does.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            if (onRead_) {
                onRead_();
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }

  private:
    std::function<void()> onRead_;
    bool pressed_ = false;
};

QString counts(const Post& post) {
    const QString dot = QStringLiteral(" \u00b7 ");
    return plainCounted(post.wordCount, QStringLiteral("word"), QStringLiteral("words")) + dot +
           plainCounted(post.likes, QStringLiteral("like"), QStringLiteral("likes")) + dot +
           plainCounted(post.comments, QStringLiteral("comment"), QStringLiteral("comments")) +
           dot + plainCounted(post.views, QStringLiteral("view"), QStringLiteral("views"));
}

}  // namespace

QString PostPreview::text() const {
    switch (kind) {
        case Kind::rich: {
            QString all;
            for (const PostBodyParagraph& paragraph : rich.paragraphs) {
                all += paragraph.text();
            }
            return all;
        }
        case Kind::plain:
            return plain;
        case Kind::none:
            break;
    }
    return {};
}

std::shared_ptr<const PostPreview> PostCard::previewFor(const Post& post, std::int64_t words) {
    PreviewKey key{post.id, std::hash<std::string>{}(post.html.value_or(std::string())), words};
    auto& cache = previewCache();
    // The excerpt matters only without a fragment; keyed by the id it may change under it,
    // so an excerpt-only post is built afresh (no parse is involved).
    const bool rich = post.html && !post.html->empty();
    if (rich) {
        if (const auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    std::shared_ptr<const PostPreview> preview = buildPreview(post, words);
    if (rich) {
        if (cache.size() >= kCacheLimit) {
            cache.clear();
        }
        cache.emplace(std::move(key), preview);
    }
    return preview;
}

std::int64_t PostCard::fragmentsParsedForTesting() {
    return fragmentsParsed.load();
}

PostCard::PostCard(AppState& state, Post post, bool showsAuthor, std::function<void()> onRead,
                   std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent),
      state_(state),
      post_(std::move(post)),
      showsAuthor_(showsAuthor),
      onRead_(std::move(onRead)),
      onDelete_(std::move(onDelete)),
      wordLimit_(state.settings().effectivePostPreviewWordLimit()) {
    setObjectName(QStringLiteral("postCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    build();
    connect(&state_, &AppState::settingsChanged, this, [this] {
        const std::int64_t limit = state_.settings().effectivePostPreviewWordLimit();
        if (limit != wordLimit_) {
            wordLimit_ = limit;
            rebuildPreview();
        }
    });
}

PostCard::~PostCard() = default;

void PostCard::build() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);

    readArea_ = new ReadArea(
        [this] {
            if (onRead_) {
                onRead_();
            }
        },
        this);
    // Its ring goes around the whole card, as a click anywhere on it reads the post.
    design::FocusRing::attach(*readArea_, *this, kCardRadius);
    column_ = new QVBoxLayout(readArea_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    row->addWidget(readArea_, 1);

    if (showsAuthor_) {
        auto* author = new QHBoxLayout();
        author->setSpacing(6);
        const QString name = QString::fromStdString(post_.author.name());
        avatar_ = new community::AvatarView(post_.author.avatarURL, name, 20, readArea_);
        author->addWidget(avatar_);
        authorName_ = textLabel(name, design::TextStyle::caption, design::TextTone::primary,
                                readArea_, "postCardAuthor");
        QFont medium = authorName_->font();
        medium.setWeight(QFont::Medium);
        authorName_->setFont(medium);
        author->addWidget(authorName_);
        if (post_.author.username) {
            username_ =
                textLabel(QStringLiteral("@") + QString::fromStdString(*post_.author.username),
                          design::TextStyle::caption2, design::TextTone::secondary, readArea_,
                          "postCardUsername");
            author->addWidget(username_);
        }
        author->addStretch(1);
        column_->addLayout(author);
    }
    title_ = textLabel(QString::fromStdString(post_.title), design::TextStyle::headline,
                       design::TextTone::primary, readArea_, "postCardTitle");
    title_->setWordWrap(true);
    column_->addWidget(title_);
    meta_ = textLabel(counts(post_), design::TextStyle::caption, design::TextTone::secondary,
                      readArea_, "postCardMeta");
    column_->addWidget(meta_);
    rebuildPreview();

    if (onDelete_) {
        delete_ = new QToolButton(this);
        delete_->setObjectName(QStringLiteral("postCardDelete"));
        delete_->setAutoRaise(true);
        design::setSymbol(*delete_, "trash", design::Theme::secondaryText, 16);
        delete_->setCursor(Qt::PointingHandCursor);
        connect(delete_, &QToolButton::clicked, this, [this] {
            if (onDelete_) {
                onDelete_();
            }
        });
        row->addWidget(delete_, 0, Qt::AlignTop);
    }
    nameControls();
}

QString PostCard::spokenTitle() const {
    const QString title = design::PlainText::trimmed(QString::fromStdString(post_.title));
    if (!title.isEmpty()) {
        return title.simplified();
    }
    // Paragraphs apart, so that the last word of one and the first of the next stay two.
    QString shown = preview_->text();
    if (preview_->kind == PostPreview::Kind::rich) {
        QStringList paragraphs;
        for (const PostBodyParagraph& paragraph : preview_->rich.paragraphs) {
            paragraphs.append(paragraph.text());
        }
        shown = paragraphs.join(QLatin1Char(' '));
    }
    const QString words = shown.simplified();
    const std::optional<qsizetype> cut = PostWords::start(words, kSpokenWords);
    return design::PlainText::trimmed(cut ? QStringView(words).left(*cut) : QStringView(words));
}

void PostCard::nameControls() {
    const QString title = spokenTitle();
    readArea_->setAccessibleName(title.isEmpty() ? QStringLiteral("Untitled post") : title);
    if (delete_ != nullptr) {
        // Every card in a list has one: its face is a symbol, and its name says which post.
        nameForItem(*delete_, title.isEmpty() ? QStringLiteral("Delete untitled post")
                                              : QStringLiteral("Delete post ") + title);
    }
}

void PostCard::setPost(Post post) {
    if (post == post_) {
        return;
    }
    post_ = std::move(post);
    design::PlainText::setText(*title_, QString::fromStdString(post_.title));
    design::PlainText::setText(*meta_, counts(post_));
    if (avatar_ != nullptr) {
        const QString name = QString::fromStdString(post_.author.name());
        avatar_->setUrl(post_.author.avatarURL);
        avatar_->setName(name);
        design::PlainText::setText(*authorName_, name);
        if (username_ != nullptr) {
            design::PlainText::setText(
                *username_,
                QStringLiteral("@") + QString::fromStdString(post_.author.username.value_or("")));
            username_->setVisible(post_.author.username.has_value());
        }
    }
    rebuildPreview();
    nameControls();
}

void PostCard::rebuildPreview() {
    preview_ = previewFor(post_, wordLimit_);
    delete previewView_;
    previewView_ = nullptr;
    if (preview_->kind == PostPreview::Kind::none) {
        return;
    }
    previewView_ = new PreviewView(*preview_, readArea_);
    previewView_->setObjectName(QStringLiteral("postCardPreview"));
    // After the title, before the counts.
    column_->insertWidget(column_->indexOf(meta_), previewView_);
}

void PostCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    design::paintGlassSurface(painter, QRectF(rect()), kCardRadius, palette(), std::nullopt);
}

}  // namespace lexmoor::app::screens
