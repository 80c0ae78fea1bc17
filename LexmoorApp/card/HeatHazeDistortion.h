#pragma once

#include <QWidget>

#include "card/EffectTimer.h"
#include "card/SliceDistortion.h"

namespace lexmoor::app::card {

// Makes the content it paints ripple sideways like air over a fire (24 bands); the card wraps
// its background layers in it for the heat-haze style. Its clock is the first showing; still,
// time 0. No pointer input.
class HeatHazeDistortion final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameInterval = frameIntervalFor(30);

    HeatHazeDistortion(bool animated, SliceDistortion::Content content, double amplitude = 6,
                       double wavelength = 56, double speed = 5, QWidget* parent = nullptr);

    void setContent(SliceDistortion::Content content);
    void setAnimated(bool animated);
    double time() const;
    bool isTimerRunning() const { return timer_->isRunning(); }
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SliceDistortion::Content content_;
    double amplitude_;
    double wavelength_;
    double speed_;
    EffectTimer* timer_;
    int paintCount_ = 0;
};

}  // namespace lexmoor::app::card
