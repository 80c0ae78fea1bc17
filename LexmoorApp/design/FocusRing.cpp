#include "design/FocusRing.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "design/ControlStyle.h"

namespace lexmoor::app::design {

namespace {

// The ring itself, over the control's surroundings: it never takes the mouse, so a click on
// the control or beside it lands where it would without the ring.
class RingWidget final : public QWidget {
  public:
    RingWidget(const QWidget& outline, QWidget* holder) : QWidget(holder), outline_(&outline) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setRadius(qreal radius) {
        radius_ = radius;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (outline_.isNull()) {
            return;
        }
        QPainter painter(this);
        // The outline's palette, not the control's: a picker's own palette is fixed by its
        // style sheet, while the glass around it follows the scheme.
        paintFocusRing(painter, QRectF(rect()), radius_, outline_->palette());
    }

  private:
    QPointer<const QWidget> outline_;
    qreal radius_ = 0;
};

bool isScrollViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area != nullptr && area->viewport() == &widget;
}

}  // namespace

FocusRing* FocusRing::attach(QWidget& control, QWidget& outline, qreal radius,
                             Placement placement) {
    FocusRing* ring = of(control);
    if (ring == nullptr) {
        return new FocusRing(control, outline, radius, placement);
    }
    ring->stopWatching();
    delete ring->ring_;
    ring->outline_ = &outline;
    ring->radius_ = radius;
    ring->placement_ = placement;
    ring->follow();
    return ring;
}

FocusRing* FocusRing::wear(QWidget& control, QWidget& outline, qreal radius, Placement placement) {
    FocusRing* ring = of(control);
    return ring != nullptr ? ring : new FocusRing(control, outline, radius, placement);
}

FocusRing* FocusRing::of(const QWidget& control) {
    return control.findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
}

FocusRing::FocusRing(QWidget& control, QWidget& outline, qreal radius, Placement placement)
    : QObject(&control),
      control_(&control),
      outline_(&outline),
      radius_(radius),
      placement_(placement) {
    control.installEventFilter(this);
}

FocusRing::~FocusRing() {
    stopWatching();
    delete ring_;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            follow();
            break;
        case QEvent::PaletteChange:
            if (!ring_.isNull()) {
                ring_->update();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

QRect FocusRing::ringRect() const {
    const int reach = placement_ == Placement::outside ? kReach : 0;
    return outline_->rect().adjusted(-reach, -reach, reach, reach);
}

QWidget* FocusRing::holder() const {
    if (placement_ == Placement::inside) {
        return outline_;
    }
    const QRect ring = ringRect();
    QWidget* holder = outline_->parentWidget();
    // Not past a scroll area's viewport: content scrolls under its edges, and a ring drawn
    // beyond them would stand for a control scrolled out of sight. A list there keeps room.
    while (holder != nullptr && !holder->isWindow() && !isScrollViewport(*holder) &&
           !holder->rect().contains(QRect(outline_->mapTo(holder, ring.topLeft()), ring.size()))) {
        holder = holder->parentWidget();
    }
    return holder;
}

void FocusRing::follow() {
    QWidget* holder =
        !control_.isNull() && !outline_.isNull() && showsFocusRing(*control_) &&
                control_->isVisible() &&
                (placement_ == Placement::inside || outline_->parentWidget() != nullptr)
            ? this->holder()
            : nullptr;
    if (holder == nullptr) {
        stopWatching();
        if (!ring_.isNull()) {
            ring_->hide();
        }
        return;
    }
    std::vector<QPointer<QWidget>> chain;
    for (QWidget* widget = outline_; widget != holder; widget = widget->parentWidget()) {
        chain.emplace_back(widget);
    }
    // Filters change only with the chain: a move seen through a filter leaves them be. The
    // control keeps its own filter throughout.
    if (chain != watched_) {
        stopWatching();
        for (const QPointer<QWidget>& widget : chain) {
            if (widget != control_) {
                widget->installEventFilter(this);
            }
        }
        watched_ = std::move(chain);
    }
    auto* ring = static_cast<RingWidget*>(ring_.data());
    if (ring == nullptr) {
        ring = new RingWidget(*outline_, holder);
        ring_ = ring;
    } else if (ring->parentWidget() != holder) {
        ring->setParent(holder);
    }
    ring->setRadius(placement_ == Placement::outside ? radius_ + kReach : radius_);
    const QRect place = ringRect();
    ring->setGeometry(QRect(outline_->mapTo(holder, place.topLeft()), place.size()));
    ring->raise();
    ring->show();
}

void FocusRing::stopWatching() {
    for (const QPointer<QWidget>& widget : watched_) {
        if (!widget.isNull() && widget != control_) {
            widget->removeEventFilter(this);
        }
    }
    watched_.clear();
}

}  // namespace lexmoor::app::design
