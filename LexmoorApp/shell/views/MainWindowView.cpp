#include "shell/views/MainWindowView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design/ColorScheme.h"
#include "design/FocusScroller.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ReadingOrder.h"
#include "screens/profiles/AuthorPageView.h"
#include "screens/settings/OnboardingView.h"
#include "shell/Navigation.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

void retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

}  // namespace

// --- Onboarding ---

OnboardingDialog::OnboardingDialog(AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("onboardingDialog"));
    setWindowTitle(QStringLiteral("Welcome to Quorvane"));
    setWindowModality(Qt::WindowModal);
    // No close button where the window manager honours it; closeEvent covers the rest.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new settings::OnboardingView(state, this));
    setFixedSize(settings::OnboardingView::kWidth, settings::OnboardingView::kHeight);
}

void OnboardingDialog::finish() {
    finishing_ = true;
    done(QDialog::Accepted);
}

void OnboardingDialog::reject() {
    // Escape: the onboarding ends only by being completed.
    if (finishing_) {
        QDialog::reject();
    }
}

void OnboardingDialog::closeEvent(QCloseEvent* event) {
    if (finishing_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

// --- Window ---

MainWindowView::MainWindowView(AppState& state, ScreenRegistry screens, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      screens_(std::move(screens)),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      sidebar_(new SidebarView(state, splitter_)),
      detail_(new design::BrandBackground(splitter_)),
      strip_(new QWidget(detail_)),
      back_(new QToolButton(strip_)),
      trailing_(new QHBoxLayout()),
      contentLayout_(new QVBoxLayout()) {
    setObjectName(QStringLiteral("mainWindow"));
    setAutoFillBackground(true);
    // On every page and author page, the control the keyboard reaches comes into sight.
    design::FocusScroller::attach(*this);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(splitter_);

    sidebar_->setMinimumWidth(kSidebarMinimum);
    sidebar_->setMaximumWidth(kSidebarMaximum);
    splitter_->setObjectName(QStringLiteral("mainSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(1);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kSidebarInitial, 100'000});

    detail_->setObjectName(QStringLiteral("detail"));
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);

    strip_->setObjectName(QStringLiteral("windowToolbar"));
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(16, 8, 16, 8);
    stripLayout->setSpacing(8);
    back_->setObjectName(QStringLiteral("authorBack"));
    back_->setText(QStringLiteral("Back"));
    back_->setIcon(design::SymbolCatalogue::icon("chevron.left", design::Theme::accent()));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [this] {
        if (!state_.isNull()) {
            state_->closeAuthorPage();
        }
    });
    stripLayout->addWidget(back_);
    stripLayout->addStretch(1);
    trailing_->setSpacing(8);
    stripLayout->addLayout(trailing_);
    detailLayout->addWidget(strip_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(contentLayout_, 1);

    alerts_ = new WindowAlerts(
        state,
        [this]() -> QWidget* {
            // Over the onboarding while it is up, so the alert is not hidden behind it.
            if (!onboarding_.isNull() && onboarding_->isVisible()) {
                return onboarding_;
            }
            return this;
        },
        this);

    connect(&state, &AppState::selectedSectionChanged, this, &MainWindowView::followSection);
    connect(&state, &AppState::viewedAuthorUsernameChanged, this,
            &MainWindowView::followAuthorPage);
    connect(&state, &AppState::myProfileChanged, this, &MainWindowView::followAuthorPage);
    connect(&state, &AppState::isOnboardingPresentedChanged, this,
            &MainWindowView::followOnboarding);
    connect(&state, &AppState::settingsChanged, this, &MainWindowView::followAppearance);

    followAppearance();
    followAuthorPage();
    if (authorPage_.isNull()) {
        showHub();
    }
    followOnboarding();
}

bool MainWindowView::isOwnAuthorPage(const std::string& viewed,
                                     const std::optional<MyCommunityProfile>& myProfile) {
    return myProfile && myProfile->username && *myProfile->username == viewed;
}

QPalette MainWindowView::paletteFor(AppAppearance appearance) {
    switch (appearance) {
        case AppAppearance::light:
            return design::lightPalette();
        case AppAppearance::dark:
            return design::darkPalette();
        case AppAppearance::system:
            break;
    }
    return QApplication::palette();
}

void MainWindowView::followSection() {
    if (state_.isNull() || !authorPage_.isNull()) {
        // An author page stays until Back; only the sidebar's highlight moves meanwhile.
        return;
    }
    const Hub shown = hub(state_->selectedSection());
    if (hubView_.isNull() || hubView_->hub() != shown) {
        showHub();
    }
}

void MainWindowView::followAuthorPage() {
    if (state_.isNull()) {
        return;
    }
    const std::optional<std::string>& viewed = state_->viewedAuthorUsername();
    if (!viewed) {
        if (!authorPage_.isNull()) {
            showHub();
        }
        return;
    }
    const bool own = isOwnAuthorPage(*viewed, state_->myProfile());
    // The same page again keeps its state; another writer, or ownership learnt, makes it anew.
    if (authorPage_.isNull() || !authorShown_ || authorShown_->first != *viewed ||
        authorShown_->second != own) {
        showAuthorPage(*viewed, own);
    }
}

void MainWindowView::showHub() {
    authorShown_.reset();
    auto* view = new HubView(*state_, hub(state_->selectedSection()), screens_, detail_);
    connect(view, &HubView::toolbarChanged, this, &MainWindowView::collectToolbar);
    setContent(view);
    hubView_ = view;
    collectToolbar();
}

void MainWindowView::showAuthorPage(const std::string& username, bool isOwn) {
    authorShown_ = std::make_pair(username, isOwn);
    auto* page = new screens::AuthorPageView(*state_, username, isOwn, detail_);
    setContent(page);
    authorPage_ = page;
    collectToolbar();
}

void MainWindowView::setContent(QWidget* content) {
    // The hub view takes its screen's toolbar controls with it, at once.
    if (!hubView_.isNull()) {
        for (QWidget* control : hubView_->toolbar()) {
            retire(control);
        }
    }
    retire(hubView_);
    retire(authorPage_);
    hubView_ = nullptr;
    authorPage_ = nullptr;
    contentLayout_->addWidget(content, 1);
}

void MainWindowView::collectToolbar() {
    while (QLayoutItem* item = trailing_->takeAt(0)) {
        delete item;
    }
    const bool onAuthorPage = !authorPage_.isNull();
    back_->setVisible(onAuthorPage);
    std::size_t controls = 0;
    if (!hubView_.isNull()) {
        for (QWidget* control : hubView_->toolbar()) {
            control->setParent(strip_);
            trailing_->addWidget(control);
            control->show();
            ++controls;
        }
    }
    // Hidden while it would be empty, so a screen starts at the top of the column.
    strip_->setVisible(onAuthorPage || controls > 0);
    // The screen's controls came over after the screen: Tab meets them above it, where they
    // stand, before the hub's tabs.
    screens::ReadingOrder::apply(*strip_);
}

void MainWindowView::followOnboarding() {
    if (state_.isNull()) {
        return;
    }
    if (state_->isOnboardingPresented()) {
        if (onboarding_.isNull()) {
            onboarding_ = new OnboardingDialog(*state_, this);
            onboarding_->setPalette(chosenPalette());
            onboarding_->open();
        }
    } else if (!onboarding_.isNull()) {
        OnboardingDialog* dialog = onboarding_;
        onboarding_ = nullptr;
        // An alert up over the sheet would go with it unseen (a failed save of the completion
        // itself, say): it opens again over the window first.
        alerts_->reopenAwayFrom(dialog);
        dialog->finish();
        dialog->deleteLater();
    }
}

QPalette MainWindowView::chosenPalette() const {
    const AppAppearance appearance = state_->settings().appearance;
    // For `system` an empty palette: the widget inherits the application's and follows it.
    return appearance == AppAppearance::system ? QPalette() : paletteFor(appearance);
}

void MainWindowView::followAppearance() {
    if (state_.isNull()) {
        return;
    }
    const QPalette chosen = chosenPalette();
    setPalette(chosen);
    // Dialogs are windows of their own and inherit nothing from this one.
    alerts_->setPalette(chosen);
    if (!onboarding_.isNull()) {
        onboarding_->setPalette(chosen);
    }
}

}  // namespace lexmoor::app::views
