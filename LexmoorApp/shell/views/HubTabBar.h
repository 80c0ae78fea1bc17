#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "shell/SidebarSection.h"

namespace lexmoor::app::views {

// The tabs of a hub's sections: equal widths across the bar, the selected one white on the
// ember pill. A click reports its section, the selected one too; so does Left or Right on a
// tab for the tab beside it. The bar does not move its own highlight, which follows the state
// the click writes, and the keyboard focus with it. As a desktop tab bar, Tab stops only at
// the selected tab.
class HubTabBar final : public QWidget {
    Q_OBJECT

  public:
    // Transparent room around the bar's surface for the selected tab's shadow; whoever lays the
    // bar out takes it off the margins, so the surface sits where the margins say. No more than
    // `room` on any side: the shadow's faint tail is cut there.
    static QMargins overhang(const QMargins& room);

    // `room`: the margins the bar's surface is laid out with.
    HubTabBar(std::vector<SidebarSection> sections, const QMargins& room,
              QWidget* parent = nullptr);

    const std::vector<SidebarSection>& sections() const { return sections_; }
    // The highlighted tab; a section outside the bar highlights the first.
    void setSelection(SidebarSection section);
    SidebarSection selection() const { return selection_; }
    int selectedIndex() const;
    // A tab's button, in display order.
    QAbstractButton* tab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    // The bar's surface inside the widget.
    QRectF surfaceRect() const;

  Q_SIGNALS:
    void picked(SidebarSection section);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // An arrow on a tab asks for the tab at `index`.
    void arrowed(int index);

    QMargins overhang_;
    std::vector<SidebarSection> sections_;
    std::vector<QAbstractButton*> tabs_;
    SidebarSection selection_;
};

}  // namespace lexmoor::app::views
