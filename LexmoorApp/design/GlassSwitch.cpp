#include "design/GlassSwitch.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "design/ControlPainting.h"
#include "design/ControlStyle.h"
#include "design/PlainText.h"

namespace lexmoor::app::design {

namespace {

constexpr QSizeF kCapsule{36, 20};
constexpr qreal kKnob = 16;
constexpr qreal kInset = 2;

QColor blend(const QColor& from, const QColor& to, qreal t) {
    const auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

// The switch's focus ring, a widget over the switch's surroundings: it never takes the mouse,
// so a click on the switch or beside it lands where it would without the ring.
class SwitchFocusRing final : public QWidget {
  public:
    SwitchFocusRing(const GlassSwitch& target, QWidget* holder)
        : QWidget(holder), target_(&target) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF ring(rect());
        // Always in the highlight: the ring lies on the page, never on the accent capsule.
        paintFocusRing(painter, ring, ring.height() / 2, target_->palette());
    }

  private:
    // The switch deletes its ring, so the ring never outlives it.
    const GlassSwitch* target_;
};

bool isScrollViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area != nullptr && area->viewport() == &widget;
}

}  // namespace

GlassSwitch::GlassSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
    slide_.setDuration(150);
    slide_.setEasingCurve(controls::easeInOut());
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::toggled, this, &GlassSwitch::slide);
}

GlassSwitch::~GlassSwitch() {
    delete focusRing_;
}

qreal GlassSwitch::position() const {
    if (slide_.state() == QAbstractAnimation::Running) {
        return slide_.currentValue().toReal();
    }
    return isChecked() ? 1.0 : 0.0;
}

void GlassSwitch::slide(bool checked) {
    if (!isVisible()) {
        // A value set before the switch is shown (a screen filling in its settings) is where
        // the switch starts, not a change to watch.
        slide_.stop();
        update();
        return;
    }
    // A change in mid-slide turns back from where the knob is.
    const qreal from = slide_.state() == QAbstractAnimation::Running
                           ? slide_.currentValue().toReal()
                           : (checked ? 0.0 : 1.0);
    slide_.stop();
    slide_.setStartValue(from);
    slide_.setEndValue(checked ? 1.0 : 0.0);
    slide_.start();
    update();
}

void GlassSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = position();
    const QRectF capsule(
        QPointF((width() - kCapsule.width()) / 2, (height() - kCapsule.height()) / 2), kCapsule);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blend(controls::secondary(palette(), 0.28), Theme::accent(), t));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    const qreal travel = capsule.width() - 2 * kInset - kKnob;
    const QRectF knob(capsule.left() + kInset + travel * t, capsule.top() + kInset, kKnob, kKnob);
    // The knob's faint shadow: black at 0.2, half a point down.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.2f));
    painter.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

void GlassSwitch::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    followFocusRing();
}

void GlassSwitch::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    followFocusRing();
}

void GlassSwitch::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !focusRing_.isNull()) {
        focusRing_->update();
    }
}

bool GlassSwitch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            followFocusRing();
            break;
        default:
            break;
    }
    return QAbstractButton::eventFilter(watched, event);
}

QWidget* GlassSwitch::focusRingHolder() const {
    const QRect ring =
        rect().adjusted(-kFocusRingReach, -kFocusRingReach, kFocusRingReach, kFocusRingReach);
    QWidget* holder = parentWidget();
    // Not past a scroll area's viewport: the list scrolls under its edges, and a ring drawn
    // beyond them would stand for a switch scrolled out of sight. A list there keeps room.
    while (holder != nullptr && !holder->isWindow() && !isScrollViewport(*holder) &&
           !holder->rect().contains(QRect(mapTo(holder, ring.topLeft()), ring.size()))) {
        holder = holder->parentWidget();
    }
    return holder;
}

void GlassSwitch::followFocusRing() {
    QWidget* holder = showsFocusRing(*this) && isVisible() ? focusRingHolder() : nullptr;
    if (holder == nullptr) {
        stopWatching();
        if (!focusRing_.isNull()) {
            focusRing_->hide();
        }
        return;
    }
    std::vector<QPointer<QWidget>> chain;
    for (QWidget* widget = this; widget != holder; widget = widget->parentWidget()) {
        chain.emplace_back(widget);
    }
    // Filters change only with the chain: a move seen through a filter leaves them be.
    if (chain != watched_) {
        stopWatching();
        for (const QPointer<QWidget>& widget : chain) {
            widget->installEventFilter(this);
        }
        watched_ = std::move(chain);
    }
    if (focusRing_.isNull()) {
        focusRing_ = new SwitchFocusRing(*this, holder);
    } else if (focusRing_->parentWidget() != holder) {
        focusRing_->setParent(holder);
    }
    const QRect ring =
        rect().adjusted(-kFocusRingReach, -kFocusRingReach, kFocusRingReach, kFocusRingReach);
    focusRing_->setGeometry(QRect(mapTo(holder, ring.topLeft()), ring.size()));
    focusRing_->raise();
    focusRing_->show();
}

void GlassSwitch::stopWatching() {
    for (const QPointer<QWidget>& widget : watched_) {
        if (!widget.isNull()) {
            widget->removeEventFilter(this);
        }
    }
    watched_.clear();
}

GlassToggle::GlassToggle(const QString& label, QWidget* parent)
    : QWidget(parent), switch_(new GlassSwitch(this)), label_(new QLabel(this)) {
    PlainText::setText(*label_, label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    // As wide as the switch and its label, so a row places it like any other control.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(switch_, &GlassSwitch::toggled, this, &GlassToggle::toggled);
}

bool GlassToggle::isChecked() const {
    return switch_->isChecked();
}

void GlassToggle::setChecked(bool checked) {
    switch_->setChecked(checked);
}

}  // namespace lexmoor::app::design
