#include "screens/community/CommunityView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/ReadingOrder.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/ChallengesCard.h"
#include "screens/community/CommunityData.h"
#include "screens/community/CommunityModel.h"
#include "screens/community/DuoCard.h"
#include "screens/community/LeaderboardSlots.h"
#include "screens/community/NotificationsView.h"
#include "screens/community/TogetherCard.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

QWidget* emptySlot(const char* name, QWidget* parent) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    // Hidden while empty, so the column keeps no gap for it.
    slot->hide();
    return slot;
}

design::GlassSurface* card(const char* name, QWidget* parent) {
    auto* surface = new design::GlassSurface(14, std::nullopt, parent);
    surface->setObjectName(QString::fromLatin1(name));
    return surface;
}

QVBoxLayout* cardColumn(QWidget& surface, int spacing) {
    auto* layout = new QVBoxLayout(&surface);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

CommunityView::CommunityView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Community"), parent),
      model_(new CommunityModel(state, this)),
      bell_(new QToolButton()),
      page_(new QVBoxLayout()) {
    setObjectName(QStringLiteral("communityView"));
    attach(*model_);

    bell_->setObjectName(QStringLiteral("notificationsBell"));
    bell_->setText(QStringLiteral("Notifications"));
    bell_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bell_->setAutoRaise(true);
    connect(bell_, &QToolButton::clicked, model_, &CommunityModel::pressBell);

    // The column: at most 820 px, at the leading edge.
    auto* pageWidget = new QWidget(this);
    pageWidget->setObjectName(QStringLiteral("communityColumn"));
    pageWidget->setMaximumWidth(kColumnWidth);
    pageWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pageWidget->setLayout(page_);
    page_->setContentsMargins(0, 0, 0, 0);
    page_->setSpacing(20);
    auto* leading = new QHBoxLayout();
    leading->setContentsMargins(0, 0, 0, 0);
    leading->addWidget(pageWidget, 1);
    leading->addStretch(0);
    column().addLayout(leading);
    column().addStretch(1);

    page_->addWidget(new design::BrandHeader(QStringLiteral("Community"),
                                             QStringLiteral("Leaderboards and writers you follow"),
                                             "person.3.fill", pageWidget));
    together_ = new TogetherCard(pageWidget);
    page_->addWidget(together_);
    sharing_ = card("sharingCard", pageWidget);
    // Heard as Tab comes into it, before Enable sharing or Stop sharing.
    speakAsCard(*sharing_, QStringLiteral("Share your progress"));
    page_->addWidget(sharing_);
    leaderboardsSlot_ = emptySlot("leaderboardsSlot", pageWidget);
    page_->addWidget(leaderboardsSlot_);
    // The challenges and duo cards go here while signed in (followAccount).
    followingSlot_ = emptySlot("followingSlot", pageWidget);
    page_->addWidget(followingSlot_);
    fillCommunitySlots(*this);

    connect(&state, &AppState::globalGoalChanged, this, &CommunityView::renderTogether);
    connect(&state, &AppState::settingsChanged, this, &CommunityView::renderSharing);
    connect(&state, &AppState::accountStateChanged, this, &CommunityView::followAccount);
    // The cards build their rows again on these, and new rows join the window's chain at its
    // end: once every card has drawn, Tab reads the page as it stands.
    for (const auto rebuilt :
         {&AppState::settingsChanged, &AppState::accountStateChanged, &AppState::challengesChanged,
          &AppState::duosChanged, &AppState::followingUsernamesChanged,
          &AppState::friendsOnlyLeaderboardChanged, &AppState::localCommunityWritten}) {
        connect(
            &state, rebuilt, this, [this] { ReadingOrder::apply(*this); }, Qt::QueuedConnection);
    }
    connect(&state, &AppState::unreadNotificationsChanged, this, &CommunityView::followBell);
    connect(model_, &CommunityModel::showingNotificationsChanged, this,
            &CommunityView::followSheet);

    renderTogether();
    renderSharing();
    followAccount();
    followBell();
    ReadingOrder::apply(*this);
}

CommunityView::~CommunityView() {
    // The window's strip owns the bell once it took it; until then it is this view's.
    if (!bell_.isNull() && bell_->parent() == nullptr) {
        delete bell_;
    }
}

void CommunityView::showEvent(QShowEvent* event) {
    ScreenView::showEvent(event);
    // A window coming back from the task bar is no new appearance.
    if (!event->spontaneous()) {
        model_->appeared();
    }
}

void CommunityView::renderTogether() {
    together_->setGoal(model_->state().globalGoal());
}

void CommunityView::renderSharing() {
    if (sharing_->layout() == nullptr) {
        cardColumn(*sharing_, 10);
    }
    auto& layout = static_cast<QVBoxLayout&>(*sharing_->layout());
    views::clearLayout(layout);
    const UserSettings& settings = model_->state().settings();
    if (!settings.publishStatsEnabled) {
        layout.setSpacing(10);
        sharing_->setProperty("sharing", false);
        layout.addWidget(new design::SectionHeader(QStringLiteral("Share your progress"),
                                                   QStringLiteral("Off by default"), sharing_));
        QLabel* note = textLabel(
            QStringLiteral("Publish an aggregate snapshot of your stats to appear on leaderboards. "
                           "Only numbers are shared — never documents, project names, or text. "
                           "You can turn this off at any time."),
            TextStyle::callout, TextTone::secondary, sharing_, "sharingNote");
        note->setWordWrap(true);
        layout.addWidget(note);
        auto* enable = design::brandButton(QStringLiteral("Enable sharing"), true, sharing_);
        enable->setObjectName(QStringLiteral("enableSharing"));
        describeWith(*enable, *note);
        enable->setSymbol("person.badge.plus");
        connect(enable, &QAbstractButton::clicked, model_, &CommunityModel::enableSharing);
        layout.addWidget(enable, 0, Qt::AlignLeft);
        return;
    }

    sharing_->setProperty("sharing", true);
    auto* status = new QWidget(sharing_);
    status->setObjectName(QStringLiteral("sharingStatus"));
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const int size = design::pixelSize(TextStyle::title2);
    auto* seal = new QLabel(status);
    seal->setPixmap(
        design::SymbolCatalogue::icon("checkmark.seal.fill", design::Theme::accent(), size)
            .pixmap(size, size));
    row->addWidget(seal, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(textLabel(QStringLiteral("Sharing is on"), TextStyle::headline,
                               TextTone::primary, status, "sharingTitle"));
    // The stored name exactly as stored, spaces and all.
    const QString name = settings.communityDisplayName && !settings.communityDisplayName->empty()
                             ? QString::fromStdString(*settings.communityDisplayName)
                             : QStringLiteral("You");
    QLabel* detail = textLabel(QStringLiteral("Publishing as ") + name +
                                   QStringLiteral(" — updates automatically after each session."),
                               TextStyle::caption, TextTone::secondary, status, "sharingDetail");
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    auto* stop = design::brandButton(QStringLiteral("Stop sharing"), false, status);
    stop->setObjectName(QStringLiteral("stopSharing"));
    describeWith(*stop, *detail);
    connect(stop, &QAbstractButton::clicked, model_, &CommunityModel::stopSharing);
    row->addWidget(stop, 0, Qt::AlignVCenter);
    layout.addWidget(status);
}

void CommunityView::followAccount() {
    const bool signedIn = model_->isSignedIn();
    if (signedIn && challenges_.isNull()) {
        // In their places: after the leaderboards, before the followed writers.
        QWidget* column = leaderboardsSlot_->parentWidget();
        const int at = page_->indexOf(followingSlot_);
        challenges_ = new ChallengesCard(*model_, column);
        duo_ = new DuoCard(*model_, column);
        page_->insertWidget(at, challenges_);
        page_->insertWidget(at + 1, duo_);
    } else if (!signedIn && !challenges_.isNull()) {
        delete challenges_;
        delete duo_;
    }
}

void CommunityView::followBell() {
    if (bell_.isNull()) {
        return;
    }
    const bool unread = model_->state().unreadNotifications() > 0;
    const char* symbol = unread ? "bell.badge" : "bell";
    bell_->setProperty("symbol", QString::fromLatin1(symbol));
    bell_->setIcon(design::SymbolCatalogue::icon(symbol, design::Theme::accent()));
}

void CommunityView::followSheet() {
    if (!model_->showingNotifications()) {
        if (!sheet_.isNull()) {
            sheet_->close();
        }
        return;
    }
    if (!sheet_.isNull()) {
        return;
    }
    auto* sheet = new NotificationsView(model_->state(), this);
    sheet_ = sheet;
    // However it closes (Done, a row, the window's own means), nothing else runs.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        sheet->deleteLater();
        model_->setShowingNotifications(false);
    });
    sheet->open();
}

}  // namespace lexmoor::app::screens
