#include "design/FocusRing.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

// The one watch over the application for what shows and hides the rings. Qt marks a window
// whose focus Tab moved (Qt::WA_KeyboardFocusChange) and never unmarks it, and Tab that cannot
// move the focus marks nothing: so a press of the mouse unmarks the window it lands in, and
// Tab or Shift+Tab marks it, and the focused control's ring (or the row a list rings) follows.
// It looks at each event's type only, so it costs nothing while nothing is pressed.
class FocusInputWatch final : public QObject {
  public:
    using QObject::QObject;

    static void start() {
        static QPointer<FocusInputWatch> watch;
        QCoreApplication* application = QCoreApplication::instance();
        if (watch.isNull() && application != nullptr) {
            watch = new FocusInputWatch(application);
            application->installEventFilter(watch);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (watched->isWidgetType()) {
                    QWidget* window = static_cast<QWidget*>(watched)->window();
                    markKeyboardFocus(*window, false);
                    // A press in a picker's list is a press on the picker.
                    if (window->windowType() == Qt::Popup && window->parentWidget() != nullptr) {
                        markKeyboardFocus(*window->parentWidget()->window(), false);
                    }
                }
                break;
            case QEvent::KeyPress:
                if (watched->isWidgetType() && movesFocus(static_cast<const QKeyEvent&>(*event),
                                                          *static_cast<QWidget*>(watched))) {
                    markKeyboardFocus(*static_cast<QWidget*>(watched)->window(), true);
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // Tab and Shift+Tab move the focus (Ctrl+Tab belongs to tabs, Alt+Tab to the desktop),
    // except in a text editor that types them.
    static bool movesFocus(const QKeyEvent& key, const QWidget& receiver) {
        if ((key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) ||
            (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            return false;
        }
        if (const auto* text = qobject_cast<const QTextEdit*>(&receiver)) {
            return text->isReadOnly() || text->tabChangesFocus();
        }
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(&receiver)) {
            return text->isReadOnly() || text->tabChangesFocus();
        }
        return true;
    }

    static void markKeyboardFocus(QWidget& window, bool keyboard) {
        if (window.testAttribute(Qt::WA_KeyboardFocusChange) == keyboard) {
            return;
        }
        window.setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
        QWidget* focus = window.focusWidget();
        if (focus == nullptr) {
            return;
        }
        if (FocusRing* ring = FocusRing::of(*focus)) {
            ring->follow();
        }
        // Controls and lists that paint their own ring from showsFocusRing.
        focus->update();
        if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
            view->viewport()->update();
        }
    }
};

namespace {

constexpr qreal kFocusRingWidth = 2;
// A ring inside a page's edge crosses whatever the page scrolls under it, text cut through
// at the edge among it, where neither band nor lining stands out of the glyphs' soft edges:
// a pixel more of band keeps it reading as a whole ring.
constexpr qreal kInsideRingWidth = 3;

// The band, and for a ring inside a scroll area's edge its lining: 2 px in the page colour
// along its inside. The ring colour and the page colour stand far apart, one darker and one
// lighter than the middle tones, so whatever the page scrolls under the ring (a chart's bars
// in any colour), one of the two stands 3:1 out of it.
void paintRingBand(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                   bool onHighlight, bool lined) {
    const qreal width = lined ? kInsideRingWidth : kFocusRingWidth;
    const qreal inset = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (lined) {
        const qreal lining = width + kFocusRingWidth / 2;
        painter.setPen(QPen(palette.color(QPalette::Window), kFocusRingWidth));
        painter.drawPath(continuousRoundedRect(rect.adjusted(lining, lining, -lining, -lining),
                                               std::max<qreal>(0, radius - lining)));
    }
    painter.setPen(QPen(
        onHighlight ? palette.color(QPalette::HighlightedText) : focusRingColour(palette), width));
    painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                           std::max<qreal>(0, radius - inset)));
    painter.restore();
}

// The ring itself, over the control's surroundings: it never takes the mouse, so a click on
// the control or beside it lands where it would without the ring.
class RingWidget final : public QWidget {
  public:
    RingWidget(const QWidget& outline, QWidget* holder, bool lined)
        : QWidget(holder), outline_(&outline), lined_(lined) {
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
        paintRingBand(painter, QRectF(rect()), radius_, outline_->palette(), false, lined_);
    }

  private:
    QPointer<const QWidget> outline_;
    bool lined_;
    qreal radius_ = 0;
};

bool isScrollViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area != nullptr && area->viewport() == &widget;
}

}  // namespace

bool showsFocusRing(const QWidget& widget) {
    FocusInputWatch::start();
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor focusRingColour(const QPalette& palette) {
    // The accent (ember) stands about 3:1 from either page, so no tone of it can stand 3:1 from
    // both the page and an accent fill: on a light page the ring goes darker than ember by
    // that much (deep ember toward charcoal: 3.5:1 on ember, 11:1 on the page), on a dark one
    // lighter by that much (cream: 3.3:1 on ember, 14:1 on the page). Partly covered pixels of
    // a capsule's curves stand out of the page by a wide margin.
    if (palette.color(QPalette::Window).lightnessF() < 0.5) {
        return Theme::cream();
    }
    const QColor deep = Theme::emberDeep();
    const QColor charcoal = Theme::charcoal();
    return QColor::fromRgbF((deep.redF() + charcoal.redF()) / 2,
                            (deep.greenF() + charcoal.greenF()) / 2,
                            (deep.blueF() + charcoal.blueF()) / 2);
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                    bool onHighlight) {
    paintRingBand(painter, rect, radius, palette, onHighlight, false);
}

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
    FocusInputWatch::start();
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
        ring = new RingWidget(*outline_, holder, placement_ == Placement::inside);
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
