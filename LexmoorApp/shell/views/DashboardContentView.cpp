#include "shell/views/DashboardContentView.h"

#include "shell/views/LaunchViews.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

DashboardContentView::Content DashboardContentView::contentFor(bool accountLoaded,
                                                               const AccountState& account) {
    if (!accountLoaded) {
        return Content::loading;
    }
    return account.isSignedIn() ? Content::signedIn : Content::welcome;
}

DashboardContentView::DashboardContentView(AppState& state, QWidget* parent)
    : DashboardContentView(state, ScreenRegistry::standard(), parent) {}

DashboardContentView::DashboardContentView(AppState& state, ScreenRegistry screens, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      screens_(std::move(screens)),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setMinimumSize(960, 640);
    connect(&state, &AppState::accountLoadedChanged, this, &DashboardContentView::follow);
    connect(&state, &AppState::accountStateChanged, this, &DashboardContentView::follow);
    show(contentFor(state.accountLoaded(), state.accountState()));
}

void DashboardContentView::follow() {
    if (state_.isNull()) {
        return;
    }
    const Content next = contentFor(state_->accountLoaded(), state_->accountState());
    // The same screen redraws itself from the state; only a change of screen rebuilds.
    if (next != content_ || current_.isNull()) {
        show(next);
    }
}

void DashboardContentView::show(Content content) {
    clearLayout(*layout_);
    const bool signedOut = content_ == Content::signedIn && content == Content::welcome;
    content_ = content;
    switch (content) {
        case Content::loading:
            current_ = new SessionLoadingView(*state_, this);
            break;
        case Content::signedIn:
            current_ = new MainWindowView(*state_, screens_, this);
            break;
        case Content::welcome:
            current_ = new WelcomeView(*state_, this, signedOut);
            break;
    }
    layout_->addWidget(current_);
}

}  // namespace lexmoor::app::views
