#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <set>

#include "shell/Scheduler.h"

namespace lexmoor::app {

class AppState;

// The one clock of every animated flame mark: a frame every 84 ms (at most 12 a second) on the
// main thread's scheduler, armed only while at least one shown mark is animated, so the marks
// pulse together and a hidden or still flame costs nothing. Main thread only.
class FlameTicker final : public QObject {
    Q_OBJECT

  public:
    static constexpr double kFrameInterval = 0.084;

    // `now` gives seconds since 1970 from the application's clock.
    FlameTicker(std::shared_ptr<Scheduler> scheduler, std::function<double()> now,
                QObject* parent = nullptr);
    ~FlameTicker() override;

    // The state's ticker, made on first use and owned by the state.
    static FlameTicker& of(AppState& state);

    // Seconds since 1970 of the frame being drawn.
    double now() const { return now_(); }

    void subscribe(QObject* mark);
    void unsubscribe(QObject* mark);
    bool isArmed() const { return pending_ != 0; }
    std::size_t subscriberCount() const { return marks_.size(); }

  Q_SIGNALS:
    // A frame is due: animated marks repaint.
    void frame();

  private:
    void arm();
    void disarm();
    void fire();

    std::shared_ptr<Scheduler> scheduler_;
    std::function<double()> now_;
    std::set<QObject*> marks_;
    Scheduler::Handle pending_ = 0;
};

}  // namespace lexmoor::app
