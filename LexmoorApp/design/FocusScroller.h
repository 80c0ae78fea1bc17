#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QResizeEvent;
class QScrollArea;
class QWidget;

namespace lexmoor::app::design {

// A control under a root that Tab or Shift+Tab brings the focus to is scrolled into sight in
// every scroll area around it, the innermost first, so an outer area shows it where the inner
// one put it, with room for its focus ring. Qt's own scroll area does so only for a Tab pressed
// inside it, and leaves a control that shows be however close to its edge: a list entered from
// the control below it (Shift+Tab) or from beside it kept the new focus out of sight, and a
// control at the edge lost its ring there.
//
// A window made smaller brings its focused control back into sight the same way, if any of it
// showed before: the edge that moved in would cut it, or hide it, where the writer was.
//
// The roots are the dashboard's view, every sheet, and pages that stand alone. One watcher
// serves them all: it listens to the application's focus only while one of them shows, and
// does nothing else.
class FocusScroller final : public QObject {
  public:
    // For as long as `root` lives.
    static void attach(QWidget& root);

    // Scrolls every scroll area around `widget` so that the widget shows whole, or the glass
    // its focus ring goes around, with room for the ring; an area whose content is the widget
    // itself is left for the widget to scroll to its own focus.
    static void reveal(QWidget& widget);
    // The same once the layouts have placed what was just added or removed around `widget`
    // (rows rebuilt above it move it only then), if it still holds its window's focus.
    static void revealOnceSettled(QWidget& widget);
    // Whether any of `widget` shows in every scroll area around it.
    static bool inSight(const QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FocusScroller();

    static FocusScroller& instance();
    static void reveal(QScrollArea& area, QWidget& widget);

    void add(QWidget& root);
    bool underShownRoot(const QWidget& widget) const;
    void windowResized(QWidget& window, const QResizeEvent& event);
    // Listens to the application while a root shows.
    void follow();

    std::vector<QPointer<QWidget>> roots_;
    bool listening_ = false;
    bool revealQueued_ = false;
};

}  // namespace lexmoor::app::design
