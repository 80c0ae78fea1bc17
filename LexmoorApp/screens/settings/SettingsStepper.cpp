#include "screens/settings/SettingsStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "design/Glass.h"
#include "design/TextStyle.h"

namespace lexmoor::app::settings {

SettingsStepper::SettingsStepper(std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                                 QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), step_(step) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*label_, design::TextStyle::body);
    row->addWidget(label_);

    auto* buttons = new QWidget;
    auto* pair = new QHBoxLayout(buttons);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(2);
    down_ = new QToolButton(buttons);
    down_->setText(QStringLiteral("−"));
    down_->setAutoRaise(true);
    down_->setAccessibleName(QStringLiteral("Decrement"));
    up_ = new QToolButton(buttons);
    up_->setText(QStringLiteral("+"));
    up_->setAutoRaise(true);
    up_->setAccessibleName(QStringLiteral("Increment"));
    pair->addWidget(down_);
    pair->addWidget(up_);
    row->addWidget(design::glassControl(buttons, this));
    row->addStretch(1);

    connect(up_, &QToolButton::clicked, this, &SettingsStepper::stepUp);
    connect(down_, &QToolButton::clicked, this, &SettingsStepper::stepDown);
}

void SettingsStepper::setValue(std::int64_t value, const QString& label) {
    value_ = value;
    label_->setText(label);
    // The buttons say which value they change: a screen reader hears the sentence after the
    // button's name.
    down_->setAccessibleDescription(label);
    up_->setAccessibleDescription(label);
    up_->setEnabled(canStepUp());
    down_->setEnabled(canStepDown());
}

QString SettingsStepper::labelText() const {
    return label_->text();
}

void SettingsStepper::stepUp() {
    if (canStepUp()) {
        Q_EMIT stepped(std::clamp(value_ + step_, minimum_, maximum_));
    }
}

void SettingsStepper::stepDown() {
    if (canStepDown()) {
        Q_EMIT stepped(std::clamp(value_ - step_, minimum_, maximum_));
    }
}

}  // namespace lexmoor::app::settings
