#include "design/FocusScroller.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "design/FocusRing.h"
#include "design/WordCountField.h"

namespace lexmoor::app::design {

namespace {

// Beyond what the ring goes around, on each side: the ring's reach and a little of what
// surrounds it.
constexpr int kRevealMargin = FocusRing::kReach + 5;
// A layout that places its widgets anew may change what the one around it needs, which then
// asks to place its own: a rebuilt row settles within a few such steps.
constexpr int kSettlingSteps = 8;

}  // namespace

FocusScroller::FocusScroller() : QObject(qApp) {}

FocusScroller& FocusScroller::instance() {
    // One for the application, which owns it.
    static QPointer<FocusScroller> scroller;
    if (scroller.isNull()) {
        scroller = new FocusScroller();
    }
    return *scroller;
}

void FocusScroller::attach(QWidget& root) {
    instance().add(root);
}

void FocusScroller::add(QWidget& root) {
    if (std::find(roots_.begin(), roots_.end(), &root) != roots_.end()) {
        return;
    }
    roots_.emplace_back(&root);
    root.installEventFilter(this);
    connect(&root, &QObject::destroyed, this, &FocusScroller::follow);
    follow();
}

void FocusScroller::follow() {
    std::erase_if(roots_, [](const QPointer<QWidget>& root) { return root.isNull(); });
    const bool shown = std::any_of(roots_.begin(), roots_.end(),
                                   [](const QPointer<QWidget>& root) { return root->isVisible(); });
    if (shown == listening_) {
        return;
    }
    listening_ = shown;
    // The focus comes to the control itself: only the application sees every control's.
    if (shown) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool FocusScroller::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (std::find(roots_.begin(), roots_.end(), watched) != roots_.end()) {
                follow();
            }
            break;
        case QEvent::Resize:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                windowResized(*static_cast<QWidget*>(watched), static_cast<QResizeEvent&>(*event));
            }
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (underShownRoot(*widget)) {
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

bool FocusScroller::underShownRoot(const QWidget& widget) const {
    return std::any_of(roots_.begin(), roots_.end(), [&widget](const QPointer<QWidget>& root) {
        return !root.isNull() && root->isVisible() && root->isAncestorOf(&widget);
    });
}

void FocusScroller::windowResized(QWidget& window, const QResizeEvent& event) {
    // Only a window made smaller cuts what showed. The layouts place the window's content
    // after this: what shows now is what the writer saw.
    const QSize old = event.oldSize();
    if (revealQueued_ || !old.isValid() ||
        (event.size().width() >= old.width() && event.size().height() >= old.height())) {
        return;
    }
    QWidget* focused = window.focusWidget();
    if (focused == nullptr || !underShownRoot(*focused) || !inSight(*focused)) {
        return;
    }
    // Once, after the window's layouts, for a run of resizes as a drag of its edge makes.
    revealQueued_ = true;
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(focused)] {
        revealQueued_ = false;
        if (!target.isNull() && target->window()->focusWidget() == target && target->isVisible()) {
            for (int step = 0; step < kSettlingSteps; ++step) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            reveal(*target);
        }
    });
}

void FocusScroller::reveal(QWidget& widget) {
    for (QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        // An area whose whole content is the control (a grid wider than its view) leaves the
        // control to show its own focus, a cursor on a day, in sight: the start of the whole
        // would be no better than any other part of it.
        if (area != nullptr && area->widget() != nullptr && area->widget() != &widget &&
            area->widget()->isAncestorOf(&widget)) {
            reveal(*area, widget);
        }
        if (up->isWindow()) {
            break;
        }
    }
}

void FocusScroller::revealOnceSettled(QWidget& widget) {
    // A turn later: what the rebuild posted to its layouts is queued before this.
    QTimer::singleShot(0, &widget, [target = QPointer<QWidget>(&widget)] {
        if (target.isNull() || target->window()->focusWidget() != target || !target->isVisible()) {
            return;
        }
        for (int step = 0; step < kSettlingSteps; ++step) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        reveal(*target);
    });
}

bool FocusScroller::inSight(const QWidget& widget) {
    if (!widget.isVisible()) {
        return false;
    }
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (area == nullptr || !area->viewport()->isAncestorOf(&widget)) {
            continue;
        }
        const QRect seen(widget.mapTo(area->viewport(), QPoint()), widget.size());
        if (!area->viewport()->rect().intersects(seen)) {
            return false;
        }
    }
    return true;
}

void FocusScroller::reveal(QScrollArea& area, QWidget& widget) {
    // QScrollArea::ensureWidgetVisible() leaves a widget that shows be, however close to the
    // edge: its margins would not keep room for the ring.
    // What the writer sees as the control, the glass a field stands in, shows whole.
    const FocusRing* ring = FocusRing::of(widget);
    const QWidget& shown = ring != nullptr && ring->outline() != nullptr &&
                                   area.widget()->isAncestorOf(ring->outline())
                               ? *ring->outline()
                               : widget;
    const QWidget& content = *area.widget();
    QRect whole(shown.mapTo(&content, QPoint()), shown.size());
    // A field refusing its text shows its word under it: the word is read with the field.
    const auto* edit = qobject_cast<const QLineEdit*>(&widget);
    if (edit == nullptr && qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr) {
        edit = widget.findChild<const QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (const WordCountField* count = edit != nullptr ? WordCountField::of(*edit) : nullptr;
        count != nullptr && count->isRefusing() && count->message().isVisible() &&
        content.isAncestorOf(&count->message())) {
        const QLabel& word = count->message();
        whole |= QRect(word.mapTo(&content, QPoint()), word.size());
    }
    const QRect wanted =
        whole.adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin, kRevealMargin);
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

}  // namespace lexmoor::app::design
