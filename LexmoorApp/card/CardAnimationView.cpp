#include "card/CardAnimationView.h"

#include <QPainter>

#include "card/CardEffects.h"

namespace lexmoor::app::card {

CardAnimationView::CardAnimationView(CardAnimation style, CardPalette palette, std::uint64_t seed,
                                     bool animated, QWidget* parent)
    : QWidget(parent),
      style_(style),
      palette_(palette),
      seed_(seed),
      timer_(new EffectTimer(*this, kFrameInterval)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setAnimated(animated);
}

void CardAnimationView::setStyle(CardAnimation style) {
    style_ = style;
    update();
}

void CardAnimationView::setPalette(CardPalette palette) {
    palette_ = palette;
    update();
}

void CardAnimationView::setSeed(std::uint64_t seed) {
    seed_ = seed;
    update();
}

void CardAnimationView::setAnimated(bool animated) {
    timer_->setAnimated(animated);
    update();
}

double CardAnimationView::time() const {
    return timer_->isAnimated() ? timer_->elapsed() : 0.0;
}

void CardAnimationView::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    CardEffects::draw(painter, style_, palette_, seed_, time(), QSizeF(size()));
}

}  // namespace lexmoor::app::card
