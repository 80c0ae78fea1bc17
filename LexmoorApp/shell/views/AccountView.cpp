#include "shell/views/AccountView.h"

#include <QHBoxLayout>

#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/SpokenNames.h"
#include "shell/views/SignInFlowView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

constexpr int kColumnWidth = 820;

// A card: the glass panel with 20 px inside, spanning the column.
std::pair<design::GlassSurface*, QVBoxLayout*> makeCard(QWidget* parent, int spacing,
                                                        const char* name) {
    auto* card = new design::GlassSurface(14, std::nullopt, parent);
    card->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(spacing);
    return {card, layout};
}

}  // namespace

QString AccountView::capitalizedWords(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            wordStart = true;
            continue;
        }
        character = wordStart ? character.toUpper() : character.toLower();
        wordStart = false;
    }
    return result;
}

AccountView::AccountView(AppState& state, QWidget* parent) : QScrollArea(parent), state_(&state) {
    setWindowTitle(QStringLiteral("Account"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new design::BrandBackground(this);
    page->setObjectName("accountPage");
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page);
    content->setObjectName("accountColumn");
    content->setMaximumWidth(kColumnWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(20);
    // The column takes the width it may, up to its maximum; the rest stays free on the right.
    outer->addWidget(content, 1000);
    outer->addStretch(1);
    setWidget(page);
    // A Tab stop as every page's column is, heard by the page's name.
    screens::speakAsPage(*this, QStringLiteral("Account"));
    connect(&state, &AppState::accountStateChanged, this, &AccountView::redraw);
    connect(&state, &AppState::accountDetailsChanged, this, &AccountView::redraw);
    redraw();
}

void AccountView::redraw() {
    clearLayout(*column_);
    if (state_.isNull()) {
        return;
    }
    QWidget* content = column_->parentWidget();
    column_->addWidget(new design::BrandHeader(QStringLiteral("Account"), QString(),
                                               design::SymbolCatalogue::accountFill, content));
    const AccountState& account = state_->accountState();
    if (const AccountUser* user = account.user()) {
        column_->addWidget(signedInSection(*user));
    } else if (const std::string* message = account.errorMessage()) {
        column_->addWidget(errorSection(*message));
    } else {
        column_->addWidget(signedOutSection());
    }
    column_->addWidget(localFirstSection());
    column_->addWidget(
        label(QStringLiteral("Quorvane ") + qt(state_->accountService().configuration().appVersion),
              TextStyle::caption, TextTone::secondary, content, "versionLine"));
    column_->addStretch(1);
}

QWidget* AccountView::signedInSection(const AccountUser& user) {
    auto [card, layout] = makeCard(column_->parentWidget(), 12, "signedInCard");
    layout->addWidget(new design::SectionHeader(QStringLiteral("Signed in"), QString(), card));
    labeledRow(*layout, QStringLiteral("Email"), qt(user.email));
    labeledRow(*layout, QStringLiteral("Status"), capitalizedWords(qt(user.status)));
    labeledRow(*layout, QStringLiteral("Email verified"),
               user.emailVerified ? QStringLiteral("Yes") : QStringLiteral("No"));
    const AppState::AccountDetails& details = state_->accountDetails();
    if (details.installationID) {
        labeledRow(*layout, QStringLiteral("This computer"), qt(*details.installationID));
    }
    if (details.tokenStorageError) {
        // Nothing could keep the token: the writer should know the sign-in will not survive.
        layout->addWidget(label(QStringLiteral("This sign-in lasts until Quorvane quits: ") +
                                    qt(*details.tokenStorageError),
                                TextStyle::callout, TextTone::secondary, card, "tokenStorageNote"));
    }
    auto* buttons = new QHBoxLayout();
    auto* signOut = design::brandButton(QStringLiteral("Sign out"), false, card);
    signOut->setObjectName("signOutButton");
    connect(signOut, &QAbstractButton::clicked, state_.data(), &AppState::signOutAccount);
    buttons->addWidget(signOut);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

QWidget* AccountView::signedOutSection() {
    auto [card, layout] = makeCard(column_->parentWidget(), 12, "signedOutCard");
    layout->addWidget(new design::SectionHeader(
        QStringLiteral("Sign in"),
        QStringLiteral("You'll approve this computer in your browser. There is no password."),
        card));
    layout->addWidget(new SignInFlowView(*state_, card));
    return card;
}

QWidget* AccountView::errorSection(const std::string& message) {
    auto [card, layout] = makeCard(column_->parentWidget(), 10, "errorCard");
    layout->addWidget(
        new design::SectionHeader(QStringLiteral("Account problem"), QString(), card));
    layout->addWidget(
        label(qt(message), TextStyle::body, TextTone::secondary, card, "errorMessage"));
    return card;
}

QWidget* AccountView::localFirstSection() {
    auto [card, layout] = makeCard(column_->parentWidget(), 10, "localFirstCard");
    layout->addWidget(
        new design::SectionHeader(QStringLiteral("Local-first, always"), QString(), card));
    layout->addWidget(label(QStringLiteral("Quorvane tracks your writing on this computer whether "
                                           "or not you are signed in, and whether or not the "
                                           "network is available."),
                            TextStyle::callout, TextTone::secondary, card));
    return card;
}

void AccountView::labeledRow(QVBoxLayout& card, const QString& name, const QString& value) {
    QWidget* parent = card.parentWidget();
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* key = label(name, TextStyle::caption, TextTone::secondary, parent);
    key->setObjectName(QStringLiteral("row:") + name);
    key->setWordWrap(false);
    key->setFixedWidth(150);
    auto* shown = label(value, TextStyle::callout, TextTone::primary, parent);
    shown->setObjectName(QStringLiteral("value:") + name);
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(key, 0, Qt::AlignBaseline);
    row->addWidget(shown, 1, Qt::AlignBaseline);
    card.addLayout(row);
}

}  // namespace lexmoor::app::views
