#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "design/TextStyle.h"

class QFrame;
class QLabel;

namespace lexmoor::app::design {
class ProgressRing;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

// A plain integer, no grouping: counts of sessions, days, years.
QString plainInteger(std::int64_t value);
// A plain count and its noun, singular for one ("1 like", "12 likes"): Format's rule.
QString plainCounted(std::int64_t value, const QString& singular, const QString& plural);
// A figure truncated toward zero with the locale's grouping; "—" when it has no 64-bit value
// (not a number, infinite, out of range).
QString truncatedFigure(double value);
// The same, rounded half away from zero first.
QString roundedFigure(double value);

// A label that shows its text exactly as given (titles come from stored data).
QLabel* textLabel(const QString& text, design::TextStyle style, design::TextTone tone,
                  QWidget* parent, const char* name = nullptr);
QLabel* textLabel(const QString& text, design::TextStyle style, const QColor& colour,
                  QWidget* parent, const char* name = nullptr);

// A hairline between the rows of a list: the primary colour at `opacity`.
QFrame* divider(QWidget* parent, double opacity = 0.1);

// A linear progress bar: a capsule track in the primary colour at 8 %, filled from the leading
// edge in the accent colour by `value` clamped to 0...1 (a negative value fills nothing).
class ProgressLine final : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressLine(double value, QWidget* parent = nullptr);

    double value() const { return value_; }
    // The filled share actually drawn.
    double drawnFraction() const;
    void setValue(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double value_;
};

// A progress ring drawn at a scale of its regular size: shrinking the ring's own widget would
// cut its stroke to a square. The box is the scaled ring's width and at least `height` tall,
// the ring centred in it.
class ScaledProgressRing final : public QWidget {
    Q_OBJECT

  public:
    ScaledProgressRing(double fraction, qreal lineWidth, qreal scale, int height,
                       QWidget* parent = nullptr);
    design::ProgressRing& ring() const { return *ring_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    design::ProgressRing* ring_;
    qreal scale_;
    int height_;
};

// A grid of adaptive columns: as many as fit at `minimum` width with `spacing` between them,
// each as wide as the width allows up to `maximum` (0: no limit), the grid centred when the
// columns reach their maximum. Every item of a row is as tall as the row's tallest, so cards
// fill their cells. Items are added in reading order.
class AdaptiveGrid final : public QWidget {
    Q_OBJECT

  public:
    AdaptiveGrid(int minimum, int maximum, int spacing, QWidget* parent = nullptr);

    void addItem(QWidget* item);
    const QList<QWidget*>& items() const { return items_; }
    // How many columns a width holds.
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Places the items for `width` (only when `apply`) and returns the height used.
    int arrange(int width, bool apply) const;

    int minimum_;
    int maximum_;
    int spacing_;
    QList<QWidget*> items_;
};

}  // namespace lexmoor::app::screens
