#pragma once

#include <QDialog>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>
#include <optional>
#include <string>

#include "design/BrandBackground.h"
#include "shell/AppState.h"
#include "shell/views/HubView.h"
#include "shell/views/ScreenRegistry.h"
#include "shell/views/SidebarView.h"
#include "shell/views/WindowAlerts.h"

namespace lexmoor::app::views {

// The first-run onboarding, window-modal over the dashboard. It has no dismiss action: Escape
// and the title bar's close do nothing; it closes when the state's flag falls.
class OnboardingDialog final : public QDialog {
    Q_OBJECT

  public:
    OnboardingDialog(AppState& state, QWidget* parent);

    // The flag fell: closes for good.
    void finish();

  public Q_SLOTS:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool finishing_ = false;
};

// The dashboard window's content while a writer is signed in: the sidebar of hubs beside the
// detail column, which shows the selected section's hub or, while one is open, a writer's
// author page. Also the window-wide onboarding, appearance and alerts. Keeps no choice of its
// own: everything it shows follows the state, whoever changes it.
class MainWindowView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSidebarMinimum = 200;
    static constexpr int kSidebarInitial = 220;
    static constexpr int kSidebarMaximum = 280;

    MainWindowView(AppState& state, ScreenRegistry screens, QWidget* parent = nullptr);

    // The author page is the writer's own exactly when the own profile has a username equal
    // to the viewed one, byte for byte.
    static bool isOwnAuthorPage(const std::string& viewed,
                                const std::optional<MyCommunityProfile>& myProfile);
    // The palette an appearance asks for; `system` takes the application's.
    static QPalette paletteFor(AppAppearance appearance);

    QSplitter* splitter() const { return splitter_; }
    SidebarView* sidebar() const { return sidebar_; }
    // The strip for the window's toolbar: Back on the author page, the screen's controls.
    QWidget* toolbarStrip() const { return strip_; }
    QToolButton* backButton() const { return back_; }
    // The hub view, or null while an author page is shown.
    HubView* hubView() const { return hubView_; }
    // The author page, or null while a hub is shown.
    QWidget* authorPage() const { return authorPage_; }
    OnboardingDialog* onboarding() const { return onboarding_; }
    WindowAlerts& alerts() const { return *alerts_; }

  private:
    void followSection();
    void followAuthorPage();
    void followOnboarding();
    void followAppearance();
    void showHub();
    void showAuthorPage(const std::string& username, bool isOwn);
    void setContent(QWidget* content);
    void collectToolbar();
    QPalette chosenPalette() const;

    QPointer<AppState> state_;
    ScreenRegistry screens_;
    QSplitter* splitter_;
    SidebarView* sidebar_;
    design::BrandBackground* detail_;
    QWidget* strip_;
    QToolButton* back_;
    QHBoxLayout* trailing_;
    QVBoxLayout* contentLayout_;
    QPointer<HubView> hubView_;
    QPointer<QWidget> authorPage_;
    std::optional<std::pair<std::string, bool>> authorShown_;
    QPointer<OnboardingDialog> onboarding_;
    WindowAlerts* alerts_;
};

}  // namespace lexmoor::app::views
