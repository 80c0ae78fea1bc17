#include "card/EffectTimer.h"

#include <QEvent>
#include <QWidget>

namespace lexmoor::app::card {

EffectTimer::EffectTimer(QWidget& view, int intervalMilliseconds) : QObject(&view), view_(view) {
    timer_.setInterval(intervalMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, &view_, [this] { view_.update(); });
    view_.installEventFilter(this);
    watchWindow();
}

void EffectTimer::setAnimated(bool animated) {
    animated_ = animated;
    update();
}

double EffectTimer::elapsed() const {
    return start_.isValid() ? static_cast<double>(start_.nsecsElapsed()) / 1e9 : 0.0;
}

bool EffectTimer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (watched == &view_) {
                // An ancestor may have moved the view to another window meanwhile.
                watchWindow();
                if (!start_.isValid()) {
                    start_.start();
                }
            }
            update();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            update();
            break;
        case QEvent::ParentChange:
            if (watched == &view_) {
                watchWindow();
                update();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void EffectTimer::watchWindow() {
    QWidget* window = view_.window();
    if (window == window_) {
        return;
    }
    if (window_ != nullptr && window_ != &view_) {
        window_->removeEventFilter(this);
    }
    window_ = window;
    if (window_ != nullptr && window_ != &view_) {
        window_->installEventFilter(this);
    }
}

void EffectTimer::update() {
    const bool wanted =
        animated_ && view_.isVisible() && (window_ == nullptr || !window_->isMinimized());
    if (wanted && !timer_.isActive()) {
        timer_.start();
    } else if (!wanted && timer_.isActive()) {
        timer_.stop();
    }
}

}  // namespace lexmoor::app::card
