#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace lexmoor::app::design {

// A fraction (1 is complete) as a ring 96 × 96 across the middle of its stroke, with a margin
// of half the stroke around it: a faint track, an arc from 12 o'clock clockwise on an
// ember-gold-ember conical gradient with round caps, held within 0.001 and 1 (so zero, a
// negative or an unknown fraction shows a dot at the top), and the percentage of the unclamped
// fraction in the middle. A new fraction moves the arc over 0.4 s (ease-in-out); the text
// changes at once. `tint` is accepted and not drawn: the ring's colours are fixed.
class ProgressRing final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kDiameter = 96;

    ProgressRing(double fraction, qreal lineWidth, const QColor& tint, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    // The share of the circle the arc covers now (within 0.001 and 1; mid-way while moving).
    qreal arc() const;
    QString text() const;
    // The circle's square inside the margin.
    QRectF ringRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fraction_;
    qreal lineWidth_;
    QVariantAnimation arc_;
};

}  // namespace lexmoor::app::design
