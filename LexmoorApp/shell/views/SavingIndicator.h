#pragma once

#include <QWidget>

namespace lexmoor::app::views {

// "Saving…" while a quit waits for writes on their way, heard by a screen reader as a
// notification when it appears. Over a window (the dashboard, a sheet in front of it) it is a
// small opaque plate, centred near the window's bottom edge above whatever the window shows;
// with no window shown, it is a small window of its own, titled and framed as the app's windows
// are, on the brand background, in the middle of the screen. Either follows the colour scheme.
// It takes no input and never the focus.
class SavingIndicator final : public QWidget {
    Q_OBJECT

  public:
    // Over `window` (a window of the app), or a window of its own when null.
    explicit SavingIndicator(QWidget* window);

    // The window it stands over; null for a window of its own.
    QWidget* standsOver() const { return parentWidget(); }
    void appear();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void place();
};

// The window of the app that the writer has in front: the active window, else the shown modal
// sheet, else the topmost shown sheet over `main`, else `main` while it is shown. Null when the
// app shows none. Menus, tool tips and a SavingIndicator's own window are no windows here, and a
// minimised window is not in front.
QWidget* windowInFront(QWidget* main);

}  // namespace lexmoor::app::views
