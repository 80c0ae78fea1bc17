#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace lexmoor::app::design {

// The brand's switch: a 36 × 20 capsule, faint when off and in the accent when on, with a
// white 16-point knob 2 points inside it. Every change of the value slides the knob and
// blends the colour over 0.15 s (ease-in-out), whether a click or the code made it. Reached
// by the keyboard, it wears every control's focus ring (FocusRing) around the capsule, on the
// page, where it reads over the faint and the accent capsule alike. To a screen reader it is a
// check box, checked or not, as a stock checkable button is; a switch without a label beside it
// is named by its accessible name.
class GlassSwitch final : public QAbstractButton {
    Q_OBJECT

  public:
    explicit GlassSwitch(QWidget* parent = nullptr);

    // 0 off, 1 on; in between while sliding.
    qreal position() const;

    QSize sizeHint() const override { return {36, 20}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  private:
    void slide(bool checked);

    QVariantAnimation slide_;
};

// Every toggle of the application: the switch, then its label, 8 points apart. Only the
// switch toggles; a click on the label does nothing. The label is tied to the switch, so a
// screen reader hears the switch as a check box named by the label's text (set it through
// PlainText::setText), checked or not; an accessible name set on the switch speaks instead.
class GlassToggle final : public QWidget {
    Q_OBJECT

  public:
    explicit GlassToggle(const QString& label, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    GlassSwitch& glassSwitch() { return *switch_; }
    QLabel& label() { return *label_; }

  Q_SIGNALS:
    // Every change of the value, from a click or from the code.
    void toggled(bool checked);

  private:
    GlassSwitch* switch_;
    QLabel* label_;
};

}  // namespace lexmoor::app::design
