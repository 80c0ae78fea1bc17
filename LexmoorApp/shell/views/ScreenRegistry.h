#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "shell/AppState.h"
#include "shell/SidebarSection.h"

namespace lexmoor::app::views {

// One section's screen as its factory makes it: the widget, without parent, and the controls
// it puts in the window's toolbar strip (trailing, in order). Whoever shows the screen owns
// them all and deletes them together.
struct Screen {
    QWidget* widget = nullptr;
    std::vector<QWidget*> toolbar;
};

// Which screen each section shows. A factory takes the shared state and makes a new screen at
// its defaults every time; screens read the state themselves and reload on its `dataVersion`.
// A section without a factory shows a placeholder that names it, until its screen is written.
class ScreenRegistry {
  public:
    using Factory = std::function<Screen(AppState&)>;

    // The screens written so far: the account page; every other section a placeholder.
    static ScreenRegistry standard();

    // Replaces the section's factory.
    void add(SidebarSection section, Factory factory);
    // A new screen for `section`; never a null widget.
    Screen make(SidebarSection section, AppState& state) const;

  private:
    std::map<SidebarSection, Factory> factories_;
};

// The stand-in for a screen still to come: the section's title in the middle of the page.
class PlaceholderScreen final : public QWidget {
    Q_OBJECT

  public:
    explicit PlaceholderScreen(SidebarSection section, QWidget* parent = nullptr);

    SidebarSection section() const { return section_; }

  private:
    SidebarSection section_;
};

}  // namespace lexmoor::app::views
