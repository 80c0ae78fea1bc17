#include "screens/profiles/AuthorPageView.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "card/WriterCardFooter.h"
#include "card/WriterCardView.h"
#include "community/AvatarView.h"
#include "community/RecentActivityBars.h"
#include "community/RemoteCoverImage.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ReadingOrder.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/linux/FileDialogPicker.h"
#include "screens/profiles/AuthorLinkButton.h"
#include "screens/profiles/AuthorPageModel.h"
#include "screens/profiles/PostCard.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/profiles/PostReaderView.h"
#include "shell/AppState.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

namespace {

using design::TextStyle;
using design::TextTone;

constexpr int kColumnWidth = 820;
constexpr qreal kCardBottomInset = 64;
constexpr int kCoverWidth = 84;
constexpr int kCoverHeight = 126;

struct LinkKind {
    std::string_view value;
    const char* label;
};
constexpr std::array<LinkKind, 5> kLinkKinds{{
    {"website", "Website"},
    {"newsletter", "Newsletter"},
    {"social", "Social"},
    {"book", "Book"},
    {"other", "Other"},
}};

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A card of this page: glass of radius 14, 20 inside, the given spacing between its rows.
design::GlassSurface* card(int spacing, QVBoxLayout*& layout, QWidget* parent) {
    auto* surface = new design::GlassSurface(14, std::nullopt, parent);
    layout = new QVBoxLayout(surface);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(spacing);
    return surface;
}

// A value over its label; `value` receives the value's label for later updates.
QWidget* metricBlock(const QString& label, QLabel*& value, QWidget* parent, const char* name) {
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    value = textLabel(QString(), TextStyle::headline, TextTone::primary, block, name);
    layout->addWidget(value);
    layout->addWidget(textLabel(label, TextStyle::caption2, TextTone::secondary, block));
    return block;
}

// A heading with an optional subtitle below it.
QWidget* sectionTitle(const QString& title, const std::optional<QString>& subtitle, QWidget* parent,
                      QLabel** subtitleLabel = nullptr) {
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(textLabel(title, TextStyle::headline, TextTone::primary, block));
    if (subtitle) {
        QLabel* label = textLabel(*subtitle, TextStyle::caption, TextTone::secondary, block);
        layout->addWidget(label);
        if (subtitleLabel) {
            *subtitleLabel = label;
        }
    }
    return block;
}

// A small plain icon button in the secondary colour.
QToolButton* iconButton(std::string_view symbol, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    design::setSymbol(*button, symbol, design::Theme::secondaryText, 14);
    button->setIconSize(QSize(14, 14));
    button->setCursor(Qt::PointingHandCursor);
    design::PlainText::setToolTip(*button, help);
    button->setAccessibleName(help);
    return button;
}

// The cover's remove control: a white disc with the cross cut out, showing black at 50 %.
QIcon removeIcon() {
    const int side = 18;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawEllipse(QRectF(2.5, 2.5, side - 5, side - 5));
    design::SymbolCatalogue::paint(painter, "xmark.circle.fill", QRectF(0, 0, side, side),
                                   Qt::white);
    painter.end();
    return QIcon(pixmap);
}

void setPlain(QLabel& label, const QString& value) {
    design::PlainText::setText(label, value);
}

}  // namespace

AuthorPageView::AuthorPageView(AppState& state, std::string username, bool isOwn, QWidget* parent)
    : QWidget(parent),
      state_(state),
      model_(new AuthorPageModel(state, std::move(username), isOwn, this)) {
    setObjectName(QStringLiteral("authorPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    speakAsPage(*scroll_, QStringLiteral("Profile"));
    outer->addWidget(scroll_);

    auto* content = new QWidget(scroll_);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(0);
    auto* columnWidget = new QWidget(content);
    columnWidget->setMaximumWidth(kColumnWidth);
    columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addWidget(columnWidget, 1);
    centring->addStretch(0);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    if (isOwn) {
        buildCardSlot(*column);
    }
    buildHeader(*column);
    buildRecentCard(*column);
    buildBooksCard(*column);
    buildPostsSection(*column);
    buildInsightsCard(*column);
    column->addStretch(1);
    design::setSeeThroughContent(*scroll_, content);

    connect(model_, &AuthorPageModel::changed, this, &AuthorPageView::render);
    if (isOwn) {
        connect(&state_, &AppState::dataVersionChanged, this, &AuthorPageView::refreshCardData);
        connect(&state_, &AppState::settingsChanged, this, &AuthorPageView::refreshCardData);
        connect(&state_, &AppState::myProfileChanged, this, &AuthorPageView::refreshCardData);
    }
    render();
}

AuthorPageView::~AuthorPageView() = default;

void AuthorPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        model_->load();
    }
}

void AuthorPageView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && shownLinks_) {
        // The row controls' icons are drawn in the palette's secondary colour.
        shownLinks_.reset();
        renderLinks();
        ReadingOrder::apply(*this);
    }
}

// --- Building ---

void AuthorPageView::buildCardSlot(QVBoxLayout& column) {
    // The live card with its footer over the bottom inset, one rounded shape together.
    const WriterCardData data = state_.writerCardData();
    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("writerCardSlot"));
    auto* layout = new QGridLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new card::WriterCardView(data, true, std::nullopt, kCardBottomInset, 14,
                                     state_.container().dateProvider(), slot);
    layout->addWidget(card_, 0, 0);
    footer_ =
        new card::WriterCardFooter(state_, data, std::make_shared<FileDialogPicker>(this), slot);
    layout->addWidget(footer_, 0, 0, Qt::AlignBottom);
    footer_->raise();
    column.addWidget(slot);
}

void AuthorPageView::refreshCardData() {
    if (card_ == nullptr) {
        return;
    }
    // In place: the card's effects keep their clock.
    const WriterCardData data = state_.writerCardData();
    card_->setData(data);
    footer_->setData(data);
}

void AuthorPageView::buildHeader(QVBoxLayout& column) {
    QVBoxLayout* layout = nullptr;
    auto* header = card(16, layout, this);
    header->setObjectName(QStringLiteral("authorHeader"));

    auto* top = new QHBoxLayout();
    top->setSpacing(16);
    avatar_ = new community::AvatarView(std::nullopt, text(model_->username()), 72, header);
    top->addWidget(avatar_, 0, Qt::AlignTop);

    auto* names = new QVBoxLayout();
    names->setSpacing(4);
    name_ = new QLabel(header);
    name_->setObjectName(QStringLiteral("authorName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setFont(design::systemFont(28, QFont::Bold));
    name_->setWordWrap(true);
    names->addWidget(name_);
    handle_ = textLabel(QString(), TextStyle::callout, TextTone::secondary, header, "authorHandle");
    names->addWidget(handle_);
    identity_ = new QWidget(header);
    auto* identityRow = new QHBoxLayout(identity_);
    identityRow->setContentsMargins(0, 0, 0, 0);
    identityRow->setSpacing(5);
    identitySymbol_ = new QLabel(identity_);
    identityRow->addWidget(identitySymbol_);
    identityTitle_ = new QLabel(identity_);
    identityTitle_->setObjectName(QStringLiteral("authorIdentity"));
    identityTitle_->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*identityTitle_, TextStyle::subheadline, design::Theme::gold());
    QFont medium = identityTitle_->font();
    medium.setWeight(QFont::Medium);
    identityTitle_->setFont(medium);
    identityRow->addWidget(identityTitle_);
    identityRow->addStretch(1);
    names->addWidget(identity_);
    dna_ = textLabel(QString(), TextStyle::caption, TextTone::secondary, header, "authorDNA");
    names->addWidget(dna_);
    names->addStretch(1);
    top->addLayout(names, 1);
    top->addSpacing(12);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    if (model_->isOwn()) {
        newPost_ = design::brandButton(QStringLiteral("New post"), true, header);
        newPost_->setObjectName(QStringLiteral("newPost"));
        connect(newPost_, &QAbstractButton::clicked, this, &AuthorPageView::openEditor);
        actions->addWidget(newPost_);
    } else {
        follow_ = design::brandButton(QStringLiteral("Follow"), true, header);
        follow_->setObjectName(QStringLiteral("follow"));
        connect(follow_, &QAbstractButton::clicked, model_, &AuthorPageModel::toggleFollow);
        actions->addWidget(follow_);
        cheer_ = design::brandButton(QStringLiteral("Cheer"), false, header);
        cheer_->setObjectName(QStringLiteral("cheer"));
        connect(cheer_, &QAbstractButton::clicked, model_, &AuthorPageModel::toggleCheer);
        actions->addWidget(cheer_);
    }
    top->addLayout(actions);
    top->setAlignment(actions, Qt::AlignTop);
    layout->addLayout(top);

    bio_ = textLabel(QString(), TextStyle::callout, TextTone::primary, header, "authorBio");
    bio_->setWordWrap(true);
    layout->addWidget(bio_);

    counts_ = new QWidget(header);
    counts_->setObjectName(QStringLiteral("authorCounts"));
    auto* countsRow = new QHBoxLayout(counts_);
    countsRow->setContentsMargins(0, 0, 0, 0);
    countsRow->setSpacing(22);
    countsRow->addWidget(
        metricBlock(QStringLiteral("followers"), followers_, counts_, "followers"));
    countsRow->addWidget(
        metricBlock(QStringLiteral("following"), following_, counts_, "following"));
    countsRow->addWidget(metricBlock(QStringLiteral("cheers"), cheers_, counts_, "cheers"));
    countsRow->addStretch(1);
    layout->addWidget(counts_);

    buildLinksSection(*layout);
    column.addWidget(header);
}

void AuthorPageView::buildLinksSection(QVBoxLayout& header) {
    linksSection_ = new QWidget(this);
    linksSection_->setObjectName(QStringLiteral("authorLinks"));
    // Heard as Tab comes into it, before its rows' buttons or the link editor's fields.
    speakAsCard(*linksSection_, QStringLiteral("Links"));
    auto* layout = new QVBoxLayout(linksSection_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* heading =
        textLabel(QStringLiteral("Links"), TextStyle::caption, TextTone::secondary, linksSection_);
    QFont semibold = heading->font();
    semibold.setWeight(QFont::DemiBold);
    heading->setFont(semibold);
    layout->addWidget(heading);
    linkRows_ = new QVBoxLayout();
    linkRows_->setSpacing(6);
    layout->addLayout(linkRows_);

    linkMessage_ = textLabel(QString(), TextStyle::caption, design::Theme::errorRed(),
                             linksSection_, "linkMessage");
    if (model_->isOwn()) {
        auto* editor = new QHBoxLayout();
        editor->setSpacing(8);
        linkLabel_ = new QLineEdit(linksSection_);
        linkLabel_->setObjectName(QStringLiteral("linkLabel"));
        linkLabel_->setPlaceholderText(QStringLiteral("Label"));
        // The link editor's fields have no labels beside them: a screen reader hears what
        // each one holds.
        linkLabel_->setAccessibleName(QStringLiteral("Link label"));
        design::GlassSurface* labelField = design::glassField(linkLabel_, linksSection_);
        labelField->setFixedWidth(120);
        editor->addWidget(labelField);
        linkURL_ = new QLineEdit(linksSection_);
        linkURL_->setObjectName(QStringLiteral("linkURL"));
        linkURL_->setPlaceholderText(QStringLiteral("https://…"));
        linkURL_->setAccessibleName(QStringLiteral("Link address"));
        editor->addWidget(design::glassField(linkURL_, linksSection_), 1);
        linkKind_ = new QComboBox(linksSection_);
        linkKind_->setObjectName(QStringLiteral("linkKind"));
        linkKind_->setAccessibleName(QStringLiteral("Link kind"));
        for (const LinkKind& kind : kLinkKinds) {
            linkKind_->addItem(
                QString::fromLatin1(kind.label),
                QString::fromLatin1(kind.value.data(), static_cast<qsizetype>(kind.value.size())));
        }
        design::GlassSurface* picker = design::glassPicker(linkKind_, linksSection_);
        design::GlassLabeled::tieUnseen(*linkKind_, linkKind_->accessibleName());
        picker->setFixedWidth(120);
        editor->addWidget(picker);
        linkSubmit_ = design::brandButton(QStringLiteral("Add"), false, linksSection_);
        linkSubmit_->setObjectName(QStringLiteral("linkSubmit"));
        editor->addWidget(linkSubmit_);
        linkCancel_ = design::brandButton(QStringLiteral("Cancel"), false, linksSection_);
        linkCancel_->setObjectName(QStringLiteral("linkCancel"));
        editor->addWidget(linkCancel_);
        layout->addLayout(editor);

        connect(linkLabel_, &QLineEdit::textEdited, model_, &AuthorPageModel::setNewLinkLabel);
        connect(linkURL_, &QLineEdit::textEdited, model_, &AuthorPageModel::setNewLinkURL);
        connect(linkKind_, &QComboBox::activated, this, [this](int index) {
            model_->setNewLinkKind(linkKind_->itemData(index).toString().toStdString());
        });
        connect(linkSubmit_, &QAbstractButton::clicked, model_, &AuthorPageModel::submitLink);
        connect(linkCancel_, &QAbstractButton::clicked, model_, &AuthorPageModel::cancelEditing);
    }
    layout->addWidget(linkMessage_);
    header.addWidget(linksSection_);
}

void AuthorPageView::buildRecentCard(QVBoxLayout& column) {
    QVBoxLayout* layout = nullptr;
    auto* recent = card(12, layout, this);
    recent->setObjectName(QStringLiteral("recentCard"));
    layout->addWidget(
        sectionTitle(QStringLiteral("Recent activity"), QString(), recent, &recentSubtitle_));
    auto* metrics = new QHBoxLayout();
    metrics->setSpacing(26);
    metrics->addWidget(metricBlock(QStringLiteral("words this week"), week_, recent, "recentWeek"));
    metrics->addWidget(metricBlock(QStringLiteral("this month"), month_, recent, "recentMonth"));
    metrics->addWidget(
        metricBlock(QStringLiteral("active days"), activeDays_, recent, "recentDays"));
    metrics->addStretch(1);
    layout->addLayout(metrics);
    recentBars_ = new community::RecentActivityBars({}, recent);
    layout->addWidget(recentBars_);
    recentCard_ = recent;
    column.addWidget(recent);
}

void AuthorPageView::buildBooksCard(QVBoxLayout& column) {
    QVBoxLayout* layout = nullptr;
    auto* books = card(12, layout, this);
    books->setObjectName(QStringLiteral("booksCard"));
    // Heard as Tab comes into it, before its covers' Remove or the book field.
    speakAsCard(*books, QStringLiteral("Books"));
    layout->addWidget(sectionTitle(
        QStringLiteral("Books"),
        model_->isOwn() ? std::optional(QStringLiteral("Add by ISBN or a book/store URL"))
                        : std::nullopt,
        books));

    bookStrip_ = new QScrollArea(books);
    bookStrip_->setFrameShape(QFrame::NoFrame);
    bookStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bookStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bookStrip_->setWidgetResizable(true);
    auto* strip = new QWidget(bookStrip_);
    bookTiles_ = new QHBoxLayout(strip);
    bookTiles_->setContentsMargins(0, 0, 0, 0);
    bookTiles_->setSpacing(14);
    bookTiles_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The card's glass shows through the strip.
    design::setSeeThroughContent(*bookStrip_, strip);
    layout->addWidget(bookStrip_);
    noBooks_ = textLabel(QStringLiteral("No books yet."), TextStyle::callout, TextTone::secondary,
                         books, "noBooks");
    layout->addWidget(noBooks_);

    bookMessage_ =
        textLabel(QString(), TextStyle::caption, design::Theme::errorRed(), books, "bookMessage");
    if (model_->isOwn()) {
        auto* input = new QHBoxLayout();
        input->setSpacing(8);
        bookField_ = new QLineEdit(books);
        bookField_->setObjectName(QStringLiteral("bookSource"));
        bookField_->setPlaceholderText(QStringLiteral("ISBN or book URL"));
        bookField_->setAccessibleName(bookField_->placeholderText());
        input->addWidget(design::glassField(bookField_, books), 1);
        bookAdd_ = design::brandButton(QStringLiteral("Add"), false, books);
        bookAdd_->setObjectName(QStringLiteral("bookAdd"));
        bookAdd_->setAccessibleName(QStringLiteral("Add book"));
        input->addWidget(bookAdd_);
        layout->addLayout(input);
        connect(bookField_, &QLineEdit::textEdited, model_, &AuthorPageModel::setNewBookSource);
        connect(bookAdd_, &QAbstractButton::clicked, model_, &AuthorPageModel::addBook);
    }
    layout->addWidget(bookMessage_);
    booksCard_ = books;
    column.addWidget(books);
}

void AuthorPageView::buildPostsSection(QVBoxLayout& column) {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("postsSection"));
    // Heard as Tab comes into it, before Write or the first post.
    speakAsCard(*section, QStringLiteral("Posts"));
    postsLayout_ = new QVBoxLayout(section);
    postsLayout_->setContentsMargins(0, 0, 0, 0);
    postsLayout_->setSpacing(12);
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(
        textLabel(QStringLiteral("Posts"), TextStyle::headline, TextTone::primary, section));
    titleRow->addStretch(1);
    if (model_->isOwn()) {
        auto* write = design::brandButton(QStringLiteral("Write"), false, section);
        write->setObjectName(QStringLiteral("write"));
        // "Write" alone does not say what it writes.
        write->setAccessibleName(QStringLiteral("Write a post"));
        connect(write, &QAbstractButton::clicked, this, &AuthorPageView::openEditor);
        titleRow->addWidget(write);
    }
    postsLayout_->addLayout(titleRow);

    postsList_ = new QWidget(section);
    postsList_->setObjectName(QStringLiteral("postsList"));
    auto* list = new QVBoxLayout(postsList_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    postsLayout_->addWidget(postsList_);

    QVBoxLayout* emptyLayout = nullptr;
    auto* empty = card(0, emptyLayout, section);
    empty->setObjectName(QStringLiteral("noPosts"));
    emptyLayout->addWidget(textLabel(model_->isOwn() ? QStringLiteral("You haven't posted yet.")
                                                     : QStringLiteral("No posts yet."),
                                     TextStyle::callout, TextTone::secondary, empty));
    noPosts_ = empty;
    postsLayout_->addWidget(empty);
    column.addWidget(section);
}

void AuthorPageView::buildInsightsCard(QVBoxLayout& column) {
    QVBoxLayout* layout = nullptr;
    auto* insights = card(8, layout, this);
    insights->setObjectName(QStringLiteral("insightsCard"));
    layout->addWidget(sectionTitle(QStringLiteral("Insights"),
                                   QStringLiteral("Anonymous, aggregate only"), insights));
    auto* metrics = new QHBoxLayout();
    metrics->setSpacing(26);
    metrics->addWidget(metricBlock(QStringLiteral("views"), totalViews_, insights, "totalViews"));
    metrics->addWidget(
        metricBlock(QStringLiteral("last 30 days"), viewsLast30_, insights, "viewsLast30"));
    metrics->addStretch(1);
    layout->addLayout(metrics);
    topLinks_ = new QVBoxLayout();
    topLinks_->setSpacing(2);
    layout->addLayout(topLinks_);
    insightsCard_ = insights;
    insights->setVisible(false);
    column.addWidget(insights);
}

// --- Rendering ---

void AuthorPageView::render() {
    renderHeader();
    renderLinks();
    renderRecent();
    renderBooks();
    renderPosts();
    renderInsights();
    // The links, books and posts are built anew after the controls around them: Tab reads
    // the page as it stands.
    ReadingOrder::apply(*this);
}

void AuthorPageView::renderHeader() {
    const AuthorPageModel::Header header = model_->header();
    const QString displayName = text(model_->displayName());
    avatar_->setUrl(header.avatarURL);
    avatar_->setName(displayName);
    setPlain(*name_, displayName);
    handle_->setVisible(header.username.has_value());
    setPlain(*handle_, header.username ? QStringLiteral("@") + text(*header.username) : QString());

    const auto& identity = header.identity;
    const bool hasTitle = identity && identity->title;
    identity_->setVisible(hasTitle);
    if (hasTitle) {
        // Only symbols of the catalogue are drawn; anything else the service sends is the flame.
        const std::string_view symbol =
            identity->symbol && design::SymbolCatalogue::contains(*identity->symbol)
                ? std::string_view(*identity->symbol)
                : design::SymbolCatalogue::flameFill;
        identitySymbol_->setPixmap(
            design::SymbolCatalogue::icon(symbol, design::Theme::gold(), 14).pixmap(14, 14));
        setPlain(*identityTitle_, text(*identity->title));
    }
    const bool hasDNA = identity && identity->dnaName;
    dna_->setVisible(hasDNA);
    setPlain(*dna_, hasDNA ? QStringLiteral("DNA \u00B7 ") + text(*identity->dnaName) : QString());

    bio_->setVisible(header.bio && !header.bio->empty());
    setPlain(*bio_, header.bio ? text(*header.bio) : QString());

    const auto& profile = model_->profile();
    counts_->setVisible(profile.has_value());
    if (profile) {
        setPlain(*followers_, plainInteger(profile->followers));
        setPlain(*following_, plainInteger(profile->following));
        setPlain(*cheers_, plainInteger(profile->cheers));
    }

    if (follow_ && cheer_) {
        const bool offers = model_->offersActions();
        follow_->setVisible(offers);
        cheer_->setVisible(offers);
        if (offers) {
            const bool following = profile->viewerFollowing;
            design::PlainText::setText(
                *follow_, following ? QStringLiteral("Unfollow") : QStringLiteral("Follow"));
            follow_->setProminent(!following);
            design::PlainText::setText(*cheer_, profile->viewerCheered ? QStringLiteral("Cheered")
                                                                       : QStringLiteral("Cheer"));
        }
    }
}

void AuthorPageView::renderLinks() {
    std::vector<AuthorLink> links = model_->displayedLinks();
    linksSection_->setVisible(model_->isOwn() || !links.empty());
    if (!shownLinks_ || *shownLinks_ != links) {
        views::clearLayout(*linkRows_);
        for (std::size_t index = 0; index < links.size(); ++index) {
            const AuthorLink& link = links[index];
            auto* row = new QHBoxLayout();
            row->setSpacing(8);
            auto* button = new AuthorLinkButton(link, linksSection_);
            connect(button, &QAbstractButton::clicked, model_,
                    [this, link] { model_->openLink(link); });
            row->addWidget(button, model_->isOwn() ? 0 : 1);
            if (model_->isOwn()) {
                row->addStretch(1);
                QToolButton* up =
                    iconButton("chevron.up", QStringLiteral("Move up"), linksSection_);
                up->setObjectName(QStringLiteral("linkUp"));
                up->setEnabled(index > 0);
                connect(up, &QToolButton::clicked, model_,
                        [this, link] { model_->moveLink(link, -1); });
                QToolButton* down =
                    iconButton("chevron.down", QStringLiteral("Move down"), linksSection_);
                down->setObjectName(QStringLiteral("linkDown"));
                down->setEnabled(index + 1 < links.size());
                connect(down, &QToolButton::clicked, model_,
                        [this, link] { model_->moveLink(link, 1); });
                QToolButton* edit =
                    iconButton("pencil", QStringLiteral("Edit link"), linksSection_);
                edit->setObjectName(QStringLiteral("linkEdit"));
                connect(edit, &QToolButton::clicked, model_,
                        [this, link] { model_->startEditing(link); });
                QToolButton* remove =
                    iconButton("minus.circle", QStringLiteral("Remove link"), linksSection_);
                remove->setObjectName(QStringLiteral("linkRemove"));
                connect(remove, &QToolButton::clicked, model_,
                        [this, link] { model_->removeLink(link); });
                // Every row has these: each names the link it acts on, after the words of its
                // tooltip, which a screen reader then does not read again.
                const QString named = QLatin1Char(' ') + text(link.label);
                for (QToolButton* control : {up, down, edit, remove}) {
                    control->setAccessibleName(control->accessibleName() + named);
                    row->addWidget(control);
                }
            }
            linkRows_->addLayout(row);
        }
        shownLinks_ = std::move(links);
    }

    const auto& message = model_->linkMessage();
    linkMessage_->setVisible(model_->isOwn() && message.has_value());
    setPlain(*linkMessage_, message ? text(*message) : QString());
    if (!model_->isOwn()) {
        return;
    }
    // Fields follow the model only where it changed them (reset, edit): typing stays as is.
    if (linkLabel_->text() != model_->newLinkLabel()) {
        linkLabel_->setText(model_->newLinkLabel());
    }
    if (linkURL_->text() != model_->newLinkURL()) {
        linkURL_->setText(model_->newLinkURL());
    }
    const QString kind = text(model_->newLinkKind());
    int index = linkKind_->findData(kind);
    // A stored kind outside the five shows as itself, so saving keeps it unchanged.
    for (int extra = linkKind_->count() - 1; extra >= static_cast<int>(kLinkKinds.size());
         --extra) {
        if (extra != index) {
            linkKind_->removeItem(extra);
        }
    }
    index = linkKind_->findData(kind);
    if (index < 0) {
        linkKind_->addItem(kind, kind);
        index = linkKind_->count() - 1;
    }
    linkKind_->setCurrentIndex(index);
    const bool editing = model_->editingLink().has_value();
    design::PlainText::setText(*linkSubmit_,
                               editing ? QStringLiteral("Save") : QStringLiteral("Add"));
    // The page has two "Add" buttons: a screen reader hears what each one adds.
    linkSubmit_->setAccessibleName(editing ? QStringLiteral("Save link")
                                           : QStringLiteral("Add link"));
    linkSubmit_->setEnabled(model_->linkValid());
    linkCancel_->setVisible(editing);
}

void AuthorPageView::renderRecent() {
    const bool shows = model_->showsRecent();
    recentCard_->setVisible(shows);
    if (!shows) {
        return;
    }
    const RecentActivity& recent = *model_->profile()->recent;
    setPlain(*recentSubtitle_, text(AuthorPageModel::recentSubtitle(recent.days)));
    setPlain(*week_, design::Format::int_(recent.weekNetWords));
    setPlain(*month_, design::Format::int_(recent.monthNetWords));
    setPlain(*activeDays_, plainInteger(recent.activeDays));
    recentBars_->setSeries(recent.series);
    recentBars_->setVisible(!recent.series.empty());
}

QWidget* AuthorPageView::makeBookTile(const BookLink& book) {
    auto* tile = new QWidget(bookStrip_->widget());
    tile->setObjectName(QStringLiteral("bookTile"));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* cover =
        new community::RemoteCoverImage(state_, book.coverPath, kCoverWidth, kCoverHeight, tile);
    layout->addWidget(cover);
    if (model_->isOwn()) {
        auto* remove = new QToolButton(cover);
        remove->setObjectName(QStringLiteral("bookRemove"));
        remove->setAutoRaise(true);
        remove->setIcon(removeIcon());
        remove->setIconSize(QSize(18, 18));
        remove->setCursor(Qt::PointingHandCursor);
        // Every cover has one: its name says which book it removes.
        remove->setAccessibleName(QStringLiteral("Remove book ") + text(book.title));
        remove->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        remove->setFixedSize(20, 20);
        remove->move(kCoverWidth - 20 - 4, 4);
        connect(remove, &QToolButton::clicked, model_, [this, book] { model_->removeBook(book); });
    }
    QLabel* title =
        textLabel(text(book.title), TextStyle::caption, TextTone::primary, tile, "bookTitle");
    QFont medium = title->font();
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    title->setWordWrap(true);
    title->setFixedWidth(kCoverWidth);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines at most: the label's height stops after the second.
    title->setMaximumHeight(QFontMetrics(medium).lineSpacing() * 2);
    layout->addWidget(title);
    if (book.author) {
        QLabel* author =
            textLabel(QString(), TextStyle::caption2, TextTone::secondary, tile, "bookAuthor");
        author->setFixedWidth(kCoverWidth);
        setPlain(*author, QFontMetrics(author->font())
                              .elidedText(text(*book.author), Qt::ElideRight, kCoverWidth));
        layout->addWidget(author);
    }
    layout->addStretch(1);
    return tile;
}

void AuthorPageView::renderBooks() {
    const std::vector<BookLink>& books = model_->displayedBooks();
    if (!shownBooks_ || *shownBooks_ != books) {
        while (QLayoutItem* item = bookTiles_->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        int height = 0;
        for (const BookLink& book : books) {
            QWidget* tile = makeBookTile(book);
            bookTiles_->addWidget(tile, 0, Qt::AlignTop);
            height = std::max(height, tile->sizeHint().height());
        }
        bookStrip_->setFixedHeight(height);
        shownBooks_ = books;
    }
    bookStrip_->setVisible(!books.empty());
    noBooks_->setVisible(books.empty());

    const auto& message = model_->bookMessage();
    bookMessage_->setVisible(model_->isOwn() && message.has_value());
    setPlain(*bookMessage_, message ? text(*message) : QString());
    if (bookField_) {
        if (bookField_->text() != model_->newBookSource()) {
            bookField_->setText(model_->newBookSource());
        }
        bookAdd_->setEnabled(model_->bookSourceValid());
    }
}

QWidget* AuthorPageView::makePostCard(const Post& post, bool deletable) {
    // The whole page is one writer's: no author line on the cards.
    std::function<void()> onDelete;
    if (deletable) {
        onDelete = [this, post] { requestDelete(post); };
    }
    return new PostCard(
        state_, post, false, [this, post] { openReader(post); }, std::move(onDelete), postsList_);
}

void AuthorPageView::renderPosts() {
    const std::vector<Post>& posts = model_->posts();
    if (!shownPosts_ || *shownPosts_ != posts) {
        views::clearLayout(*postsList_->layout());
        for (const Post& post : posts) {
            postsList_->layout()->addWidget(
                makePostCard(post, model_->isOwn() || post.viewerCanEdit));
        }
        shownPosts_ = posts;
    }
    postsList_->setVisible(!posts.empty());
    noPosts_->setVisible(posts.empty());
}

void AuthorPageView::renderInsights() {
    const bool shows = model_->showsInsights();
    insightsCard_->setVisible(shows);
    if (!shows) {
        return;
    }
    const ProfileAnalytics& analytics = *state_.analytics();
    setPlain(*totalViews_, plainInteger(analytics.totalViews));
    setPlain(*viewsLast30_, plainInteger(analytics.viewsLast30));
    views::clearLayout(*topLinks_);
    for (const ProfileAnalytics::TopLink& link : analytics.topLinks) {
        topLinks_->addWidget(textLabel(text(AuthorPageModel::topLinkLine(link.label, link.clicks)),
                                       TextStyle::caption, TextTone::secondary, insightsCard_,
                                       "topLink"));
    }
}

// --- Dialogs and sheets ---

void AuthorPageView::requestDelete(const Post& post) {
    if (!deleteDialog_.isNull()) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("deletePostConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_WindowPropagation);  // the covered window's scheme
    box->setWindowTitle(QStringLiteral("Delete this post?"));
    box->setIcon(QMessageBox::NoIcon);
    design::PlainText::setMessage(*box, QStringLiteral("Delete this post?"),
                                  text(AuthorPageModel::deleteMessage(post)));
    QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    connect(box, &QMessageBox::finished, this, [this, box, remove, post] {
        if (box->clickedButton() == remove) {
            model_->deletePost(post);
        }
    });
    deleteDialog_ = box;
    box->open();
}

void AuthorPageView::openReader(const Post& post) {
    // A like or a comment changes the counts on the cards.
    auto* reader = new PostReaderView(
        state_, post,
        [page = QPointer<AuthorPageView>(this)] {
            if (!page.isNull()) {
                page->model_->loadPosts();
            }
        },
        this);
    reader->setAttribute(Qt::WA_DeleteOnClose);
    reader->open();
}

void AuthorPageView::openEditor() {
    // However the editor closes, the list is read again: a published post joins it.
    design::BrandedSheet* sheet = PostEditorView::present(state_, this);
    connect(sheet, &QDialog::finished, model_, &AuthorPageModel::loadPosts);
}

}  // namespace lexmoor::app::screens
