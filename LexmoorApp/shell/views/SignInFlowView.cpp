#include "shell/views/SignInFlowView.h"

#include <QHBoxLayout>
#include <QProgressBar>

#include "design/BrandButton.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

SignInFlowView::SignInFlowView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (auto signal :
         {&AppState::deviceAuthorizationChanged, &AppState::isDeviceSignInPresentedChanged,
          &AppState::deviceSignInErrorChanged, &AppState::isWaitingForKeyringChanged}) {
        connect(&state, signal, this, &SignInFlowView::redraw);
    }
    redraw();
}

void SignInFlowView::addError() {
    if (const auto& error = state_->deviceSignInError()) {
        layout_->addWidget(
            label(qt(*error), TextStyle::callout, Theme::errorRed(), this, "signInError"));
    }
}

void SignInFlowView::redraw() {
    clearLayout(*layout_);
    if (state_.isNull()) {
        return;
    }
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
        return;
    }

    layout_->addWidget(
        label(QStringLiteral("Enter this code in your browser to approve this computer:"),
              TextStyle::body, TextTone::secondary, this, "codePrompt"));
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

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto* open = design::brandButton(QStringLiteral("Open Browser"), false, this);
    open->setObjectName("openBrowserButton");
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
    addError();
}

}  // namespace lexmoor::app::views
