#include "shell/views/SignInFlowView.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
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
    for (auto signal :
         {&AppState::deviceAuthorizationChanged, &AppState::isDeviceSignInPresentedChanged,
          &AppState::deviceSignInErrorChanged, &AppState::verificationPageOpenFailedChanged,
          &AppState::isWaitingForKeyringChanged}) {
        connect(&state, signal, this, &SignInFlowView::redraw);
    }
    redraw();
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
    // is what the flow would like.
    for (const QLabel* shown : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (shown->wordWrap() && !shown->isHidden()) {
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

void SignInFlowView::addUnopenedBrowserNote(const QString& address) {
    layout_->addWidget(label(QStringLiteral("The browser could not be opened. Open this address "
                                            "in a browser to approve this computer:"),
                             TextStyle::callout, TextTone::secondary, this, "browserNote"));
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    auto* shown = new QLabel(this);
    shown->setObjectName("verificationAddress");
    shown->setTextFormat(Qt::PlainText);
    shown->setText(address);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    design::applyTextStyle(*shown, TextStyle::callout, TextTone::primary);
    auto* copy = design::brandButton(QStringLiteral("Copy"), false, this);
    copy->setObjectName("copyAddressButton");
    copy->setSymbol("doc.on.doc");
    connect(copy, &QAbstractButton::clicked, this,
            [address] { QGuiApplication::clipboard()->setText(address); });
    row->addWidget(shown, 0, Qt::AlignVCenter);
    row->addWidget(copy, 0, Qt::AlignVCenter);
    row->addStretch(1);
    layout_->addLayout(row);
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
        layout_->addStretch(1);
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
    const std::optional<std::string> address = state.verificationAddress();
    if (state.verificationPageOpenFailed() && address) {
        addUnopenedBrowserNote(qt(*address));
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
    layout_->addStretch(1);
}

}  // namespace lexmoor::app::views
