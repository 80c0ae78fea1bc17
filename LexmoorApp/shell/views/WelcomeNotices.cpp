#include "shell/views/WelcomeNotices.h"

#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

using design::TextStyle;
using design::TextTone;
using design::Theme;

WelcomeNotices::WelcomeNotices(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    connect(&state, &AppState::accountNoticeChanged, this, &WelcomeNotices::redraw);
    connect(&state, &AppState::storageWarningChanged, this, &WelcomeNotices::redraw);
    redraw();
}

void WelcomeNotices::redraw() {
    clearLayout(*layout_);
    if (state_.isNull()) {
        return;
    }
    if (const auto& notice = state_->accountNotice()) {
        auto* text =
            label(qt(*notice), TextStyle::callout, TextTone::primary, this, "accountNotice");
        text->setAlignment(Qt::AlignHCenter);
        layout_->addWidget(text);
    }
    if (const auto& warning = state_->storageWarning()) {
        auto* text =
            label(qt(*warning), TextStyle::callout, Theme::errorRed(), this, "storageWarning");
        text->setAlignment(Qt::AlignHCenter);
        layout_->addWidget(text);
    }
    setVisible(layout_->count() > 0);
}

}  // namespace lexmoor::app::views
