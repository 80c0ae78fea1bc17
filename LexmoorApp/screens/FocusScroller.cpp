#include "screens/FocusScroller.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "design/FocusRing.h"

namespace lexmoor::app::screens {

namespace {

// Beyond what the ring goes around, on each side: the ring's reach and a little of what
// surrounds it.
constexpr int kRevealMargin = design::FocusRing::kReach + 5;

}  // namespace

void FocusScroller::attach(QWidget& root) {
    new FocusScroller(root);
}

FocusScroller::FocusScroller(QWidget& root) : QObject(&root), root_(&root) {
    root.installEventFilter(this);
    listen(root.isVisible());
}

void FocusScroller::listen(bool on) {
    if (on == listening_) {
        return;
    }
    listening_ = on;
    // The focus comes to the control itself: only the application sees every control's.
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool FocusScroller::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == root_) {
                listen(event->type() == QEvent::Show);
            }
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                watched->isWidgetType() && !root_.isNull()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (root_->isAncestorOf(widget)) {
                    reveal(*widget);
                }
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusScroller::reveal(QWidget& widget) {
    for (QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(&widget)) {
            reveal(*area, widget);
        }
        if (up->isWindow()) {
            break;
        }
    }
}

void FocusScroller::reveal(QScrollArea& area, QWidget& widget) {
    // QScrollArea::ensureWidgetVisible() leaves a widget that shows be, however close to the
    // edge: its margins would not keep room for the ring.
    // What the writer sees as the control, the glass a field stands in, shows whole.
    const design::FocusRing* ring = design::FocusRing::of(widget);
    const QWidget& shown = ring != nullptr && ring->outline() != nullptr &&
                                   area.widget()->isAncestorOf(ring->outline())
                               ? *ring->outline()
                               : widget;
    const QWidget& content = *area.widget();
    const QRect wanted =
        QRect(shown.mapTo(&content, QPoint()), shown.size())
            .adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin, kRevealMargin);
    const QRect seen(-content.pos(), area.viewport()->size());
    const auto follow = [](QScrollBar& bar, int wantedStart, int wantedEnd, int seenStart,
                           int seenEnd) {
        // Larger than the view: its start shows.
        if (wantedEnd - wantedStart > seenEnd - seenStart || wantedStart < seenStart) {
            bar.setValue(bar.value() + wantedStart - seenStart);
        } else if (wantedEnd > seenEnd) {
            bar.setValue(bar.value() + wantedEnd - seenEnd);
        }
    };
    follow(*area.horizontalScrollBar(), wanted.left(), wanted.right(), seen.left(), seen.right());
    follow(*area.verticalScrollBar(), wanted.top(), wanted.bottom(), seen.top(), seen.bottom());
}

}  // namespace lexmoor::app::screens
