#include "shell/views/SignInFlowView.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QStringList>

#include "design/BrandButton.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "design/UnopenedBrowserNote.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

SignInFlowView::SignInFlowView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    for (auto signal :
         {&AppState::deviceAuthorizationChanged, &AppState::isDeviceSignInPresentedChanged,
          &AppState::deviceSignInErrorChanged, &AppState::verificationPageOpenFailedChanged,
          &AppState::isWaitingForKeyringChanged}) {
        connect(&state, signal, this, &SignInFlowView::redraw);
    }
    redraw();
}

QString SignInFlowView::spokenCode(const QString& code) {
    QString spoken;
    bool groupEnds = false;
    for (const QChar character : code) {
        if (!character.isLetterOrNumber()) {
            groupEnds = !spoken.isEmpty();
            continue;
        }
        if (!spoken.isEmpty()) {
            spoken += groupEnds ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        spoken += character;
        groupEnds = false;
    }
    return spoken;
}

std::optional<QString> SignInFlowView::drawing() const {
    if (state_.isNull()) {
        return std::nullopt;
    }
    const AppState& state = *state_;
    const auto& authorization = state.deviceAuthorization();
    const bool code = state.isDeviceSignInPresented() && authorization.has_value();
    QStringList parts{code ? QStringLiteral("code") : QStringLiteral("sign-in"),
                      qt(state.deviceSignInError().value_or(std::string())),
                      state.deviceSignInError() ? QStringLiteral("error") : QString()};
    if (code) {
        const std::optional<std::string> address = state.verificationAddress();
        parts << qt(authorization->userCode)
              << (state.isWaitingForKeyring() ? QStringLiteral("keyring") : QString())
              << (state.verificationPageOpenFailed() && address ? qt(*address) : QString());
    }
    return parts.join(QChar(0x1f));
}

void SignInFlowView::addError() {
    if (const auto& error = state_->deviceSignInError()) {
        // The service's own words: plain text, wrapped to the flow's width.
        layout_->addWidget(
            label(qt(*error), TextStyle::callout, Theme::errorRed(), this, "signInError"));
    }
}

QSize SignInFlowView::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    // A wrapping label hints at a guessed width well short of its text; its unwrapped line
    // is what the flow would like. The browser note holds one of its own.
    for (const QLabel* shown : findChildren<QLabel*>()) {
        if (shown->wordWrap() && shown->isVisibleTo(this)) {
            const int line = shown->fontMetrics().horizontalAdvance(shown->text()) +
                             shown->contentsMargins().left() + shown->contentsMargins().right();
            hint.setWidth(std::max(hint.width(), line + 1));
        }
    }
    if (hasHeightForWidth()) {
        hint.setHeight(heightForWidth(hint.width()));
    }
    return hint;
}

design::UnopenedBrowserNote* SignInFlowView::addUnopenedBrowserNote(const QString& address) {
    auto* note = new design::UnopenedBrowserNote(
        QStringLiteral("The browser could not be opened. Open this address in a browser to "
                       "approve this computer:"),
        address, this);
    note->address().setObjectName("verificationAddress");
    layout_->addWidget(note);
    return note;
}

void SignInFlowView::redraw() {
    // The state announces each field as it sets it, changed or not; rebuilding the same view
    // would hand the focus to a new twin of the focused button, and a screen reader would say
    // it again before the code arrives.
    const std::optional<QString> drawn = drawing();
    if (drawn_ && drawn == *drawn_) {
        return;
    }
    drawn_ = drawn;
    // The flow's control that held the focus goes with the redraw: its successor takes it, so
    // the keyboard stays where the writer was.
    const QWidget* focused = QApplication::focusWidget();
    const bool heldFocus = focused != nullptr && isAncestorOf(focused);
    clearLayout(*layout_);
    if (state_.isNull()) {
        return;
    }
    const auto keepFocus = [heldFocus](QWidget* successor) {
        if (heldFocus) {
            // Shown now, not a turn later as the layout would: focused while hidden, it would
            // take the focus only then.
            successor->show();
            successor->setFocus(Qt::OtherFocusReason);
        }
    };
    AppState& state = *state_;
    const auto& authorization = state.deviceAuthorization();
    showsCode_ = state.isDeviceSignInPresented() && authorization.has_value();
    if (!showsCode_) {
        addError();
        auto* signIn = design::brandButton(QStringLiteral("Sign in with your browser"), true, this);
        signIn->setSymbol(design::SymbolCatalogue::signInBadge);
        signIn->setObjectName("signInButton");
        connect(signIn, &QAbstractButton::clicked, &state, &AppState::beginDeviceSignIn);
        layout_->addWidget(signIn, 0, Qt::AlignLeft);
        mainAction_ = signIn;
        layout_->addStretch(1);
        keepFocus(signIn);
        return;
    }

    const QString prompt =
        QStringLiteral("Enter this code in your browser to approve this computer:");
    layout_->addWidget(label(prompt, TextStyle::body, TextTone::secondary, this, "codePrompt"));
    auto* code = new QLabel(qt(authorization->userCode), this);
    code->setObjectName("userCode");
    code->setTextFormat(Qt::PlainText);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    design::applyTextStyle(*code, TextStyle::body, TextTone::primary);
    code->setFont(design::userCodeFont());
    layout_->addWidget(code);
    if (state.isWaitingForKeyring()) {
        // The approval came; the token now waits for the keyring's own prompt.
        layout_->addWidget(label(QStringLiteral("Waiting for the keyring…"), TextStyle::callout,
                                 TextTone::secondary, this, "keyringWait"));
    }
    const std::optional<std::string> address = state.verificationAddress();
    const design::UnopenedBrowserNote* unopened = nullptr;
    if (state.verificationPageOpenFailed() && address) {
        unopened = addUnopenedBrowserNote(qt(*address));
    }

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto* open = design::brandButton(QStringLiteral("Open Browser"), false, this);
    open->setObjectName("openBrowserButton");
    // The prompt and the code, after the button's name: what the writer must type there; then,
    // when the browser could not be opened, why and where to go instead, as the focus stays
    // here when that note appears.
    QString described = prompt + QLatin1Char(' ') + spokenCode(qt(authorization->userCode));
    if (unopened != nullptr) {
        described += QStringLiteral(". ") + unopened->spokenText();
    }
    open->setAccessibleDescription(described);
    connect(open, &QAbstractButton::clicked, &state, [&state] { state.openVerificationPage(); });
    auto* cancel = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel->setObjectName("cancelButton");
    connect(cancel, &QAbstractButton::clicked, &state, &AppState::cancelDeviceSignIn);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    tintBusyIndicator(*busy);
    busy->setFixedSize(60, 8);
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    buttons->addWidget(busy, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    layout_->addLayout(buttons);
    mainAction_ = open;
    addError();
    layout_->addStretch(1);
    keepFocus(open);
}

}  // namespace lexmoor::app::views
