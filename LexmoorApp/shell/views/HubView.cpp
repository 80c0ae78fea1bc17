#include "shell/views/HubView.h"

#include <algorithm>

#include "shell/Navigation.h"

namespace lexmoor::app::views {

namespace {

// Gone from view at once, freed once the event that led here has returned: a screen may be
// replaced from inside one of its own handlers.
void retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

}  // namespace

HubView::HubView(AppState& state, Hub hub, const ScreenRegistry& screens, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      hub_(hub),
      screens_(screens),
      layout_(new QVBoxLayout(this)),
      screenSection_(state.selectedSection()) {
    setObjectName(QStringLiteral("hubView"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    const auto list = sections(hub);
    if (list.size() >= 2) {
        // 28 at the sides, 14 above, 6 below the bar's surface; its shadow room comes off them.
        const QMargins room(28, 14, 28, 6);
        tabBar_ = new HubTabBar(std::vector<SidebarSection>(list.begin(), list.end()), room, this);
        auto* margins = new QVBoxLayout();
        margins->setContentsMargins(room - HubTabBar::overhang(room));
        margins->addWidget(tabBar_);
        layout_->addLayout(margins);
        connect(tabBar_, &HubTabBar::picked, this, [this](SidebarSection section) {
            if (!state_.isNull()) {
                state_->setSelectedSection(section);
            }
        });
    }
    connect(&state, &AppState::selectedSectionChanged, this, &HubView::follow);
    showScreen(state.selectedSection());
}

HubView::~HubView() {
    // The toolbar controls live in the window's strip, not under this view.
    for (const QPointer<QWidget>& control : toolbar_) {
        retire(control);
    }
}

std::vector<QWidget*> HubView::toolbar() const {
    std::vector<QWidget*> controls;
    for (const QPointer<QWidget>& control : toolbar_) {
        if (!control.isNull()) {
            controls.push_back(control);
        }
    }
    return controls;
}

bool HubView::enter() {
    QWidget* first = nullptr;
    if (tabBar_ != nullptr && !tabBar_->sections().empty()) {
        first = tabBar_->tab(tabBar_->selectedIndex());
    } else if (!screen_.isNull()) {
        for (QWidget* next = screen_->nextInFocusChain(); next != screen_;
             next = next->nextInFocusChain()) {
            if (screen_->isAncestorOf(next) && next->isVisibleTo(window()) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                first = next;
                break;
            }
        }
    }
    if (first == nullptr) {
        return false;
    }
    first->setFocus(Qt::TabFocusReason);
    return true;
}

void HubView::follow() {
    if (state_.isNull()) {
        return;
    }
    const SidebarSection section = state_->selectedSection();
    if (app::hub(section) != hub_) {
        return;
    }
    if (section != screenSection_ || screen_.isNull()) {
        showScreen(section);
    } else if (tabBar_ != nullptr) {
        tabBar_->setSelection(section);
    }
}

void HubView::showScreen(SidebarSection section) {
    discardScreen();
    screenSection_ = section;
    if (tabBar_ != nullptr) {
        tabBar_->setSelection(section);
    }
    Screen made = screens_.make(section, *state_);
    screen_ = made.widget;
    layout_->addWidget(screen_, 1);
    for (QWidget* control : made.toolbar) {
        toolbar_.emplace_back(control);
    }
    Q_EMIT toolbarChanged();
}

void HubView::discardScreen() {
    retire(screen_);
    screen_ = nullptr;
    for (const QPointer<QWidget>& control : toolbar_) {
        retire(control);
    }
    toolbar_.clear();
}

}  // namespace lexmoor::app::views
