#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "model/DateProviding.h"

class QWidget;
class QWindow;

namespace lexmoor::app::card {

// 2001-01-01 00:00 UTC in seconds since 1970: the clock-driven effects count from it, so every
// copy on screen moves in step.
inline constexpr double kReferenceDate = 978307200.0;

// The clock's seconds since kReferenceDate; 0 without a clock.
inline double secondsSinceReferenceDate(const DateProviding* clock) {
    return clock != nullptr ? clock->now().secondsSince1970() - kReferenceDate : 0.0;
}

// The tick of a view that may draw at most `framesPerSecond` frames a second: the shortest
// whole number of milliseconds that keeps to it. Rounded down instead, 1000 / 30 would tick
// 30.3 times a second.
constexpr int frameIntervalFor(int framesPerSecond) {
    return (1000 + framesPerSecond - 1) / framesPerSecond;
}

// The frame clock of one moving view: repaints it at its rate only while it is animated and
// the writer can see some of it: shown, in a window that is neither minimized nor unexposed,
// and not scrolled or clipped wholly out of its ancestors. Anything that could change that (a
// show, hide, move or resize of the view or an ancestor, the window's state or exposure)
// decides again, so a hidden card costs no CPU. The elapsed time counts on a monotonic clock
// from the view's first showing. Main thread only.
class EffectTimer final : public QObject {
    Q_OBJECT

  public:
    // `frame` runs at each tick; without one the whole view is repainted.
    EffectTimer(QWidget& view, int intervalMilliseconds, std::function<void()> frame = {});

    void setAnimated(bool animated);
    bool isAnimated() const { return animated_; }
    bool isRunning() const { return timer_.isActive(); }
    // Seconds since the view was first shown; 0 before that.
    double elapsed() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The view's ancestors and its window's surface, watched for what can hide or move it.
    void watchAncestors();
    bool isSeen() const;
    void update();

    QWidget& view_;
    std::vector<QPointer<QWidget>> ancestors_;
    QPointer<QWindow> surface_;
    QTimer timer_;
    QElapsedTimer start_;
    bool animated_ = false;
};

}  // namespace lexmoor::app::card
