#include "screens/community/LeaderboardCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "community/AvatarView.h"
#include "community/WebURL.h"
#include "design/FormControls.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/LeaderboardPieces.h"
#include "screens/community/PlainRowButton.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

namespace {

QLabel* mediumLabel(const QString& text, design::TextStyle style, QWidget* parent,
                    const char* name) {
    QLabel* label = textLabel(text, style, design::TextTone::primary, parent, name);
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

}  // namespace

LeaderboardCard::LeaderboardCard(AppState& state, QWidget* parent)
    : design::GlassSurface(14, std::nullopt, parent),
      state_(state),
      online_(new LeaderboardModel(state, this)) {
    setObjectName(QStringLiteral("leaderboardsCard"));
    const QString title = QStringLiteral("Leaderboards");
    // Heard as Tab comes into it, before its Board picker.
    speakAsCard(*this, title);
    opener_ = [this](const RemoteLeaderboardEntry& entry, CommunityBoard,
                     std::optional<std::int64_t>) { state_.openProfile(entry.username); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new design::SectionHeader(
        title, QStringLiteral("Placements update as you finish sessions"), this));

    onlineBox_ = new QWidget(this);
    onlineBox_->setObjectName(QStringLiteral("onlineBoards"));
    auto* online = new QVBoxLayout(onlineBox_);
    online->setContentsMargins(0, 0, 0, 0);
    online->setSpacing(12);
    auto* controls = new QHBoxLayout;
    picker_ = new QComboBox(onlineBox_);
    picker_->setObjectName(QStringLiteral("onlineBoardPicker"));
    picker_->setAccessibleName(QStringLiteral("Board"));
    for (const auto& entry : EnumTable<CommunityBoard>::entries) {
        picker_->addItem(
            QString::fromUtf8(entry.display.data(), static_cast<qsizetype>(entry.display.size())),
            static_cast<int>(entry.value));
    }
    picker_->setFixedWidth(240);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        online_->setBoard(static_cast<CommunityBoard>(picker_->itemData(index).toInt()));
    });
    controls->addWidget(design::glassPicker(picker_, onlineBox_));
    // Its card says what it picks; a screen reader hears that from the label tied to it.
    design::GlassLabeled::tieUnseen(*picker_, picker_->accessibleName());
    controls->addStretch();
    friendsOnly_ = new design::GlassToggle(QStringLiteral("Friends only"), onlineBox_);
    friendsOnly_->setObjectName(QStringLiteral("friendsOnly"));
    friendsOnly_->setChecked(state_.friendsOnlyLeaderboard());
    connect(friendsOnly_, &design::GlassToggle::toggled, this,
            [this](bool checked) { state_.setFriendsOnlyLeaderboard(checked); });
    controls->addWidget(friendsOnly_);
    online->addLayout(controls);
    auto* bodyBox = new QWidget(onlineBox_);
    onlineBody_ = new QVBoxLayout(bodyBox);
    onlineBody_->setContentsMargins(0, 0, 0, 0);
    onlineBody_->setSpacing(12);
    online->addWidget(bodyBox);
    column->addWidget(onlineBox_);

    local_ = new LocalBoardView(state, this);
    column->addWidget(local_);
    // Height beyond the content stays below it, so the header and the picker keep their size.
    column->addStretch(1);
    connect(&local_->model(), &LocalBoardModel::localCommunityChanged, this,
            &LeaderboardCard::localCommunityChanged);

    connect(online_, &LeaderboardModel::changed, this, &LeaderboardCard::renderOnline);
    connect(&state_, &AppState::friendsOnlyLeaderboardChanged, this, [this] {
        friendsOnly_->setChecked(state_.friendsOnlyLeaderboard());
        renderOnline();
    });
    connect(&state_, &AppState::followingUsernamesChanged, this, &LeaderboardCard::renderOnline);
    connect(&state_, &AppState::accountStateChanged, this, &LeaderboardCard::followAccount);
    followAccount();
    renderOnline();
}

void LeaderboardCard::setProfileOpener(ProfileOpener opener) {
    opener_ = std::move(opener);
}

QList<QAbstractButton*> LeaderboardCard::onlineRows() const {
    QList<QAbstractButton*> rows;
    for (auto* row : onlineBox_->findChildren<PlainRowButton*>(QStringLiteral("onlineRow"))) {
        if (row->isVisibleTo(onlineBox_)) {
            rows.append(row);
        }
    }
    return rows;
}

void LeaderboardCard::reload() {
    local_->model().requestLoad();
}

void LeaderboardCard::showEvent(QShowEvent* event) {
    design::GlassSurface::showEvent(event);
    // Each appearance loads the board again; a window coming back from the desktop does not.
    if (!event->spontaneous()) {
        online_->load();
    }
}

void LeaderboardCard::followAccount() {
    const bool signedIn = state_.accountState().isSignedIn();
    onlineBox_->setVisible(signedIn);
    local_->setVisible(!signedIn);
}

void LeaderboardCard::renderOnline() {
    views::clearLayout(*onlineBody_);
    QWidget* box = onlineBody_->parentWidget();
    if (online_->isLoading()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* spinner = new QProgressBar(box);
        spinner->setObjectName(QStringLiteral("spinner"));
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(16, 16);
        line->addWidget(spinner);
        line->addWidget(textLabel(QString::fromUtf8(kLoading), design::TextStyle::body,
                                  design::TextTone::secondary, box, "loading"));
        line->addStretch();
        onlineBody_->addLayout(line);
        return;
    }
    if (online_->error()) {
        onlineBody_->addWidget(textLabel(*online_->error(), design::TextStyle::callout,
                                         design::TextTone::secondary, box, "error"));
        return;
    }
    const auto visible = online_->visibleEntries();
    if (visible.empty()) {
        onlineBody_->addWidget(
            textLabel(QString::fromUtf8(state_.friendsOnlyLeaderboard() ? kNoFriends : kNoOne),
                      design::TextStyle::body, design::TextTone::secondary, box, "emptyText"));
        return;
    }
    if (online_->rank() && online_->value()) {
        auto* standing = new QHBoxLayout;
        standing->setSpacing(6);
        auto* symbol = new QLabel(box);
        symbol->setPixmap(
            design::SymbolCatalogue::icon("person.fill.checkmark", design::Theme::accent(), 14)
                .pixmap(14, 14));
        standing->addWidget(symbol);
        QLabel* text =
            textLabel(QStringLiteral("You're #") + plainInteger(*online_->rank()) +
                          QStringLiteral(" with ") + online_->formatted(*online_->value()),
                      design::TextStyle::callout, design::Theme::accent(), box, "standing");
        QFont font = text->font();
        font.setWeight(QFont::Medium);
        text->setFont(font);
        standing->addWidget(text);
        standing->addStretch();
        onlineBody_->addLayout(standing);
    } else if (!online_->eligible()) {
        onlineBody_->addWidget(textLabel(QString::fromUtf8(kNotListed), design::TextStyle::caption,
                                         design::TextTone::secondary, box, "standing"));
    }
    auto* listBox = new QWidget(box);
    auto* list = new QVBoxLayout(listBox);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    const std::string lastID = visible.back().id();
    for (const RemoteLeaderboardEntry& entry : visible) {
        list->addWidget(onlineRow(entry, listBox));
        if (entry.id() != lastID) {
            list->addWidget(divider(listBox));
        }
    }
    onlineBody_->addWidget(listBox);
}

QWidget* LeaderboardCard::onlineRow(const RemoteLeaderboardEntry& entry, QWidget* parent) {
    auto* button = new PlainRowButton(parent);
    button->setObjectName(QStringLiteral("onlineRow"));
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    line->addWidget(rankLabel(entry.rank, button));
    std::optional<std::string> avatar;
    if (entry.avatarURL && webURL(*entry.avatarURL)) {
        avatar = entry.avatarURL;
    }
    line->addWidget(
        new community::AvatarView(avatar, QString::fromStdString(entry.displayName), 32, button));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(mediumLabel(QString::fromStdString(entry.displayName),
                                    design::TextStyle::subheadline, button, "name"));
    if (online_->rank() && *online_->rank() == entry.rank) {
        nameLine->addWidget(new CapsuleBadge(CapsuleBadge::Kind::you, button));
    }
    nameLine->addStretch();
    texts->addLayout(nameLine);
    if (entry.writerTitle) {
        QLabel* title =
            textLabel(QString::fromStdString(*entry.writerTitle), design::TextStyle::caption2,
                      design::Theme::gold(), button, "title");
        QFont font = title->font();
        font.setWeight(QFont::Medium);
        title->setFont(font);
        texts->addWidget(title);
    }
    texts->addWidget(textLabel(online_->formatted(entry.value), design::TextStyle::caption,
                               design::TextTone::secondary, button, "value"));
    line->addLayout(texts, 1);
    for (QWidget* child : button->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Without a username there is no profile to open: the row is listed but disabled, with the
    // default pointer.
    const bool opens = entry.username.has_value();
    button->setEnabled(opens);
    if (opens) {
        connect(button, &QAbstractButton::clicked, this, [this, entry] {
            if (opener_) {
                opener_(entry, online_->board(), online_->value());
            }
        });
    }
    return button;
}

}  // namespace lexmoor::app::screens
