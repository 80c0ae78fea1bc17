#include "screens/FocusScroller.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace lexmoor::app::screens {

namespace {

// Beyond the control on each side: a focus ring drawn outside it (a switch's reaches 3 px) and
// a little of what surrounds it.
constexpr int kRevealMargin = 8;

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
    const QWidget& content = *area.widget();
    const QRect wanted =
        QRect(widget.mapTo(&content, QPoint()), widget.size())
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
