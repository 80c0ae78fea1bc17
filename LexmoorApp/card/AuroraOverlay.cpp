#include "card/AuroraOverlay.h"

#include <QPainter>

#include "card/CardEffects.h"

namespace lexmoor::app::card {

AuroraOverlay::AuroraOverlay(CardPalette palette, bool animated,
                             std::shared_ptr<const DateProviding> clock, QWidget* parent)
    : QWidget(parent),
      palette_(palette),
      clock_(std::move(clock)),
      timer_(new EffectTimer(*this, kFrameInterval)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setAnimated(animated);
}

void AuroraOverlay::setPalette(CardPalette palette) {
    palette_ = palette;
    update();
}

void AuroraOverlay::setAnimated(bool animated) {
    timer_->setAnimated(animated);
    update();
}

double AuroraOverlay::time() const {
    return timer_->isAnimated() ? secondsSinceReferenceDate(clock_.get()) : 0.0;
}

void AuroraOverlay::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    CardEffects::aurora(painter, palette_, 0, time(), QSizeF(size()));
}

}  // namespace lexmoor::app::card
