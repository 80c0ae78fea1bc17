#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "shell/AppState.h"
#include "shell/Hub.h"
#include "shell/views/HubTabBar.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::app::views {

// One hub in the detail column: its tab bar when it has two or more sections, and below it
// the screen of the selected section. A different section of the hub deletes the shown screen
// and makes a new one at its defaults; the same section keeps it. A section of another hub is
// left to the window, which makes the hub view for it. Queries nothing itself.
class HubView final : public QWidget {
    Q_OBJECT

  public:
    HubView(AppState& state, Hub hub, const ScreenRegistry& screens, QWidget* parent = nullptr);
    ~HubView() override;

    Hub hub() const { return hub_; }
    // Null for a hub of one section.
    HubTabBar* tabBar() const { return tabBar_; }
    QWidget* screen() const { return screen_; }
    SidebarSection screenSection() const { return screenSection_; }
    // The shown screen's controls for the window's toolbar strip; they go with the screen.
    std::vector<QWidget*> toolbar() const;
    // Gives the keyboard focus to the hub's first stop, the shown tab or else the screen's first
    // (a page's column, named by its title): false when there is none.
    bool enter();

  Q_SIGNALS:
    // Another screen, with its own toolbar controls, has replaced the shown one.
    void toolbarChanged();

  private:
    void follow();
    void showScreen(SidebarSection section);
    void discardScreen();

    QPointer<AppState> state_;
    Hub hub_;
    const ScreenRegistry& screens_;
    QVBoxLayout* layout_;
    HubTabBar* tabBar_ = nullptr;
    QPointer<QWidget> screen_;
    std::vector<QPointer<QWidget>> toolbar_;
    SidebarSection screenSection_;
};

}  // namespace lexmoor::app::views
