#pragma once

#include <QWidget>
#include <memory>

#include "card/EffectTimer.h"
#include "model/CardPalette.h"
#include "model/DateProviding.h"

namespace lexmoor::app::card {

// Three soft bands of the palette's colours that the card lays beneath its particle field for
// the aurora style. Animated, its time is the application clock's seconds since 2001-01-01
// (so every aurora on screen moves in step), at up to 30 frames a second while shown; still,
// time 0. No pointer input.
class AuroraOverlay final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameInterval = frameIntervalFor(30);
    AuroraOverlay(CardPalette palette, bool animated, std::shared_ptr<const DateProviding> clock,
                  QWidget* parent = nullptr);

    void setPalette(CardPalette palette);
    void setAnimated(bool animated);
    CardPalette cardPalette() const { return palette_; }
    double time() const;
    bool isTimerRunning() const { return timer_->isRunning(); }
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CardPalette palette_;
    std::shared_ptr<const DateProviding> clock_;
    EffectTimer* timer_;
    int paintCount_ = 0;
};

}  // namespace lexmoor::app::card
