#pragma once

#include <QWidget>
#include <cstdint>

#include "card/EffectTimer.h"
#include "model/CardAnimation.h"
#include "model/CardPalette.h"

namespace lexmoor::app::card {

// The card's particle field in the chosen style and palette, over the whole view, at up to
// 30 frames a second while animated and shown; not animated, one still frame at time 0. It
// takes no pointer input, so clicks reach the card's controls beneath.
class CardAnimationView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameInterval = frameIntervalFor(30);

    CardAnimationView(CardAnimation style, CardPalette palette, std::uint64_t seed, bool animated,
                      QWidget* parent = nullptr);

    void setStyle(CardAnimation style);
    void setPalette(CardPalette palette);
    void setSeed(std::uint64_t seed);
    void setAnimated(bool animated);

    CardAnimation style() const { return style_; }
    CardPalette cardPalette() const { return palette_; }
    std::uint64_t seed() const { return seed_; }
    bool isAnimated() const { return timer_->isAnimated(); }
    // The time the next frame draws: seconds since the first showing, 0 when still.
    double time() const;
    bool isTimerRunning() const { return timer_->isRunning(); }
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CardAnimation style_;
    CardPalette palette_;
    std::uint64_t seed_;
    EffectTimer* timer_;
    int paintCount_ = 0;
};

}  // namespace lexmoor::app::card
