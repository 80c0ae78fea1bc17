#include "card/HeatHazeDistortion.h"

#include <QPainter>

namespace lexmoor::app::card {

HeatHazeDistortion::HeatHazeDistortion(bool animated, SliceDistortion::Content content,
                                       double amplitude, double wavelength, double speed,
                                       QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      amplitude_(amplitude),
      wavelength_(wavelength),
      speed_(speed),
      timer_(new EffectTimer(*this, kFrameInterval)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setAnimated(animated);
}

void HeatHazeDistortion::setContent(SliceDistortion::Content content) {
    content_ = std::move(content);
    update();
}

void HeatHazeDistortion::setAnimated(bool animated) {
    timer_->setAnimated(animated);
    update();
}

double HeatHazeDistortion::time() const {
    return timer_->isAnimated() ? timer_->elapsed() : 0.0;
}

void HeatHazeDistortion::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    SliceDistortion::paint(painter, QSizeF(size()), time(), amplitude_, wavelength_, speed_,
                           content_);
}

}  // namespace lexmoor::app::card
