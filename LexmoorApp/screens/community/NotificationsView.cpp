#include "screens/community/NotificationsView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/FocusRing.h"
#include "design/PaletteFollowing.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/community/PlainRowButton.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

constexpr int kSymbolWidth = 20;

}  // namespace

NotificationsView::NotificationsView(AppState& state, QWidget* parent)
    : QDialog(parent), state_(&state), content_(new QVBoxLayout()) {
    setObjectName(QStringLiteral("notificationsSheet"));
    setWindowTitle(QStringLiteral("Notifications"));
    setWindowModality(Qt::WindowModal);
    // A window takes nothing from its parent by default: the sheet wears the scheme the writer
    // chose for the window it covers.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedSize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 14, 16, 14);
    QLabel* title = textLabel(QStringLiteral("Notifications"), TextStyle::title2, TextTone::primary,
                              this, "notificationsTitle");
    title->setFont(design::systemFont(design::pixelSize(TextStyle::title2), QFont::DemiBold));
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* done = design::brandButton(QStringLiteral("Done"), false, this);
    done->setObjectName(QStringLiteral("notificationsDone"));
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(done, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    layout->addWidget(divider(this, 0.12));

    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    layout->addLayout(content_, 1);

    connect(&state, &AppState::notificationsChanged, this, &NotificationsView::render);
    render();
}

NotificationsView::~NotificationsView() = default;

void NotificationsView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !state_.isNull()) {
        // Until the answer, the sheet shows what the state already held.
        state_->loadNotifications();
    }
}

void NotificationsView::render() {
    views::clearLayout(*content_);
    list_ = nullptr;
    if (state_.isNull()) {
        return;
    }
    const std::vector<AppNotification>& notifications = state_->notifications();
    if (notifications.empty()) {
        content_->addStretch(1);
        QLabel* empty = textLabel(QStringLiteral("You're all caught up."), TextStyle::body,
                                  TextTone::secondary, this, "notificationsEmpty");
        empty->setAlignment(Qt::AlignCenter);
        content_->addWidget(empty);
        content_->addStretch(1);
        return;
    }

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("notificationsList"));
    speakAsPage(*list_, QStringLiteral("Notifications"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget(list_);
    rows->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(rows);
    // Room above the first row and below the last for the focus ring, which the list's edge
    // would cut off.
    column->setContentsMargins(16, design::FocusRing::kReach, 16, design::FocusRing::kReach);
    column->setSpacing(0);
    const std::string& lastID = notifications.back().id;
    for (const AppNotification& notification : notifications) {
        column->addWidget(row(notification, rows));
        if (notification.id != lastID) {
            column->addWidget(divider(rows, 0.12));
        }
    }
    column->addStretch(1);
    list_->setWidget(rows);
    content_->addWidget(list_, 1);
}

QWidget* NotificationsView::row(const AppNotification& notification, QWidget* parent) {
    auto* button = new PlainRowButton(parent);
    button->setObjectName(QStringLiteral("notificationRow"));
    button->setProperty("notificationID", QString::fromStdString(notification.id));
    button->setProperty(
        "symbol", QString::fromUtf8(notification.systemImage().data(),
                                    static_cast<qsizetype>(notification.systemImage().size())));
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(8);

    auto* symbol = new QLabel(button);
    symbol->setObjectName(QStringLiteral("notificationSymbol"));
    symbol->setFixedWidth(kSymbolWidth);
    // Read ones in the secondary tone of the scheme in force.
    design::setSymbol(*symbol, notification.systemImage(),
                      notification.read ? design::PaletteColour(&design::Theme::secondaryText)
                                        : design::fixedColour(design::Theme::accent()),
                      design::pixelSize(TextStyle::callout) + 4);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->addWidget(symbol, 0, Qt::AlignTop);

    // The service's text, shown as it came: never read as markup.
    QLabel* message = textLabel(QString::fromStdString(notification.message), TextStyle::callout,
                                TextTone::primary, button, "notificationMessage");
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(message, 1, Qt::AlignTop);

    connect(button, &QAbstractButton::clicked, this,
            [this, actor = notification.actorUsername] { openActor(actor); });
    return button;
}

void NotificationsView::openActor(const std::optional<std::string>& actor) {
    if (!actor) {
        return;
    }
    // The state is read before closing: closing may start the sheet's deletion.
    const QPointer<AppState> state = state_;
    accept();
    if (!state.isNull()) {
        // An empty name opens nothing.
        state->openProfile(actor);
    }
}

}  // namespace lexmoor::app::screens
