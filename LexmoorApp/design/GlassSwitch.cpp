#include "design/GlassSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "design/ControlPainting.h"
#include "design/FocusRing.h"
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

}  // namespace

GlassSwitch::GlassSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
    slide_.setDuration(150);
    slide_.setEasingCurve(controls::easeInOut());
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::toggled, this, &GlassSwitch::slide);
    FocusRing::attach(*this, *this, kCapsule.height() / 2);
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

GlassToggle::GlassToggle(const QString& label, QWidget* parent)
    : QWidget(parent), switch_(new GlassSwitch(this)), label_(new QLabel(this)) {
    // The label is the switch's buddy: a screen reader hears it as the switch's name, and a
    // change of its text as soon as it asks again.
    label_->setBuddy(switch_);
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
