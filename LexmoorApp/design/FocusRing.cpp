#include "design/FocusRing.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

// The one watch over the application for what shows and hides the rings: whether the
// keyboard drives, for every window alike, as the writer's last input decides. A key that moves
// the focus or acts (Tab, Shift+Tab, an arrow, Return, Enter, Space, Escape) sets it; a press of
// the mouse clears it. So a sheet opened by Return rings its first control at once, and the
// focus that comes back when Escape closes it is ringed where it lands, whatever the pointer did
// before in either window. Qt's own mark, Qt::WA_KeyboardFocusChange, is per window and never
// cleared; a press clears it in every window, so a focus that Tab or a shortcut gives in a
// window it marks since (a control given the focus as by Tab) counts as the keyboard's, while
// the focus Qt passes on as by Tab from a control hidden after a click does not. Nor does a
// focus the application gives a field after a click (a sheet the click opened gives its first
// field the focus as its window activates; a page rebuilt after an Add gives it to the emptied
// field), unless the field is the writer's own: the one they last clicked into, typed into or
// reached by keys, the focus coming back to it. It looks at each event's type first, so it
// costs nothing while nothing is pressed.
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

    static bool keyboardDrives() { return keyboardDrives_; }
    // The field the focus was passed on to, not put in by the writer (after a click hid the
    // control that had it, or given by the application after a click): its caret is no reason
    // for a ring until they click or type there.
    static const QWidget* passedOn() { return passedOn_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (watched->isWidgetType()) {
                    static_cast<QWidget*>(watched)->window()->setAttribute(
                        Qt::WA_KeyboardFocusChange, false);
                    // A click into the field the focus was passed to makes it the writer's.
                    claimPassedOn(static_cast<QWidget*>(watched));
                }
                clicked_ = true;
                setKeyboardDrives(false);
                break;
            case QEvent::KeyPress:
                clicked_ = false;
                if (watched->isWidgetType()) {
                    // Typing into it, too.
                    auto* widget = static_cast<QWidget*>(watched);
                    claimPassedOn(widget);
                    if (widget->hasFocus() && takesTyping(*widget)) {
                        owned_ = widget;
                    }
                    if (drives(static_cast<const QKeyEvent&>(*event),
                               *static_cast<QWidget*>(watched))) {
                        setKeyboardDrives(true);
                    }
                }
                break;
            case QEvent::FocusIn:
                if (watched->isWidgetType()) {
                    auto* widget = static_cast<QWidget*>(watched);
                    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
                    const bool asByTab =
                        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
                    const bool keyboard =
                        widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
                    const bool byWriter =
                        reason == Qt::MouseFocusReason ||
                        ((asByTab || reason == Qt::ShortcutFocusReason) && keyboard);
                    if (byWriter) {
                        passedOn_ = nullptr;
                        if (takesTyping(*widget)) {
                            owned_ = widget;
                        }
                    } else if (widget != owned_ && (asByTab || clicked_)) {
                        // Passed on as by Tab without a key (from a control hidden after a
                        // click), or given by the application after a click.
                        passedOn_ = widget;
                    } else {
                        passedOn_ = nullptr;
                    }
                    if (reason == Qt::MouseFocusReason) {
                        setKeyboardDrives(false);
                    } else if ((asByTab || reason == Qt::ShortcutFocusReason) && keyboard) {
                        setKeyboardDrives(true);
                    }
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // Keys that move the focus or act on what has it. Ctrl+Tab belongs to tabs and Alt+Tab to
    // the desktop; a text editor that types Tab takes it as text.
    static bool drives(const QKeyEvent& key, const QWidget& receiver) {
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                break;
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
            case Qt::Key_Escape:
                return true;
            default:
                return false;
        }
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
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

    static void claimPassedOn(const QWidget* receiver) {
        if (passedOn_.isNull() || (receiver != passedOn_ && !passedOn_->isAncestorOf(receiver))) {
            return;
        }
        owned_ = passedOn_;
        passedOn_ = nullptr;
        followFocus();
    }

    static void setKeyboardDrives(bool keyboard) {
        if (keyboardDrives_ == keyboard) {
            return;
        }
        keyboardDrives_ = keyboard;
        if (!keyboard) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            }
        }
        followFocus();
    }

    static void followFocus() {
        // Only the one focused control of the application can show a ring.
        QWidget* focus = QApplication::focusWidget();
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

    static inline bool keyboardDrives_ = false;
    // Whether the writer's last input was a press of the mouse rather than a key.
    static inline bool clicked_ = false;
    static inline QPointer<QWidget> passedOn_;
    // The field the writer last put the focus in (by a click, by keys) or typed into.
    static inline QPointer<QWidget> owned_;
};

namespace {

constexpr qreal kFocusRingWidth = 2;
// A ring inside a page's edge crosses whatever the page scrolls under it, text cut through
// at the edge among it, where neither band nor lining stands out of the glyphs' soft edges:
// a pixel more of band keeps it reading as a whole ring.
constexpr qreal kInsideRingWidth = 3;
static_assert(kInsideRingWidth + kFocusRingWidth == FocusRing::kInsideDepth,
              "the band and its lining, as paintRingBand draws them");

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
    return widget.hasFocus() && (FocusInputWatch::keyboardDrives() ||
                                 (takesTyping(widget) && FocusInputWatch::passedOn() != &widget));
}

bool takesTyping(const QWidget& widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        return !line->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        return !spin->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
        return !text->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget)) {
        return !text->isReadOnly();
    }
    if (const auto* picker = qobject_cast<const QComboBox*>(&widget)) {
        return picker->isEditable();
    }
    return false;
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
