#include "card/EffectTimer.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace lexmoor::app::card {

EffectTimer::EffectTimer(QWidget& view, int intervalMilliseconds, std::function<void()> frame)
    : QObject(&view), view_(view) {
    timer_.setInterval(intervalMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    if (!frame) {
        frame = [this] { view_.update(); };
    }
    connect(&timer_, &QTimer::timeout, &view_, std::move(frame));
    view_.installEventFilter(this);
    watchAncestors();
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
            // An ancestor may have moved the view to another window meanwhile, and a window
            // shown for the first time has only now made its surface.
            watchAncestors();
            if (watched == &view_ && !start_.isValid()) {
                start_.start();
            }
            update();
            break;
        case QEvent::ParentChange:
            watchAncestors();
            update();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            update();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void EffectTimer::watchAncestors() {
    std::vector<QPointer<QWidget>> ancestors;
    for (QWidget* widget = view_.parentWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        ancestors.emplace_back(widget);
    }
    for (const QPointer<QWidget>& old : ancestors_) {
        if (old != nullptr &&
            std::find(ancestors.begin(), ancestors.end(), old) == ancestors.end()) {
            old->removeEventFilter(this);
        }
    }
    for (const QPointer<QWidget>& widget : ancestors) {
        if (std::find(ancestors_.begin(), ancestors_.end(), widget) == ancestors_.end()) {
            widget->installEventFilter(this);
        }
    }
    ancestors_ = std::move(ancestors);

    QWindow* surface = view_.window()->windowHandle();
    if (surface != surface_) {
        if (surface_ != nullptr) {
            surface_->removeEventFilter(this);
        }
        surface_ = surface;
        if (surface_ != nullptr) {
            surface_->installEventFilter(this);
        }
    }
}

bool EffectTimer::isSeen() const {
    if (!view_.isVisible()) {
        return false;
    }
    const QWidget* window = view_.window();
    if (window->isMinimized()) {
        return false;
    }
    // A window drawn only into pictures (never mapped) has no surface to be exposed.
    if (!window->testAttribute(Qt::WA_DontShowOnScreen) && surface_ != nullptr &&
        !surface_->isExposed()) {
        return false;
    }
    // Some of the view within each ancestor's rectangle: a scroll area's viewport cuts away
    // what has scrolled past it. Siblings laid over it are left to the paint system, since
    // nothing here would learn when they go.
    QRect seen = view_.rect();
    for (const QWidget* child = &view_; !child->isWindow(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (parent == nullptr) {
            break;
        }
        seen = seen.translated(child->pos()) & parent->rect();
        if (seen.isEmpty()) {
            return false;
        }
    }
    return !seen.isEmpty();
}

void EffectTimer::update() {
    const bool wanted = animated_ && isSeen();
    if (wanted && !timer_.isActive()) {
        timer_.start();
    } else if (!wanted && timer_.isActive()) {
        timer_.stop();
    }
}

}  // namespace lexmoor::app::card
