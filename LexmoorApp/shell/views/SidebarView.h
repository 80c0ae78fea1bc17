#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include "shell/AppState.h"
#include "shell/Hub.h"

namespace lexmoor::app::views {

// The hub list: three group headers that cannot be picked and nine hub rows, one of them
// always selected. Ctrl+click or a click beside the rows never clears the selection. The arrow
// keys, Home, End and the page keys go from hub row to hub row over the headers; while the
// keyboard has put the focus on the list, the current row wears the controls' focus ring.
// A screen reader hears the focus on the current row, by its hub's name, whenever the list
// takes the focus or the row moves; the headers are items that cannot be selected, and a click
// on one leaves the current row where it was. Return or Enter on a hub row asks to go into its
// page, which the arrows have already shown.
class HubList final : public QListWidget {
    Q_OBJECT

  public:
    explicit HubList(QWidget* parent = nullptr);

    QListWidgetItem* item(Hub hub) const;
    // The selected row's hub.
    Hub highlighted() const;
    // Moves the selection without reporting a pick.
    void highlight(Hub hub);

  Q_SIGNALS:
    void picked(Hub hub);
    void entered();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    // Tells the accessibility interface that the focus is on the current row.
    void reportFocusOnCurrentRow();

    bool highlighting_ = false;
};

// The window's left column on the sidebar gradient: the brand header and the hub list. A pick
// applies the choosing rule to the state; the highlight follows the state's section, whoever
// set it. Return on a row takes the keyboard into the shown hub (HubView::enter), so a screen
// reader names the page the writer arrives on.
class SidebarView final : public QWidget {
    Q_OBJECT

  public:
    explicit SidebarView(AppState& state, QWidget* parent = nullptr);

    HubList* list() const { return list_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();

    QPointer<AppState> state_;
    HubList* list_;
};

}  // namespace lexmoor::app::views
