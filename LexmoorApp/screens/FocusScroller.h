#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace lexmoor::app::screens {

// A control under its root that Tab or Shift+Tab brings the focus to is scrolled into sight in
// every scroll area around it, the innermost first, so an outer area shows it where the inner
// one put it. Qt's own scroll area does so only for a Tab pressed inside it: a list entered from
// the control below it (Shift+Tab) or from beside it kept the new focus out of sight.
class FocusScroller final : public QObject {
  public:
    // For as long as `root` lives; it listens for the focus only while the root is shown.
    static void attach(QWidget& root);

    // Scrolls every scroll area around `widget` so that the widget shows whole, or the glass
    // its focus ring goes around, with room for the ring.
    static void reveal(QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FocusScroller(QWidget& root);

    static void reveal(QScrollArea& area, QWidget& widget);

    void listen(bool on);

    QPointer<QWidget> root_;
    bool listening_ = false;
};

}  // namespace lexmoor::app::screens
